#pragma once
// The host for the desktop game and the tests, standing in for the Android activity.
//
// - Banner: a strip drawn over the game, in the room just under the header (where the room keeps
//   its ad frame), in the town along the bottom edge (the free band under the footer). It takes no
//   touches, so it never hides a button from the player.
// - Interstitial and launch advert: a full-screen card that the player closes with its close
//   button (top right).
// - Rewarded video: a full-screen countdown of a few seconds. Watched to the end it pays through
//   HostCallbacks::reward with the kind read back from videoNumber; closed early it pays nothing.
//   finishLoadVideo is always true.
// - Posts: the picture is copied and the text written into "shares" in the writable directory
//   (post-0001.jpg, post-0001.txt, ...); then the reward the share calls for is paid: a room photo
//   (kind 1) with the reward flag pays rewardMoney, a new girl's photo (kind 2) rewardBoufuzai
//   (true), a town post (kind 0) with the flag reward (0, true). A post whose text cannot be
//   written failed and pays nothing; a missing picture is skipped with a warning.
// - Analytics screens, events and crash-log lines: one JSON object per line appended to
//   "analytics.jsonl" in the writable directory.
//
// Cards are nodes in the director's overlay, drawn over every scene and asked for touches first.
// Rewards are posted to the main-thread queue, so they reach the game between frames and never
// inside the call that asked for them.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/store/SaveFolderFiles.h"
#include "game/host/HostBridge.h"

namespace jb {

class DesktopHost : public jarbloom::HostBridge {
 public:
  struct Settings {
    float videoSeconds = 5.0f;
    std::string analyticsFile = save_folder::kAnalytics;
    std::string sharesFolder = save_folder::kShares;
  };

  // Node names of the pieces in the overlay.
  static constexpr const char* kBanner = "host.banner";
  static constexpr const char* kAdvertCard = "host.advert";
  static constexpr const char* kVideoCard = "host.video";
  static constexpr const char* kCloseButton = "host.close";
  static constexpr const char* kCountdown = "host.countdown";

  static constexpr float kBannerHeight = 50;
  // The room's header is this tall; the room's banner sits right under it.
  static constexpr float kRoomHeaderHeight = 55;

  DesktopHost();
  explicit DesktopHost(Settings settings);

  void showADgene() override;
  void showHeaderAd(bool show, int position) override;
  void showInterAD() override;
  void showVideo(int placement) override;
  bool finishLoadVideo(int placement) override;
  void tweet(const std::string& imagePath, const std::string& text, int shareKind, bool reward) override;
  void sendAnalyticsScreen(const std::string& name) override;
  void sendAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label,
                          int value) override;
  void SendCrashlyticsLog(const std::string& line) override;

  // What is on screen now.
  NodePtr banner() const;     // null while hidden
  NodePtr card() const;       // the topmost advert or video card, null when none is open
  bool isVideoPlaying() const;
  // The banner's place in design units (where it is, or would be, for `position`).
  static Rect bannerRect(int position);

  std::filesystem::path sharesDirectory() const;
  std::filesystem::path analyticsPath() const;
  const Settings& settings() const { return settings_; }

 private:
  // The overlay root, set on the director when it is not there yet (or was reset).
  NodePtr overlay();
  NodePtr overlayIfPresent() const;
  void openAdvertCard(const std::string& caption);
  void appendAnalytics(const std::string& jsonLine);

  Settings settings_;
  std::weak_ptr<Node> overlay_;
};

// Makes a new DesktopHost the current host and returns it.
std::shared_ptr<DesktopHost> installDesktopHost(DesktopHost::Settings settings = {});

}  // namespace jb
