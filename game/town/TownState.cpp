// The town's static state, shared with the room, the area select and the application shell, and
// the helpers every part of the town uses.
#include <cstdio>
#include <cstdlib>

#include "game/room/RoomLayer.h"
#include "game/town/TownLayer.h"
#include "game/widgets/RectForSprite.h"

int TownLayer::stage = 1;
bool TownLayer::townswich = false;
bool TownLayer::townDontBackGround = false;
std::weak_ptr<TownLayer> TownLayer::townselfnode;

// The same day test as the room's: the two daily resets must agree on when a day begins.
bool TownLayer::isOneDayCourse(std::time_t t) { return RoomLayer::isOneDayCourse(t); }
bool TownLayer::isLaterCalendarDay(std::time_t t) { return RoomLayer::isLaterCalendarDay(t); }

jb::Rect TownLayer::rectForSprite(const jb::Node& node) const {
  jb::Rect r = jarbloom::rectForSprite(node);
  // Only x: the town never moves vertically, and its hit tests were always made this way.
  r.origin.x += getPositionX();
  return r;
}

std::string TownWalkers::pictureBase(int kind) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, kind <= 9 ? "d0%d_01" : "d%d_01", kind);
  return buffer;
}

std::string TownWalkers::caughtPicture(const std::string& picture) {
  if (picture.size() < 5) return picture;
  return picture.substr(0, picture.size() - 5) + "3.png";
}

int TownWalkers::kindOfPicture(const std::string& picture) {
  if (picture.size() < 3) return 0;
  return std::atoi(picture.substr(1, 2).c_str());
}
