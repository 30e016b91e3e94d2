// The room's static state: what every screen reads and writes about the room between visits.
#include "game/room/RoomLayer.h"

// Slot arrays have one entry more than there are slots, so a slot number indexes them directly.
// Despite its name, true here means the slot is taken: destroyCan sets it, and firstFreeSlot
// returns the first slot still false.
std::array<bool, RoomLayer::kSlots + 1> RoomLayer::emptyCan{};
std::array<int, RoomLayer::kSlots + 1> RoomLayer::putCanLevel{};
std::array<int, RoomLayer::kSlots + 1> RoomLayer::putCanType{};
std::array<float, RoomLayer::kSlots + 1> RoomLayer::busutimer{};
std::array<float, RoomLayer::kSlots + 1> RoomLayer::babatimer{};

// Cans in stock by girl type; takeCanFromStock lowers the count when one is placed, never below 0.
std::array<int, RoomLayer::kGirlTypes + 1> RoomLayer::amountCan{};
std::array<int, RoomLayer::kGirlTypes + 1> RoomLayer::needmoney{};
std::array<std::array<int, RoomLayer::kGirlTypes + 1>, RoomLayer::kGeneRows> RoomLayer::needgene{};
std::array<std::array<int, RoomLayer::kGirlTypes + 1>, RoomLayer::kGeneRows> RoomLayer::needgenecount{};
std::array<std::string, RoomLayer::kGirlTypes + 1> RoomLayer::girlsname{};

int RoomLayer::amountMoney = 0;
std::array<int, RoomLayer::kItemKinds + 1> RoomLayer::amountItem{};
std::array<int, 100> RoomLayer::newtownunlock{};
// The girl type putcanimmyde turns into a waiting can. The starting 0 is no valid type, so it
// places nothing and only logs a warning.
int RoomLayer::putcanimmydetype = 0;
bool RoomLayer::roomswich = false;
bool RoomLayer::ChangeMYroom = false;
bool RoomLayer::noBababaTimerPlus = false;
bool RoomLayer::cantutorialswich = false;

std::weak_ptr<RoomLayer> RoomLayer::roomlayernode;
std::weak_ptr<RoomLayer> RoomLayer::roomnode;
// Set to the tapped sprite by selectSlot and reset once a long press starts a carry. Being weak,
// it doesn't keep a removed sprite alive, so lock it before use.
std::weak_ptr<jb::Node> RoomLayer::sendsprite;

// ---------------------------------------------------------------------------------------------
// Geometry and helpers every part of the room uses.
// ---------------------------------------------------------------------------------------------
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/graphics/TextureCache.h"
#include "engine/system/GameClock.h"
#include "game/widgets/RectForSprite.h"

// x and y are what roomSizeFor cuts from the full four-by-four tile area; levels outside 1..3 cut
// nothing.
RoomLayer::RoomOffsets RoomLayer::roomOffsets(int roomLevel) {
  switch (roomLevel) {
    case 1: return {1170, 700, 0.45f};
    case 2: return {730, 450, 0.35f};
    case 3: return {0, 450, 0.35f};
    default: return {0, 0, 0.28f};
  }
}

jb::Size RoomLayer::roomSizeFor(int roomLevel) {
  const jb::Size tile = jb::TextureCache::shared().addImage("room1.png")->contentSize();
  const RoomOffsets o = roomOffsets(roomLevel);
  // With a 640 x 480 tile, level 1 would measure 2560 - 1170 = 1390 by 1920 - 700 = 1220.
  return {4 * tile.width - o.x, 4 * tile.height - o.y};
}

std::string RoomLayer::IntToString(int value) { return std::to_string(value); }

// True for any other local calendar day, earlier ones included. It counts dates, not hours: 23:59
// yesterday is already another day at 00:01.
bool RoomLayer::isOneDayCourse(std::time_t t) {
  const std::tm then = jb::clock::localTime(t);
  const std::tm today = jb::clock::localTime(jb::clock::now());
  return then.tm_year != today.tm_year || then.tm_mon != today.tm_mon || then.tm_mday != today.tm_mday;
}

bool RoomLayer::isLaterCalendarDay(std::time_t t) {
  const std::tm then = jb::clock::localTime(t);
  const std::tm today = jb::clock::localTime(jb::clock::now());
  // The larger unit decides first, so 1 January counts as later than 31 December although its day
  // and month are smaller. A time in the future gives false, unlike in isOneDayCourse.
  if (today.tm_year != then.tm_year) return today.tm_year > then.tm_year;
  if (today.tm_mon != then.tm_mon) return today.tm_mon > then.tm_mon;
  return today.tm_mday > then.tm_mday;
}

jb::Rect RoomLayer::rectForSprite(const jb::Node& node) { return jarbloom::rectForSprite(node); }

std::string RoomLayer::girlPrefix(int type) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, type < 10 ? "bijo0%d" : "bijo%d", type);
  return buffer;
}

// --- animation functions -------------------------------------------------------------------

jb::ActionPtr RoomLayer::bijoAnimatinForever(int r) {
  // Half a cycle in seconds: r = 2 gives 3.5 s up and 3.5 s down. Callers pass one r to all parts
  // of a girl so that body, eyes and mouth move in step.
  const float d = float(r) + 1.5f;
  auto breathe = jb::Sequence::create(jb::ScaleTo::create(d, 1.0f, 1.05f), jb::ScaleTo::create(d, 1.0f, 1.0f));
  // Relative moves that cancel out, so she bobs around wherever she was put; set her position
  // before starting this.
  auto bob = jb::Sequence::create(jb::MoveBy::create(d, {0, 10}), jb::MoveBy::create(d, {0, -10}));
  return jb::RepeatForever::create(jb::Spawn::create(breathe, bob));
}

jb::ActionPtr RoomLayer::eyeAnimation(int type) {
  const std::string prefix = girlPrefix(type);
  // Drawn once per call, 0.20 to 0.29 s a frame, and then kept for the whole loop.
  const float f = float(jb::random::between(20, 29)) / 100.0f;
  auto blink = jb::Animation::create({prefix + "_eye_01.png", prefix + "_eye_02.png", prefix + "_eye_01.png"}, f, 1);
  // Plain-looking girls (34..36) have no row in the type tables; they blink without a pause
  // rather than reading past the end of the table.
  const int pause = type >= 1 && type <= kGirlTypes ? progress.eyecount[size_t(type)] : 0;
  return jb::RepeatForever::create(jb::Sequence::create(jb::Animate::create(blink), jb::DelayTime::create(float(pause))));
}

jb::ActionPtr RoomLayer::mouthAnimation(int type, int n) {
  const std::string prefix = girlPrefix(type);
  // The fraction is cut off: n = 10 gives 4 rounds of three 1/12 s frames, one second in all.
  const int rounds = int(float(n) / 2.5f);
  auto talk = jb::Animation::create({prefix + "_mouth_01.png", prefix + "_mouth_02.png", prefix + "_mouth_01.png"},
                                    1.0f / 12.0f, rounds);
  return jb::Animate::create(talk);
}

// Never ends by itself, so callers stop the machine's actions before running it again.
jb::ActionPtr RoomLayer::machineAnime() {
  return jb::RepeatForever::create(jb::Animate::create(jb::Animation::create({"machine1.png", "machine2.png"}, 0.25f)));
}

jb::ActionPtr RoomLayer::turtleAnime() {
  std::vector<std::string> frames;
  // Frame 4 is doubled at the turn and frame 1 meets itself where the loop restarts, so each end
  // holds for 0.4 s of the 1.6 s cycle.
  for (int i : {1, 2, 3, 4, 4, 3, 2, 1}) frames.push_back("turtle" + std::to_string(i) + ".png");
  return jb::RepeatForever::create(jb::Animate::create(jb::Animation::create(frames, 0.2f)));
}

jb::ActionPtr RoomLayer::runbaAnime() {
  return jb::RepeatForever::create(jb::Animate::create(jb::Animation::create({"irobot1.png", "irobot2.png"}, 0.1f)));
}
