#pragma once
// A prepared room played with the finger: saved slots, the real game launched headless, and
// touches (down, moves frame by frame, up) aimed at room points, for the can handling and
// level-up tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ScrollView.h"
#include "game/app/GameApp.h"
#include "game/data/SaveKeys.h"
#include "game/host/HostBridge.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"
#include "tests/support/GameLaunch.h"
#include "tests/support/Harness.h"

namespace roomtouch {

namespace K = jarbloom::keys;

struct Slot {
  int slot;
  int level;
  int type;
  float x = 700, y = 500;
  int baby = 1;
  bool bubble = false;
};

struct Tutorials {
  bool t2 = true, t3 = true, t4 = true, t5 = true, t6 = true;
};

// Counts what the game asks of the host.
class RecordingHost : public jarbloom::HostBridge {
 public:
  void showInterAD() override { ++interstitials; }
  bool finishLoadVideo(int) override { return false; }
  int interstitials = 0;
};

class RoomTouchFixture : public ::testing::Test {
 public:  // the kill cases drive the fixture from a function
  void SetUp() override {
    RoomLayer::ChangeMYroom = false;
    RoomLayer::noBababaTimerPlus = false;
    RoomLayer::cantutorialswich = false;
    RoomLayer::putcanimmydetype = 0;
    TopScroll::tutorial5on = false;
    host_ = std::make_shared<RecordingHost>();
    previousHost_ = jarbloom::HostBridge::install(host_);
  }
  void TearDown() override {
    h_.reset();
    jarbloom::HostBridge::install(previousHost_);
    TopScroll::tutorial5on = false;
    RoomLayer::putcanimmydetype = 0;
  }

  void prepare(const std::vector<Slot>& slots, Tutorials t = {},
               const std::function<void(jb::KeyValueStore&)>& extra = {}) {
    // Every case starts from a new save: a case's put-downs must not leave the next one a full bath.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path(), ec))
      std::filesystem::remove_all(entry.path(), ec);
    jbtest::prepareSave(app_, options(), [&](jb::KeyValueStore& s) {
      s.setBool(K::key(K::endstory), true);
      s.setBool(K::key(K::tutorial2), t.t2);
      s.setBool(K::key(K::tutorial3), t.t3);
      s.setBool(K::key(K::tutorial4), t.t4);
      s.setBool(K::key(K::tutorial5), t.t5);
      s.setBool(K::key(K::tutorial6), t.t6);
      s.setInt(K::key(K::stagelevel), 4);
      s.setFloat(K::key(K::myScale), 0.5f);
      for (const auto& c : slots) {
        s.setBool(K::key(K::emptyCan, c.slot), true);
        s.setInt(K::key(K::putCanLevel, c.slot), c.level);
        s.setInt(K::key(K::putcantype, c.slot), c.type);
        s.setInt(K::key(K::babyType, c.slot), c.baby);
        s.setBool(K::key(K::openSpriteAlive, c.slot), c.bubble);
        s.setFloat(K::key(K::canPositionX, c.slot), c.x);
        s.setFloat(K::key(K::canPositionY, c.slot), c.y);
      }
      s.setInt(K::key(K::amountPutCan), int(slots.size()));
      s.setInt(K::key(K::putCanNow), int(slots.size()));
      s.setInt(K::key(K::gametimer), int(jbtest::kTestEpoch));
      if (extra) extra(s);
    });
  }

  jbtest::BootOptions options() {
    jbtest::BootOptions o;
    o.saveDir = dir_.str();
    o.contentDir = contentDir;
    return o;
  }
  // The tables the cases play with: the shipped ones unless a case tunes its own.
  std::string contentDir = JB_CONTENT_DIR;

  // Launches and waits past the room's first 0.1 s, when it starts taking touches.
  void launch(int frames = 10) { h_ = jbtest::launchRoom(app_, options(), room_, frames); }

  jb::Runner& runner() { return h_->runner(); }
  jb::Vec2 screenOf(jb::Vec2 roomPoint) const { return room_->convertToWorldSpace(roomPoint); }
  jb::Vec2 roomOf(jb::Vec2 screenPoint) const { return room_->convertToNodeSpace(screenPoint); }

  // Scrolls the room (as a pan would) so that `roomPoint` shows at `screen`.
  void show(jb::Vec2 roomPoint, jb::Vec2 screen = {160, 300}) {
    room_->setPosition(room_->getPosition() + (screen - screenOf(roomPoint)));
  }

  // The finger, in screen points: down, moved in short steps one frame apart, up.
  void down(jb::Vec2 roomPoint) {
    finger_ = screenOf(roomPoint);
    runner().touchDown(finger_);
    h_->frames(1);
  }
  void moveFingerTo(jb::Vec2 screen, float step = 12) {
    const float d = finger_.distance(screen);
    const int steps = std::max(1, int(std::ceil(d / step)));
    const jb::Vec2 from = finger_;
    for (int k = 1; k <= steps; ++k) {
      finger_ = from + (screen - from) * (float(k) / float(steps));
      runner().touchMove(finger_);
      h_->frames(1);
    }
  }
  void carryTo(jb::Vec2 roomPoint) { moveFingerTo(screenOf(roomPoint)); }
  void up() {
    runner().touchUp(finger_);
    h_->frames(1);
  }
  void hold(double seconds) { h_->seconds(seconds); }
  // A tap held for a few frames, as a finger does.
  void tapAt(jb::Vec2 roomPoint) {
    down(roomPoint);
    h_->frames(3);
    up();
  }
  // Holds past the long press: the sprite under the finger is picked up.
  void pickUp(jb::Vec2 roomPoint) {
    down(roomPoint);
    hold(0.6);
  }

  std::shared_ptr<jb::Sprite> mainOf(int slot) const { return room_->mainSpriteOf(slot); }

  // A zone with no further role (not the booth, bath, capsules or machine).
  int plainZone() const {
    for (int zone = 3; zone <= room_->zoneCount(); ++zone) {
      if (zone == 64 || zone == 65 || zone == 74) continue;
      const jb::Rect r = room_->zoneRect(zone);
      if (r.size.width <= 0) continue;
      bool clear = true;
      for (int special : {1, 2, 64, 65, 74})
        if (room_->zoneRect(special).intersectsRect(r)) clear = false;
      if (clear) return zone;
    }
    return 0;
  }
  jb::Vec2 zoneCentre(int zone) const {
    const jb::Rect r = room_->zoneRect(zone);
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
  }
  // Whether a carried sprite showing `picture` (anchor (0.5, 0)) at p lands on a zone, the turtle
  // or the robot.
  bool overlapsAnything(const std::string& picture, jb::Vec2 p) const {
    auto probe = jb::Sprite::create(picture);
    probe->setAnchorPoint({0.5f, 0});
    probe->setPosition(p);
    const jb::Rect box = RoomLayer::rectForSprite(*probe);
    return room_->zoneAt(*probe) != 0 || box.intersectsRect(RoomLayer::rectForSprite(*room_->decorations.turtle)) ||
           box.intersectsRect(RoomLayer::rectForSprite(*room_->decorations.runba));
  }
  // The point nearest `from` where a put-down of a sprite showing `picture` lands on nothing (the
  // floor is all zones: the free places are along the back wall).
  jb::Vec2 nowhereNear(const std::string& picture, jb::Vec2 from) const {
    jb::Vec2 best = from;
    float bestDistance = 1e9f;
    const float s = room_->getScale();
    for (float y = 40 / s; y < room_->geometry.roomSize.height - 50 / s; y += 15)
      for (float x = 40 / s; x < room_->geometry.roomSize.width - 40 / s; x += 15) {
        const jb::Vec2 p(x, y);
        if (p.distance(from) < bestDistance && !overlapsAnything(picture, p)) {
          best = p;
          bestDistance = p.distance(from);
        }
      }
    EXPECT_LT(bestDistance, 1e9f) << "no free place in the room";
    return best;
  }
  jb::Vec2 nowhereNear(int slot, jb::Vec2 from) const { return nowhereNear(mainOf(slot)->pictureName(), from); }

  bool onDiskBool(const K::KeySpec& keySpec, std::initializer_list<int> idx = {}) {
    jb::KeyValueStore reader(dir_.path());
    return reader.getBool(K::key(keySpec, idx), keySpec.boolDefault);
  }
  int onDiskInt(const K::KeySpec& keySpec, std::initializer_list<int> idx = {}) {
    jb::KeyValueStore reader(dir_.path());
    return reader.getInt(K::key(keySpec, idx), keySpec.intDefault);
  }
  float onDiskFloat(const K::KeySpec& keySpec, std::initializer_list<int> idx = {}) {
    jb::KeyValueStore reader(dir_.path());
    return reader.getFloat(K::key(keySpec, idx), keySpec.floatDefault);
  }

  GameApp app_;
  jbtest::TempDir dir_;
  std::shared_ptr<RoomLayer> room_;
  std::unique_ptr<jbtest::Headless> h_;
  std::shared_ptr<RecordingHost> host_;
  std::shared_ptr<jarbloom::HostBridge> previousHost_;
  jb::Vec2 finger_;
};

}  // namespace roomtouch
