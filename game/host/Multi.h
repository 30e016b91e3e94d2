#pragma once
// What the screens ask of the host activity: videos, interstitials, the banner, the launch advert
// and social posts.
#include <string>

class Multi {
 public:
  static void showADgene();
  // The banner at the room's place (inRoom) or the town's.
  static void showNazimaseAD(bool inRoom);
  static void destroyNazimaseAD();
  static void showInterAD();
  // Interstitials close themselves.
  static void destroyInterAD();
  // Plays a rewarded video: placement 0 town, 1 room.
  static void showVideo(int placement);
  // The host loads videos on its own.
  static void loadVideo(int placement);
  // True when a video is ready; false when the host cannot tell.
  static bool finishLoadVideo(int placement);
  // The three services share one host call; which button was pressed is not passed on.
  static void tweet(const std::string& image, const std::string& text, int kind, bool reward);
  static void facebook(const std::string& image, const std::string& text, int kind, bool reward);
  static void line(const std::string& image, const std::string& text, int kind, bool reward);
  static void rewardBoufuzai(bool flag);
};
