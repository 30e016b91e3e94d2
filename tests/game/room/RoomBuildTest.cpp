// The room build and the main screen, driven like a player: a saved game is prepared, the game is
// launched headless, and the room it builds is read back from the scene graph and the store.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/data/Amountdata.h"
#include "game/data/SaveKeys.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteBatchNode.h"
#include "engine/graphics/TextureCache.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/GameClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/room/RoomLayer.h"
#include "game/room/dialogs/PhotoShare.h"
#include "game/room/dialogs/RoomExtension.h"
#include "game/room/dialogs/TutorialPieces.h"
#include "game/room/TopScroll.h"
#include "tests/support/GameLaunch.h"
#include "tests/support/Harness.h"

namespace {

using jbtest::BootOptions;
using jbtest::Headless;
using jbtest::kTestEpoch;
namespace K = jarbloom::keys;

struct Slot {
  int slot;
  int level;
  int type;
  float x = 700, y = 500;  // clear of the bath, the capsules, the booth and the machine
  int past = 1;            // "pastBijoNumber%d"
  int baby = 1;            // "babyType%d"
  bool bubble = false;     // "openSpriteAlive%d"
  bool occupied = true;    // "emptyCan%d"
};

struct Tutorials {
  bool t2 = true, t3 = true, t4 = true, t5 = true, t6 = true;
};

class RoomBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RoomLayer::ChangeMYroom = false;
    RoomLayer::noBababaTimerPlus = false;
    RoomLayer::cantutorialswich = false;
  }
  void TearDown() override { RoomLayer::ChangeMYroom = false; }

  // The first launch seeds the store (and shows the story); then the room is written over it the
  // way a player would have left it. `extra` writes anything else the case needs.
  void prepare(const std::vector<Slot>& slots, int stage = 4, Tutorials t = {},
               const std::function<void(jb::KeyValueStore&)>& extra = {}) {
    jbtest::prepareSave(app_, options(), [&](jb::KeyValueStore& s) {
      s.setBool(K::key(K::endstory), true);
      s.setBool(K::key(K::tutorial2), t.t2);
      s.setBool(K::key(K::tutorial3), t.t3);
      s.setBool(K::key(K::tutorial4), t.t4);
      s.setBool(K::key(K::tutorial5), t.t5);
      s.setBool(K::key(K::tutorial6), t.t6);
      s.setInt(K::key(K::stagelevel), stage);
      for (const auto& c : slots) {
        s.setBool(K::key(K::emptyCan, c.slot), c.occupied);
        s.setInt(K::key(K::putCanLevel, c.slot), c.level);
        s.setInt(K::key(K::putcantype, c.slot), c.type);
        s.setInt(K::key(K::pastBijoNumber, c.slot), c.past);
        s.setInt(K::key(K::babyType, c.slot), c.baby);
        s.setBool(K::key(K::openSpriteAlive, c.slot), c.bubble);
        s.setFloat(K::key(K::canPositionX, c.slot), c.x);
        s.setFloat(K::key(K::canPositionY, c.slot), c.y);
      }
      s.setInt(K::key(K::gametimer), int(kTestEpoch));
      if (extra) extra(s);
    });
  }

  BootOptions options(double away = 0) {
    BootOptions o;
    o.saveDir = dir_.str();
    o.clock = kTestEpoch + away;
    return o;
  }

  // Launches the game; the room is built before the first frame.
  std::unique_ptr<Headless> launch(double away = 0) {
    return jbtest::launchRoom(app_, options(away), room_);
  }

  // The sprites of a slot in one group.
  static std::vector<std::shared_ptr<jb::Sprite>> ofSlot(const std::vector<std::shared_ptr<jb::Sprite>>& group,
                                                         int slot) {
    std::vector<std::shared_ptr<jb::Sprite>> out;
    for (auto& s : group)
      if (s->getTag() == slot) out.push_back(s);
    return out;
  }

  static jb::Size sizeOf(const std::string& picture) {
    return jb::TextureCache::shared().addImage(picture)->contentSize();
  }

  GameApp app_;
  jbtest::TempDir dir_;
  std::shared_ptr<RoomLayer> room_;
};

void expectAt(const jb::Node& n, float x, float y) {
  EXPECT_NEAR(n.getPositionX(), x, 1e-3) << n.pictureName();
  EXPECT_NEAR(n.getPositionY(), y, 1e-3) << n.pictureName();
}

// --- slot appearance ------------------------------------------------------------------------

TEST_F(RoomBuildTest, EverySlotShowsItsLevelAndTypeInPlaceAndInDepth) {
  struct Case {
    Slot slot;
    std::string main;     // main sprite's picture
    std::string overlay;  // "" for none
    std::string eyes;     // "" for none
    std::string mouth;    // "" for none
    bool bubble;
  };
  const std::vector<Case> cases = {
      {{1, 1, 3, 400, 300, 1, 1, true}, "bijo03.png", "", "", "", true},
      {{2, 1, 12, 500, 320}, "bijo12.png", "", "", "", false},
      {{3, 2, 5, 600, 340}, "bijo_open05.png", "hand.png", "", "", false},
      {{4, 3, 7, 700, 360, 1, 2}, "bijo_open07.png", "z_02.png", "", "", false},
      {{5, 4, 15, 800, 380}, "bijo_open15.png", "bijo15_base.png", "bijo15_eye_01.png", "bijo15_mouth_01.png", false},
      {{6, 4, 9, 900, 400}, "bijo_open09.png", "bijo09_base.png", "bijo09_eye_01.png", "bijo09_mouth_01.png", false},
      // Plain-looking: the can of the type she had, her own plain body.
      {{7, 4, 35, 1000, 420, 8}, "bijo_open08.png", "bijo35_base.png", "bijo35_eye_01.png", "bijo35_mouth_01.png",
       false},
      // Old woman: the can of the type she had, the old body and face, no mouth.
      {{8, 5, 42, 1100, 440, 20}, "bijo_open20.png", "bba42_base2.png", "bba42_parts01.png", "", false},
  };
  std::vector<Slot> slots;
  for (const auto& c : cases) slots.push_back(c.slot);
  // Keys of a slot that is not occupied are ignored.
  slots.push_back({9, 4, 11, 1200, 460, 1, 1, false, false});
  // A damaged save's level is not drawn, and not changed either.
  slots.push_back({10, 7, 13, 1300, 480});
  prepare(slots);
  auto h = launch();

  for (const auto& c : cases) {
    const Slot& s = c.slot;
    SCOPED_TRACE("slot " + std::to_string(s.slot) + " " + c.main);
    auto mains = ofSlot(room_->sprites.mainSprites, s.slot);
    ASSERT_EQ(mains.size(), 1u);
    auto& main = *mains[0];
    EXPECT_EQ(main.pictureName(), c.main);
    EXPECT_EQ(main.getName(), std::to_string(s.type));
    EXPECT_EQ(main.getParent(), room_.get());
    EXPECT_EQ(main.getAnchorPoint(), jb::Vec2(0.5f, 0.5f));
    expectAt(main, s.x, s.y);
    EXPECT_EQ(main.getLocalZOrder(), -int(s.y));
    EXPECT_TRUE(main.isVisible());

    auto bubbles = ofSlot(room_->sprites.bubbleSprites, s.slot);
    ASSERT_EQ(bubbles.size(), c.bubble ? 1u : 0u);
    if (c.bubble) {
      EXPECT_EQ(bubbles[0]->pictureName(), "open.png");
      expectAt(*bubbles[0], s.x, s.y + sizeOf("open.png").height);
      EXPECT_EQ(bubbles[0]->getLocalZOrder(), main.getLocalZOrder());
      EXPECT_EQ(bubbles[0]->getNumberOfRunningActions(), 1u);  // the pulse
    }

    auto overlays = ofSlot(room_->sprites.overlaySprites, s.slot);
    ASSERT_EQ(overlays.size(), c.overlay.empty() ? 0u : 1u);
    if (c.overlay.empty()) continue;
    auto& body = *overlays[0];
    EXPECT_EQ(body.pictureName(), c.overlay);
    EXPECT_EQ(body.getName(), std::to_string(s.type));
    EXPECT_EQ(body.getAnchorPoint(), jb::Vec2(0.5f, 0.0f));
    EXPECT_EQ(body.getLocalZOrder(), main.getLocalZOrder());
    EXPECT_EQ(body.getNumberOfRunningActions(), 1u);  // idle animation
    if (s.level >= 4) {
      expectAt(body, s.x - main.getContentSize().width / 5, s.y + body.getContentSize().height / 16);
    } else {
      expectAt(body, s.x, s.y);
    }

    auto eyes = ofSlot(room_->sprites.eyeSprites, s.slot);
    auto mouths = ofSlot(room_->sprites.mouthSprites, s.slot);
    ASSERT_EQ(eyes.size(), c.eyes.empty() ? 0u : 1u);
    ASSERT_EQ(mouths.size(), c.mouth.empty() ? 0u : 1u);
    for (auto* group : {&eyes, &mouths}) {
      for (auto& part : *group) {
        EXPECT_EQ(part->getPosition(), body.getPosition());
        EXPECT_EQ(part->getAnchorPoint(), body.getAnchorPoint());
        EXPECT_EQ(part->getLocalZOrder(), 1);  // the clock moves it to the main sprite's depth
      }
    }
    if (!eyes.empty()) {
      EXPECT_EQ(eyes[0]->pictureName(), c.eyes);
      // Girls blink as well as breathe; the old woman's face only breathes (the clock fidgets it).
      EXPECT_EQ(eyes[0]->getNumberOfRunningActions(), s.level == 4 ? 2u : 1u);
    }
    if (!mouths.empty()) {
      EXPECT_EQ(mouths[0]->pictureName(), c.mouth);
    }
  }
  EXPECT_TRUE(ofSlot(room_->sprites.mainSprites, 9).empty());
  EXPECT_TRUE(ofSlot(room_->sprites.mainSprites, 10).empty());
  EXPECT_EQ(h->store().getInt(K::key(K::putCanLevel, 10)), 7);
  EXPECT_FALSE(h->byPicture("bijo_open11.png"));

  // One frame later the faces stand at their girl's depth, so a girl nearer the bottom of the
  // room draws over one behind her, face and all.
  h->frames(1);
  for (int slot : {5, 7, 8}) {
    auto main = ofSlot(room_->sprites.mainSprites, slot)[0];
    for (auto& part : ofSlot(room_->sprites.eyeSprites, slot)) EXPECT_EQ(part->getLocalZOrder(), main->getLocalZOrder());
  }
  EXPECT_GT(ofSlot(room_->sprites.mainSprites, 5)[0]->getLocalZOrder(), ofSlot(room_->sprites.mainSprites, 8)[0]->getLocalZOrder());
}

// --- room picture, size and view --------------------------------------------------------------

TEST_F(RoomBuildTest, RoomPictureSizeAndZoomFollowTheRoomLevel) {
  struct Case {
    int level;
    float xOffset, yOffset, minZoom;
  };
  const Case cases[] = {{1, 1170, 700, 0.45f}, {2, 730, 450, 0.35f}, {3, 0, 450, 0.35f}, {4, 0, 0, 0.28f}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    prepare({}, c.level);
    auto h = launch();
    const jb::Size tile = sizeOf("room1.png");
    EXPECT_EQ(TopScroll::roomlevel, c.level);
    EXPECT_EQ(room_->getContentSize(), jb::Size(4 * tile.width - c.xOffset, 4 * tile.height - c.yOffset));
    auto scroll = TopScroll::pScrollView.lock();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->getContainer(), room_.get());
    EXPECT_EQ(scroll->getContentSize(), room_->getContentSize());
    EXPECT_FLOAT_EQ(scroll->getMinScale(), c.minZoom);
    EXPECT_FLOAT_EQ(scroll->getMaxScale(), 1.0f);
    EXPECT_EQ(scroll->getViewSize(), jb::Size(320, 568 - 135));
    EXPECT_EQ(scroll->getPosition(), jb::Vec2(0, 80));
    // 16 tiles, four to a row from the top-left, the top row at 1278 less the y-offset.
    ASSERT_EQ(room_->geometry.roomTiles.size(), 16u);
    ASSERT_EQ(room_->geometry.placeTiles.size(), 16u);
    for (int i = 0; i < 16; ++i) {
      const auto& t = room_->geometry.roomTiles[size_t(i)];
      EXPECT_EQ(t->pictureName(), "room" + std::to_string(i) + ".png");
      EXPECT_EQ(t->getLocalZOrder(), -2000);
      EXPECT_EQ(t->getAnchorPoint(), jb::Vec2(0, 0));
      const float x = float(i % 4) * float(int(tile.width));
      const float y = float(int(1278 - c.yOffset)) - float(i / 4) * float(int(tile.height));
      expectAt(*t, x, y);
      const auto& p = room_->geometry.placeTiles[size_t(i)];
      EXPECT_EQ(p->pictureName(), "room_place" + std::to_string(i) + ".png");
      EXPECT_EQ(p->getPosition(), t->getPosition());
      EXPECT_FALSE(p->isVisible());
      EXPECT_EQ(p->getOpacity(), 120);
    }
    // The decorations keep their place on the grid whatever the level.
    expectAt(*room_->decorations.machine, 1050, 130 - c.yOffset);
    EXPECT_FLOAT_EQ(room_->decorations.machine->getScale(), 1.7f);
  }
}

TEST_F(RoomBuildTest, TheSavedViewIsRestoredAndTheTutorialViewOverridesIt) {
  auto savedView = [](jb::KeyValueStore& s) {
    s.setFloat(K::key(K::myPositonX), -400);
    s.setFloat(K::key(K::myPositionY), -120);
    s.setFloat(K::key(K::myScale), 0.6f);
    s.setFloat("myPositionX", -5);  // the correctly spelt key is never the one read
  };
  {
    prepare({}, 4, {}, savedView);
    auto h = launch();
    EXPECT_FLOAT_EQ(room_->getScale(), 0.6f);
    EXPECT_EQ(room_->getPosition(), jb::Vec2(-400, -120));
    // Moving the view and going to the background stores it under the same keys.
    room_->setPosition(-250, -60);
    room_->setScale(0.5f);
    RoomLayer::gotoBackGround();
    EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::myPositonX)), -250);
    EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::myPositionY)), -60);
    EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::myScale)), 0.5f);
  }
  {
    auto h = launch();
    EXPECT_FLOAT_EQ(room_->getScale(), 0.5f);
    EXPECT_EQ(room_->getPosition(), jb::Vec2(-250, -60));
    // A trip to the background and back rebuilds the room in the view it was left in.
    room_->setPosition(-700, -30);
    room_->setScale(0.7f);
    h->runner().background();
    h->runner().foreground();
    h->frames(1);
    auto rebuilt = RoomLayer::roomlayernode.lock();
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, room_);
    EXPECT_FLOAT_EQ(rebuilt->getScale(), 0.7f);
    EXPECT_EQ(rebuilt->getPosition(), jb::Vec2(-700, -30));
  }
  {
    // A fresh view: the defaults.
    jbtest::TempDir other;
    auto o = options();
    o.saveDir = other.str();
    jbtest::prepareSave(app_, o, [](jb::KeyValueStore& s) { s.setBool(K::key(K::endstory), true); });
    Headless second(app_, o);
    auto room = RoomLayer::roomlayernode.lock();
    ASSERT_TRUE(room);
    // A fresh player still has step 2 of the tutorial to do; the default view applies.
    EXPECT_FLOAT_EQ(room->getScale(), 0.45f);
    EXPECT_EQ(room->getPosition(), jb::Vec2(-306.5f, 0));
  }
  {
    // Step 5 pending: the fixed tutorial view, whatever was saved.
    Tutorials t;
    t.t5 = false;
    t.t6 = false;
    prepare({{1, 1, 1}}, 4, t, savedView);  // the tutorial's can, still to be grown
    auto h = launch();
    EXPECT_TRUE(TopScroll::tutorial5on);
    EXPECT_FLOAT_EQ(room_->getScale(), 0.65f);
    EXPECT_EQ(room_->getPosition(), jb::Vec2(-506.5f, -50));
    TopScroll::tutorial5on = false;
  }
}

// --- extension shift ---------------------------------------------------------------------------

TEST_F(RoomBuildTest, TheExtensionShiftMovesSavedPositionsOnce) {
  struct Case {
    int newLevel;
    float shift;
    float zoom;
  };
  const Case cases[] = {{2, 250, 0.35f}, {3, 0, 0.35f}, {4, 450, 0.28f}};
  for (const auto& c : cases) {
    SCOPED_TRACE("extended to level " + std::to_string(c.newLevel));
    prepare({{1, 4, 15, 800, 380}, {2, 1, 3, 600, 300, 1, 1, true}, {3, 5, 41, 900, 200, 6}}, c.newLevel);
    {
      RoomLayer::ChangeMYroom = true;  // set by the room extension just before the rebuild
      auto h = launch();
      EXPECT_FALSE(RoomLayer::ChangeMYroom);
      auto& s = h->store();
      EXPECT_FLOAT_EQ(s.getFloat(K::key(K::canPositionY, 1)), 380 + c.shift);
      EXPECT_FLOAT_EQ(s.getFloat(K::key(K::canPositionY, 2)), 300 + c.shift);
      EXPECT_FLOAT_EQ(s.getFloat(K::key(K::canPositionY, 3)), 200 + c.shift);
      EXPECT_FLOAT_EQ(s.getFloat(K::key(K::canPositionX, 1)), 800);
      // The slot's other sprites keep their place relative to the main sprite.
      auto main = ofSlot(room_->sprites.mainSprites, 1)[0];
      EXPECT_FLOAT_EQ(main->getPositionY(), 380 + c.shift);
      auto body = ofSlot(room_->sprites.overlaySprites, 1)[0];
      EXPECT_NEAR(body->getPositionY(), 380 + c.shift + body->getContentSize().height / 16, 1e-3);
      EXPECT_EQ(ofSlot(room_->sprites.eyeSprites, 1)[0]->getPosition(), body->getPosition());
      EXPECT_EQ(ofSlot(room_->sprites.mouthSprites, 1)[0]->getPosition(), body->getPosition());
      EXPECT_NEAR(ofSlot(room_->sprites.bubbleSprites, 2)[0]->getPositionY(), 300 + c.shift + sizeOf("open.png").height,
                  1e-3);
      // The view zooms out and shows the bottom.
      EXPECT_FLOAT_EQ(room_->getScale(), c.zoom);
      EXPECT_FLOAT_EQ(room_->getPositionY(), 0);
    }
    for (int again = 0; again < 2; ++again) {
      auto h = launch();
      EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::canPositionY, 1)), 380 + c.shift);
      EXPECT_FLOAT_EQ(ofSlot(room_->sprites.mainSprites, 1)[0]->getPositionY(), 380 + c.shift);
    }
  }
}

// --- zones and decorations ---------------------------------------------------------------------

TEST_F(RoomBuildTest, GirlsInsideTheBathCapsulesAndBoothAreHiddenAndTheMachineRunsWhenUsed) {
  // Level 4 (y-offset 0): the zone centres from the room's scene file.
  struct Case {
    const char* where;
    float x, y;
    bool girlHidden;
  };
  const Case cases[] = {{"booth", 480, 1514, true},  {"bath", 90, 1100, true},    {"capsule 1", 246, 1550, true},
                        {"capsule 2", 320, 1550, true}, {"floor", 1300, 700, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    prepare({{1, 4, 15, c.x, c.y}, {2, 5, 42, c.x, c.y, 3}, {3, 3, 7, c.x, c.y}, {4, 1, 2, c.x, c.y}});
    auto h = launch();
    EXPECT_EQ(ofSlot(room_->sprites.mainSprites, 1)[0]->isVisible(), !c.girlHidden);
    EXPECT_EQ(ofSlot(room_->sprites.mainSprites, 2)[0]->isVisible(), !c.girlHidden);
    // All of her goes inside, and the old woman's fidgeting face stays in there too.
    for (int slot : {1, 2}) {
      for (auto* group : {&room_->sprites.overlaySprites, &room_->sprites.eyeSprites, &room_->sprites.mouthSprites})
        for (auto& part : ofSlot(*group, slot)) EXPECT_EQ(part->isVisible(), !c.girlHidden) << slot;
    }
    if (c.girlHidden) {
      h->seconds(8);  // longer than the slowest fidget round
      for (auto& face : ofSlot(room_->sprites.eyeSprites, 2)) EXPECT_FALSE(face->isVisible());
    }
    // Cans and babies in the same place stay in sight.
    EXPECT_TRUE(ofSlot(room_->sprites.mainSprites, 3)[0]->isVisible());
    EXPECT_TRUE(ofSlot(room_->sprites.mainSprites, 4)[0]->isVisible());
    EXPECT_EQ(room_->decorations.machine->getNumberOfRunningActions(), 0u);
  }
  {
    // One can on the machine's zone (moved down with the room at level 1) starts it.
    prepare({{1, 1, 4, 1068, 130 - 700}}, 1);
    auto h = launch();
    EXPECT_EQ(room_->zoneAt(*ofSlot(room_->sprites.mainSprites, 1)[0]), 65);
    EXPECT_EQ(room_->decorations.machine->getNumberOfRunningActions(), 1u);
    h->seconds(0.3);
    EXPECT_EQ(room_->decorations.machine->pictureName(), "machine2.png");
  }
}

TEST_F(RoomBuildTest, TurtleAndRobotStartInsideTheirBoundsAndWalk) {
  for (int level : {1, 4}) {
    SCOPED_TRACE("level " + std::to_string(level));
    prepare({}, level);
    auto h = launch();
    const float yo = RoomLayer::roomOffsets(level).y;
    auto& t = *room_->decorations.turtle;
    EXPECT_GE(t.getPositionX(), 1950);
    EXPECT_LE(t.getPositionX(), 2149);
    EXPECT_GE(t.getPositionY(), 650 - yo);
    EXPECT_LE(t.getPositionY(), 1099 - yo);
    EXPECT_EQ(t.getLocalZOrder(), -int(t.getPositionY()));
    EXPECT_EQ(t.isFlippedX(), room_->decorations.turtleVelocity.x > 0);
    EXPECT_NEAR(std::abs(room_->decorations.turtleVelocity.x), std::abs(room_->decorations.turtleVelocity.y), 1e-6);
    EXPECT_GE(std::abs(room_->decorations.turtleVelocity.x), 0.2f - 1e-6);
    EXPECT_LE(std::abs(room_->decorations.turtleVelocity.x), 0.4f + 1e-6);
    EXPECT_FALSE(room_->decorations.turtleShadow->isVisible());
    EXPECT_EQ(room_->decorations.turtleShadow->getPosition(), t.getPosition());
    auto& r = *room_->decorations.runba;
    EXPECT_GE(r.getPositionX(), 180);
    EXPECT_LE(r.getPositionX(), 679);
    EXPECT_GE(r.getPositionY(), 900 - yo);
    EXPECT_LE(r.getPositionY(), 999 - yo);
    EXPECT_FALSE(r.isFlippedX());
    EXPECT_FALSE(room_->decorations.runbaShadow->isVisible());
    // Both animate, and move once the room's clock runs.
    const jb::Vec2 before = t.getPosition();
    h->frames(30);
    EXPECT_NE(t.getPosition(), before);
    EXPECT_NE(t.pictureName(), "");
  }
}

// --- what opens first ----------------------------------------------------------------------

TEST_F(RoomBuildTest, OneTutorialStepIsScheduledAndOnlyStepFourHasItsMarker) {
  struct Case {
    Tutorials flags;
    bool canFromWorkshop;
    const char* step;  // "" for none
    std::vector<Slot> slots = {};
  };
  const Case cases[] = {
      {{false, false, false, false, false}, false, "tutorialM2"},
      {{true, false, false, false, false}, false, "tutorialM3"},
      {{true, false, false, false, false}, true, "tutorialM4"},  // the can is on its way already
      {{true, true, true, false, false}, false, "tutorialM5", {{1, 2, 1}}},
      {{true, true, true, true, false}, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("expects ") + (*c.step ? c.step : "none"));
    prepare(c.slots, 4, c.flags);
    TopScroll::tutorial5on = false;
    auto h = launch();
    if (c.canFromWorkshop) {
      // The workshop's put button raises the switch, saves the can to be put and goes back to
      // the room (the launch itself clears the switch).
      RoomLayer::cantutorialswich = true;
      h->store().setBool(K::key(K::putcanimmydeswich), true);
      jb::Director::shared().replaceScene(TopScroll::createScene());
      room_ = RoomLayer::roomlayernode.lock();
    }
    for (const char* step : {"tutorialM2", "tutorialM3", "tutorialM4", "tutorialM5"})
      EXPECT_EQ(room_->isScheduled(step), std::string(step) == c.step) << step;
    EXPECT_EQ(bool(room_->tutorialPieces->tutorialPlace), std::string(c.step) == "tutorialM4");
    if (room_->tutorialPieces->tutorialPlace) {
      expectAt(*room_->tutorialPieces->tutorialPlace, 980, 1040);
      EXPECT_FALSE(room_->tutorialPieces->tutorialPlace->isVisible());
      EXPECT_EQ(room_->tutorialPieces->tutorialPlace->getLocalZOrder(), 2);
    }
    EXPECT_EQ(TopScroll::tutorial5on, std::string(c.step) == "tutorialM5");
    // Menus need steps 2..5, the camera 2..6.
    for (auto& b : room_->menus.homeMenuButtons) EXPECT_EQ(b->isTouchEnabled(), c.flags.t2 && c.flags.t3 && c.flags.t4 && c.flags.t5);
    EXPECT_EQ(room_->photo->cameraButton->isTouchEnabled(),
              c.flags.t2 && c.flags.t3 && c.flags.t4 && c.flags.t5 && c.flags.t6);
    TopScroll::tutorial5on = false;
    RoomLayer::cantutorialswich = false;
  }
}

TEST_F(RoomBuildTest, TheRoomTakesNoTouchesForItsFirstTenthOfASecond) {
  prepare({});
  auto h = launch();
  auto scroll = TopScroll::pScrollView.lock();
  auto screen = TopScroll::selfnode.lock();
  ASSERT_TRUE(scroll && screen && screen->touchListener);
  EXPECT_FALSE(scroll->isTouchEnabled());
  EXPECT_FALSE(screen->touchListener->isEnabled());
  EXPECT_TRUE(screen->touchListener->isSwallowTouches());
  h->frames(3);
  EXPECT_FALSE(scroll->isTouchEnabled());
  h->seconds(0.12);
  EXPECT_TRUE(scroll->isTouchEnabled());
  EXPECT_TRUE(screen->touchListener->isEnabled());
  // A drag now pans the room, and the wheel or a pinch zooms it within the level's range.
  const jb::Vec2 before = room_->getPosition();
  h->drag({160, 300}, {60, 250}, 0.3);
  h->frames(5);
  EXPECT_NE(room_->getPosition(), before);
  jb::Director::shared().zoomAt({160, 300}, 1.5f);
  h->frames(15);
  EXPECT_GT(room_->getScale(), 0.45f);
  for (int i = 0; i < 10; ++i) jb::Director::shared().zoomAt({160, 300}, 0.5f);
  h->frames(15);
  EXPECT_FLOAT_EQ(room_->getScale(), 0.28f);
}

TEST_F(RoomBuildTest, CreateRoomOffersTheExtensionThatFitsTheLevelAndEdge) {
  struct Case {
    int level;
    bool atTop;
    int shownTag;  // -1: none
  };
  const Case cases[] = {{1, false, 0}, {1, true, -1}, {2, false, 0}, {2, true, -1},
                        {3, true, 1},  {3, false, -1}, {4, false, -1}, {4, true, -1}};
  int built = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.atTop ? " at the top" : " at the side"));
    if (built != c.level) {
      prepare({}, c.level);
      built = c.level;
    }
    auto h = launch();
    room_->createRoom(c.atTop);
    for (auto& b : room_->extension->extensionButtons) {
      EXPECT_EQ(b->isVisible(), b->getTag() == c.shownTag) << "tag " << b->getTag();
      EXPECT_EQ(b->isTouchEnabled(), b->getTag() == c.shownTag) << "tag " << b->getTag();
    }
  }
}

TEST_F(RoomBuildTest, ScreenFixedControlsStandWhereTheDialogsExpectThem) {
  prepare({});
  auto h = launch();
  auto screen = TopScroll::selfnode.lock();
  ASSERT_TRUE(screen);
  const float W = 320, H = 568;
  ASSERT_EQ(room_->menus.homeMenuButtons.size(), 4u);
  float x = 0;
  for (int i = 0; i < 4; ++i) {
    auto& b = *room_->menus.homeMenuButtons[size_t(i)];
    EXPECT_EQ(b.getTag(), i);
    EXPECT_EQ(b.pictureName(), "homemenu" + std::to_string(i) + ".png");
    EXPECT_EQ(b.getParent(), screen.get());
    expectAt(b, x, 50);
    EXPECT_FALSE(b.isPressedActionEnabled());
    x += b.getContentSize().width;
  }
  expectAt(*room_->counters.headerSprite, 0, H - room_->counters.headerSprite->getContentSize().height);
  expectAt(*room_->cover.adFrame, 0, H - room_->cover.adFrame->getContentSize().height - 55);
  EXPECT_LT(room_->menus.canListBackground->getPositionY() + room_->menus.canListBackground->getContentSize().height, 0.5f);
  EXPECT_FALSE(room_->menus.canListClose->isVisible());
  EXPECT_FALSE(room_->photo->share.frame->isVisible());
  EXPECT_FLOAT_EQ(room_->photo->share.frame->getScale(), 0.1f);
  expectAt(*room_->photo->share.frame, W / 2, H / 2);
  ASSERT_EQ(room_->photo->share.buttons.size(), 3u);
  for (auto& b : room_->photo->share.buttons) EXPECT_FALSE(b->isVisible());
  EXPECT_FALSE(room_->cover.screenBlackLayer->isVisible());
  expectAt(*room_->photo->photoFrame, W / 2 + 2, H / 2 + 102);
  EXPECT_FLOAT_EQ(room_->photo->photoFrame->getRotation(), -5);
  EXPECT_FALSE(room_->photo->photoFrame->isVisible());
  ASSERT_EQ(room_->extension->extensionButtons.size(), 2u);
  auto& wide = *room_->extension->extensionButtons[0];
  auto& tall = *room_->extension->extensionButtons[1];
  EXPECT_EQ(wide.pictureName(), "expand_room_wide.png");
  expectAt(wide, W - wide.getContentSize().width / 2, H / 2);
  EXPECT_EQ(tall.pictureName(), "expand_room_vertical.png");
  expectAt(tall, W / 2, tall.getContentSize().height / 2 + 120);
  for (auto* b : {&wide, &tall}) {
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(b->isTouchEnabled());
  }
  EXPECT_EQ(room_->cover.dimLayer->getLocalZOrder(), 1000);
  EXPECT_FALSE(room_->cover.dimLayer->isVisible());
  EXPECT_EQ(room_->cover.dimLayer->getContentSize(), sizeOf("room1.png") * 4);
  EXPECT_EQ(room_->timers.sparkleLayer->getParent(), room_.get());
  h->frames(1);
  EXPECT_TRUE(h->byPicture("photoframe2.png"));
  auto black = TopScroll::blacklayer.lock();
  auto white = TopScroll::whitelayercolor.lock();
  ASSERT_TRUE(black && white);
  EXPECT_FALSE(black->isVisible());
  EXPECT_FALSE(white->isVisible());
  EXPECT_EQ(black->getLocalZOrder(), 1);
  EXPECT_EQ(black->getOpacity(), 120);
  EXPECT_TRUE(RoomLayer::roomswich);
  EXPECT_EQ(jb::Audio::shared().currentMusic(), "room.mp3");
}

TEST_F(RoomBuildTest, TheRoomBuildTableCopiesTheGirlTypesAndUnlockedCans) {
  prepare({}, 4, {}, [](jb::KeyValueStore& s) {
    s.setBool(K::key(K::unlockcans, 17), true);
    s.setBool(K::key(K::unlockcans, 3), true);
    s.setInt(K::key(K::amountCan, 3), 4);
    s.setString(K::key(K::girlsname, 3), "测试");
    s.setInt(K::key(K::needgene, 2, 3), 7);
    s.setInt(K::key(K::needgenecount, 2, 3), 5);
  });
  auto h = launch();
  EXPECT_EQ(room_->progress.unlockCanList, (std::vector<int>{3, 17}));
  EXPECT_EQ(room_->progress.unlockCanCount, 2);
  EXPECT_EQ(RoomLayer::amountCan[3], 4);
  EXPECT_EQ(RoomLayer::girlsname[3], "测试");
  EXPECT_EQ(RoomLayer::needgene[2][3], 7);
  EXPECT_EQ(RoomLayer::needgenecount[2][3], 5);
  const int needs[] = {3, 5, 10, 15, 20, 25, 27};
  for (int town = 2; town <= 8; ++town) EXPECT_EQ(RoomLayer::newtownunlock[size_t(town)], needs[town - 2]);
}

// --- entry advert and the daily share prompt -------------------------------------------------

// The first room after a launch never shows an interstitial; a later room does when a counter
// has reached 3, resetting only that counter, and then skips the banner and the share prompt.
TEST_F(RoomBuildTest, TheInterstitialRuleAtEntry) {
  struct Case {
    int idou, modal;
    bool shown;
    int idouAfter, modalAfter;
  };
  const Case cases[] = {{3, 5, true, 0, 5}, {2, 3, true, 2, 0}, {2, 2, false, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("idouinter " + std::to_string(c.idou) + " modalinter " + std::to_string(c.modal));
    prepare({}, 4, {}, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::idouinter), c.idou);
      s.setInt(K::key(K::modalinter), c.modal);
    });
    auto h = launch();
    auto& s = h->store();
    EXPECT_TRUE(s.getBool(K::key(K::showinterstitial)));
    EXPECT_EQ(s.getInt(K::key(K::idouinter)), c.idou);  // untouched by the first room
    EXPECT_TRUE(room_->isScheduled("createNazimaseAD"));
    // Back to the room later in the same run.
    jb::Director::shared().replaceScene(TopScroll::createScene());
    h->frames(1);
    room_ = RoomLayer::roomlayernode.lock();
    EXPECT_EQ(s.getInt(K::key(K::idouinter)), c.idouAfter);
    EXPECT_EQ(s.getInt(K::key(K::modalinter)), c.modalAfter);
    EXPECT_EQ(room_->isScheduled("createNazimaseAD"), !c.shown);
  }
}

TEST_F(RoomBuildTest, TheDailySharePromptComesOncePerDayAfterThreeGirls) {
  const int yesterday = int(kTestEpoch) - 86400;
  struct Case {
    int directSNS;
    bool prompt;
    bool pendingAfter;
  };
  const Case cases[] = {{3, true, false}, {2, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("directSNS " + std::to_string(c.directSNS));
    prepare({}, 4, {}, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::previousTime2), yesterday);
      s.setInt(K::key(K::directSNS), c.directSNS);
    });
    {
      auto h = launch();
      EXPECT_EQ(h->store().getInt(K::key(K::previousTime2)), int(kTestEpoch));
      EXPECT_EQ(room_->isScheduled("createDirectSNS"), c.prompt);
      EXPECT_EQ(h->store().getBool(K::key(K::DayCheck2)), c.pendingAfter);
    }
    {
      // Later the same day: the day is not new again, so nothing is raised a second time.
      auto h = launch(3600);
      EXPECT_EQ(h->store().getInt(K::key(K::previousTime2)), int(kTestEpoch));
      EXPECT_FALSE(room_->isScheduled("createDirectSNS"));
      EXPECT_EQ(h->store().getBool(K::key(K::DayCheck2)), c.pendingAfter);
    }
  }
  {
    // Before the tutorials are done there is no prompt and the day is not even looked at.
    Tutorials t;
    t.t6 = false;
    prepare({}, 4, t, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::previousTime2), yesterday);
      s.setInt(K::key(K::directSNS), 5);
      s.setBool(K::key(K::DayCheck2), false);
    });
    auto h = launch();
    EXPECT_EQ(h->store().getInt(K::key(K::previousTime2)), yesterday);
    EXPECT_FALSE(room_->isScheduled("createDirectSNS"));
  }
}

// --- helpers -------------------------------------------------------------------------------

TEST(RoomHelpers, CalendarDaysBoxesAndNumbers) {
  jb::clock::setFixed(kTestEpoch);
  std::tm today = jb::clock::localTime(std::time_t(kTestEpoch));
  std::tm midnight = today;
  midnight.tm_hour = 0;
  midnight.tm_min = 0;
  midnight.tm_sec = 0;
  const std::time_t startOfDay = std::mktime(&midnight);
  EXPECT_FALSE(RoomLayer::isOneDayCourse(startOfDay));
  EXPECT_FALSE(RoomLayer::isOneDayCourse(std::time_t(kTestEpoch) - 1));
  EXPECT_TRUE(RoomLayer::isOneDayCourse(startOfDay - 1));
  // Just after the next midnight, yesterday's times are another day.
  jb::clock::setFixed(double(startOfDay + 86400 + 1));
  EXPECT_TRUE(RoomLayer::isOneDayCourse(std::time_t(kTestEpoch)));
  jb::clock::setSystem();

  // The hit box ignores scale, as every overlap test of the room expects.
  auto node = jb::Node::create();
  node->setContentSize({40, 20});
  node->setAnchorPoint({0.5f, 0});
  node->setPosition(100, 50);
  node->setScale(3);
  EXPECT_EQ(RoomLayer::rectForSprite(*node), jb::Rect(80, 50, 40, 20));

  EXPECT_EQ(RoomLayer::IntToString(-1234567), "-1234567");
  EXPECT_EQ(RoomLayer::girlPrefix(7), "bijo07");
  EXPECT_EQ(RoomLayer::girlPrefix(29), "bijo29");
}

}  // namespace
