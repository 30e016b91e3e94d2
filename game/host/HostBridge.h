#pragma once
// The host activity as the game sees it: the nine calls the game can make into the platform that
// runs it (adverts, rewarded videos, posts, analytics, the crash log). The facades (Multi, AdUtils,
// Analytics) are the only callers; they talk to whichever host is installed.
//
// A host only overrides what it has. Everything it lacks is skipped, and finishLoadVideo answers
// false, exactly as when the Android activity lacks a method. With no host installed at all (unit
// tests, tools) every call is skipped that way.
//
// All calls are made on the engine's main thread. A host must not call the game back from inside
// one of these calls: rewards arrive later, through HostCallbacks.
#include <memory>
#include <string>

namespace jarbloom {

class HostBridge {
 public:
  virtual ~HostBridge() = default;

  // The launch advert, when the main screen is first shown in a launch.
  virtual void showADgene() {}
  // The banner: show at `position` (0 room, 1 town), or hide (position 0).
  virtual void showHeaderAd(bool /*show*/, int /*position*/) {}
  // A full-screen interstitial advert.
  virtual void showInterAD() {}
  // Plays a rewarded video for `placement` (0 town, 1 room); its reward comes later.
  virtual void showVideo(int /*placement*/) {}
  // True when a video for `placement` is ready.
  virtual bool finishLoadVideo(int /*placement*/) { return false; }
  // Posts `imagePath` with `text`; a reward for `shareKind`, if `reward` allows one, comes later.
  virtual void tweet(const std::string& /*imagePath*/, const std::string& /*text*/, int /*shareKind*/,
                     bool /*reward*/) {}
  virtual void sendAnalyticsScreen(const std::string& /*name*/) {}
  virtual void sendAnalyticsEvent(const std::string& /*category*/, const std::string& /*action*/,
                                  const std::string& /*label*/, int /*value*/) {}
  virtual void SendCrashlyticsLog(const std::string& /*line*/) {}

  // The installed host; never null (a host that has nothing when none is installed).
  static std::shared_ptr<HostBridge> current();
  // Installs `host` (null: none) and returns the one it replaces.
  static std::shared_ptr<HostBridge> install(std::shared_ptr<HostBridge> host);
};

}  // namespace jarbloom
