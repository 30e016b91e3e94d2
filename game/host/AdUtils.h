#pragma once
// The banner advert (and the footer advert of the AdGeneration bridge, which no screen uses).
#include <string>

class AdUtils {
 public:
  static void ShowHeaderAd(int position);  // 0 room, 1 town
  static void HideHeaderAd();
  // A popup advert keyed by a placement name; this game shows none.
  static void ShowPopupAd(const std::string& placement);
  static void ShowFooterAd();
  static void HideFooterAd();

  // The platform calls behind the facade.
  class Impl {
   public:
    static void showHeaderAd(bool show, int position);
    static void showFooterAd();
    static void hideFooterAd();
  };
};
