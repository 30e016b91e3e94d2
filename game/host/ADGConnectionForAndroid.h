#pragma once
// The AdGeneration SDK's footer advert. The SDK and its Java side are not part of this build, so
// both calls only note once that the footer advert is unavailable; nothing in the game calls them.
class ADGConnectionForAndroid {
 public:
  static void showADG();
  static void hideADG();
};
