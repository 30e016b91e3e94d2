// The room's clock, driven like a player: the game is launched headless on a prepared saved
// state, the wall clock is moved on between launches (time away), and the room that the launch
// builds is read back from the scene, the room's statics and the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "engine/actions/Animate.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/FileUtils.h"
#include "engine/system/GameClock.h"
#include "game/room/RoomLayer.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/RoomExtension.h"
#include "tests/support/GameLaunch.h"
#include "tests/support/Harness.h"

namespace {

using jbtest::BootOptions;
using jbtest::Headless;
using jbtest::kTestEpoch;
namespace K = jarbloom::keys;

struct SlotSetup {
  int slot;
  int level;
  int type;
  float busutimer = 0;
  float babatimer = 0;
  int past = 1;  // "pastBijoNumber%d"
  // Away from the bath, the capsules and the machine, so every girl stays in sight.
  float x = 700, y = 500;
};

// One player's saved game in a directory of its own, launched as often as a test likes.
class RoomClockTest : public ::testing::Test {
 protected:
  // The thresholds are read from the shipped tables, also before the first launch.
  void SetUp() override { jb::FileUtils::shared().setContentRoot(JB_CONTENT_DIR); }

  // The first launch seeds the store from the tables (and shows the story); then the room's
  // state is written over it as a player would have left it at `kTestEpoch`.
  void prepare(const std::vector<SlotSetup>& slots, bool tutorial5 = true, bool allTutorials = true) {
    jbtest::prepareSave(app_, options(kTestEpoch), [&](jb::KeyValueStore& s) {
      s.setBool(K::key(K::endstory), true);
      s.setBool(K::key(K::tutorial2), allTutorials || tutorial5);
      s.setBool(K::key(K::tutorial3), allTutorials || tutorial5);
      s.setBool(K::key(K::tutorial4), allTutorials || tutorial5);
      s.setBool(K::key(K::tutorial5), tutorial5);
      s.setBool(K::key(K::tutorial6), allTutorials);
      for (const auto& c : slots) {
        s.setBool(K::key(K::emptyCan, c.slot), true);
        s.setInt(K::key(K::putCanLevel, c.slot), c.level);
        s.setInt(K::key(K::putcantype, c.slot), c.type);
        s.setFloat(K::key(K::busutimer, c.slot), c.busutimer);
        s.setFloat(K::key(K::babatimer, c.slot), c.babatimer);
        s.setInt(K::key(K::pastBijoNumber, c.slot), c.past);
        s.setFloat(K::key(K::canPositionX, c.slot), c.x);
        s.setFloat(K::key(K::canPositionY, c.slot), c.y);
      }
      s.setInt(K::key(K::amountPutCan), int(slots.size()));
      s.setInt(K::key(K::gametimer), int(kTestEpoch));
    });
    RoomLayer::noBababaTimerPlus = false;
  }

  // A new player: the next prepare() starts from an empty store.
  void freshPlayer() { dir_ = std::make_unique<jbtest::TempDir>(); }

  BootOptions options(double clock) {
    BootOptions o;
    o.saveDir = dir_->str();
    o.clock = clock;
    return o;
  }

  // Launches the game `away` seconds after the state was left; the room is built at once.
  std::unique_ptr<Headless> launch(double away) {
    return jbtest::launchRoom(app_, options(kTestEpoch + away), room_, 2);
  }

  static int busu() { return GetCSVdata::busucount(1, "BUSUTIMER"); }
  static int baba() { return GetCSVdata::babacount(1, "BABATIMER"); }

  GameApp app_;
  std::unique_ptr<jbtest::TempDir> dir_ = std::make_unique<jbtest::TempDir>();
  std::shared_ptr<RoomLayer> room_;
};

// --- time away at the build ------------------------------------------------------------------

TEST_F(RoomClockTest, TimeAwayChangesBabiesAndGirlsExactlyPastTheirThresholds) {
  // The player is away exactly BUSUTIMER seconds, then (another player with the same room) one
  // second longer. Girls start BABATIMER - BUSUTIMER into their aging, so both kinds of slot
  // reach their threshold together.
  const float girlStart = float(baba() - busu());
  struct Expect {
    int level;
    int typeLow, typeHigh;
    int past;  // "pastBijoNumber%d"
  };
  struct Case {
    const char* what;
    SlotSetup slot;
    Expect atThreshold, pastThreshold;
  };
  const std::vector<Case> cases = {
      {"baby", {1, 3, 7}, {3, 7, 7, 1}, {4, 34, 36, 7}},
      {"girl", {2, 4, 12, 0, girlStart}, {4, 12, 12, 1}, {5, 41, 43, 12}},
      {"plain-looking girl keeps the type she had", {3, 4, 35, 0, girlStart, 9}, {4, 35, 35, 9}, {5, 41, 43, 9}},
      {"can", {4, 1, 5, 1e6f, 1e6f}, {1, 5, 5, 1}, {1, 5, 5, 1}},
      {"opened can", {5, 2, 5, 1e6f, 1e6f}, {2, 5, 5, 1}, {2, 5, 5, 1}},
  };
  std::vector<SlotSetup> slots;
  for (const auto& c : cases) slots.push_back(c.slot);

  for (int extra : {0, 1}) {
    SCOPED_TRACE(extra ? "one second past the thresholds" : "exactly at the thresholds");
    freshPlayer();
    prepare(slots);
    auto h = launch(busu() + extra);
    auto& s = h->store();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const Expect& e = extra ? c.pastThreshold : c.atThreshold;
      const int slot = c.slot.slot;
      EXPECT_EQ(RoomLayer::putCanLevel[slot], e.level);
      EXPECT_EQ(s.getInt(K::key(K::putCanLevel, slot)), e.level);
      EXPECT_GE(RoomLayer::putCanType[slot], e.typeLow);
      EXPECT_LE(RoomLayer::putCanType[slot], e.typeHigh);
      EXPECT_EQ(s.getInt(K::key(K::putcantype, slot)), RoomLayer::putCanType[slot]);
      EXPECT_EQ(s.getInt(K::key(K::pastBijoNumber, slot)), e.past);
      if (e.level != c.slot.level) {
        // The timer that drove the change starts again from nothing.
        EXPECT_EQ(s.getFloat(K::key(c.slot.level == 3 ? K::busutimer : K::babatimer, slot)), 0.0f);
      }
    }
  }
}

TEST_F(RoomClockTest, ChangedSlotsShowTheirNewLookAfterTheBuild) {
  prepare({{1, 3, 7}, {2, 4, 12}});
  auto h = launch(std::max(busu(), baba()) + 1);
  ASSERT_TRUE(room_);
  const int plain = RoomLayer::putCanType[1], old = RoomLayer::putCanType[2];
  ASSERT_GE(plain, 34);
  ASSERT_GE(old, 41);
  // The plain-looking girl stands in her baby's opened can; the old woman in her girl's.
  EXPECT_TRUE(h->byPicture(RoomLayer::girlPrefix(plain) + "_base.png"));
  EXPECT_TRUE(h->byPicture("bijo_open07.png"));
  EXPECT_TRUE(h->byPicture("bba" + std::to_string(old) + "_base2.png"));
  EXPECT_TRUE(h->byPicture("bijo_open12.png"));
}

TEST_F(RoomClockTest, TwoBuildsInARowAddTheTimeAwayOnce) {
  prepare({{1, 3, 7, 10}, {2, 4, 12, 0, 20}});
  const int away = 100;
  {
    auto h = launch(away);
    EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::busutimer, 1)), 10.0f + away);
    EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::babatimer, 2)), 20.0f + away);
    EXPECT_EQ(h->store().getInt(K::key(K::gametimer)), int(kTestEpoch) + away);
  }
  // Back at once: the second build finds "gametimer" at its own launch time.
  auto h = launch(away);
  EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::busutimer, 1)), 10.0f + away);
  EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::babatimer, 2)), 20.0f + away);
}

TEST_F(RoomClockTest, TimeAwayIsAddedOnTopOfTheSavedTimers) {
  const int away = 120;
  prepare({{1, 3, 7, float(busu() - away)}, {2, 3, 8, float(busu() - away - 1)}});
  auto h = launch(away);
  // Slot 1 reaches the threshold exactly (stays a baby); slot 2 stays below it.
  EXPECT_EQ(RoomLayer::putCanLevel[1], 3);
  EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::busutimer, 1)), float(busu()));
  EXPECT_EQ(RoomLayer::putCanLevel[2], 3);
  EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::busutimer, 2)), float(busu() - 1));
}

TEST_F(RoomClockTest, NothingAgesBeforeTutorialFiveButTheTimeAwayIsStillCounted) {
  prepare({{1, 3, 7}, {2, 4, 12}}, /*tutorial5=*/false, /*allTutorials=*/false);
  const int away = std::max(busu(), baba()) + 50;
  auto h = launch(away);
  EXPECT_EQ(RoomLayer::putCanLevel[1], 3);
  EXPECT_EQ(RoomLayer::putCanType[1], 7);
  EXPECT_EQ(RoomLayer::putCanLevel[2], 4);
  EXPECT_EQ(RoomLayer::putCanType[2], 12);
  EXPECT_FLOAT_EQ(RoomLayer::busutimer[1], float(away));
  EXPECT_FLOAT_EQ(RoomLayer::babatimer[2], float(away));
  // Playing in the room does not move the timers either.
  h->seconds(5);
  EXPECT_FLOAT_EQ(RoomLayer::busutimer[1], float(away));
  EXPECT_FLOAT_EQ(RoomLayer::babatimer[2], float(away));
}

TEST_F(RoomClockTest, ARestoredOldWomanSkipsTheNextCatchUpOnce) {
  prepare({{1, 4, 12, 0, 30}});
  auto h = launch(200);
  EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::babatimer, 1)), 230.0f);
  // A restore sets the flag and rebuilds the room; the time since the last build is not added.
  jb::clock::advance(500);
  RoomLayer::noBababaTimerPlus = true;
  RoomLayer::comebackBackGround();
  h->frames(2);
  EXPECT_FALSE(RoomLayer::noBababaTimerPlus);
  EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::babatimer, 1)), 230.0f);
  // The rebuild still marks its time, so the next build counts only what comes after it.
  EXPECT_NEAR(h->store().getInt(K::key(K::gametimer)), double(jb::clock::now()), 1.0);
  jb::clock::advance(40);
  RoomLayer::comebackBackGround();
  h->frames(2);
  EXPECT_NEAR(h->store().getFloat(K::key(K::babatimer, 1)), 270.0f, 1.0f);
}

TEST_F(RoomClockTest, AStoreThatNeverSavedItsTimersCountsNoTimeAway) {
  // Written without a launch, so "gametimer" was never stored: counting from the epoch would
  // turn the baby at once.
  {
    jb::KeyValueStore s(dir_->path());
    s.setBool(K::key(K::appfirst), false);
    s.setBool(K::key(K::endstory), true);
    for (auto* t : {&K::tutorial2, &K::tutorial3, &K::tutorial4, &K::tutorial5, &K::tutorial6})
      s.setBool(K::key(*t), true);
    s.setBool(K::key(K::emptyCan, 1), true);
    s.setInt(K::key(K::putCanLevel, 1), 3);
    s.setInt(K::key(K::putcantype, 1), 7);
    s.setFloat(K::key(K::canPositionX, 1), 700);
    s.setFloat(K::key(K::canPositionY, 1), 500);
    s.flush();
  }
  auto h = launch(0);
  EXPECT_EQ(RoomLayer::putCanLevel[1], 3);
  EXPECT_EQ(h->store().getFloat(K::key(K::busutimer, 1)), 0.0f);
  // From this build on the time is known and counted.
  EXPECT_EQ(h->store().getInt(K::key(K::gametimer)), int(kTestEpoch));
}

TEST_F(RoomClockTest, AClockSetBackDoesNotWindTheTimersBack) {
  prepare({{1, 3, 7, 50}, {2, 4, 12, 0, 70}});
  auto h = launch(-1000);
  EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::busutimer, 1)), 50.0f);
  EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::babatimer, 2)), 70.0f);
  // Counting goes on from the clock as it now stands.
  EXPECT_EQ(h->store().getInt(K::key(K::gametimer)), int(kTestEpoch) - 1000);
}

// --- when the timers are saved -----------------------------------------------------------------

TEST_F(RoomClockTest, PlayInTheRoomAgesOnlyBabiesAndGirlsAndIsSavedOnBackground) {
  prepare({{1, 3, 7}, {2, 4, 12}, {3, 2, 5}, {4, 1, 6}});
  auto h = launch(0);
  h->seconds(3);
  EXPECT_NEAR(RoomLayer::busutimer[1], 3.0f, 0.1f);
  EXPECT_NEAR(RoomLayer::babatimer[2], 3.0f, 0.1f);
  EXPECT_EQ(RoomLayer::busutimer[3], 0.0f);
  EXPECT_EQ(RoomLayer::babatimer[4], 0.0f);
  // Not saved while the room runs ...
  EXPECT_EQ(h->store().getFloat(K::key(K::busutimer, 1)), 0.0f);
  // ... but on the way to the background, with the time they belong to.
  h->runner().background();
  EXPECT_NEAR(h->store().getFloat(K::key(K::busutimer, 1)), 3.0f, 0.1f);
  EXPECT_NEAR(h->store().getFloat(K::key(K::babatimer, 2)), 3.0f, 0.1f);
  EXPECT_EQ(h->store().getInt(K::key(K::gametimer)), int(jb::clock::now()));
}

TEST_F(RoomClockTest, TimeInTheBackgroundIsMadeUpWhenTheRoomComesBack) {
  prepare({{1, 3, 7}, {2, 4, 12}});
  auto h = launch(0);
  h->seconds(4);
  h->runner().background();
  const float baby = h->store().getFloat(K::key(K::busutimer, 1));
  const float girl = h->store().getFloat(K::key(K::babatimer, 2));
  jb::clock::advance(300);
  h->runner().foreground();
  h->frames(2);
  // The rebuilt room: what was played plus the time away, once.
  EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::busutimer, 1)), baby + 300);
  EXPECT_FLOAT_EQ(h->store().getFloat(K::key(K::babatimer, 2)), girl + 300);
  EXPECT_NE(RoomLayer::roomlayernode.lock(), room_);
}

TEST_F(RoomClockTest, LeavingTheRoomSavesTheRunningTimersWithTheTime) {
  prepare({{1, 3, 7, 5}, {2, 4, 12, 0, 6}});
  auto h = launch(0);
  h->seconds(2);
  // Timers that do not run at a slot's level are left as saved.
  RoomLayer::babatimer[1] = 99;
  RoomLayer::busutimer[2] = 99;
  RoomLayer::saveTimersOnLeave();
  auto& s = h->store();
  EXPECT_NEAR(s.getFloat(K::key(K::busutimer, 1)), 7.0f, 0.1f);
  EXPECT_NEAR(s.getFloat(K::key(K::babatimer, 2)), 8.0f, 0.1f);
  EXPECT_EQ(s.getFloat(K::key(K::babatimer, 1)), 0.0f);
  EXPECT_EQ(s.getFloat(K::key(K::busutimer, 2)), 0.0f);
  EXPECT_EQ(s.getInt(K::key(K::gametimer)), int(jb::clock::now()));
}

// --- the per-frame step -----------------------------------------------------------------------

TEST_F(RoomClockTest, AGirlSpeaksEveryTenSecondsAndHerMouthMoves) {
  prepare({{1, 4, 12}, {2, 5, 41, 0, 0, 3}, {3, 4, 35, 0, 0, 4}});
  auto h = launch(0);
  auto& audio = jb::Audio::shared();
  const int before = audio.effectsPlayed();
  h->seconds(9.5);
  EXPECT_EQ(audio.effectsPlayed(), before);
  h->seconds(1);
  ASSERT_EQ(audio.effectsPlayed(), before + 1);
  // Only the grown girl of an ordinary type has a voice.
  EXPECT_EQ(audio.lastEffect().rfind("bijo12_", 0), 0u) << audio.lastEffect();
  ASSERT_FALSE(room_->timers.mouthAnimations.empty());
  EXPECT_EQ(room_->timers.mouthAnimations.back().slot, 1);
  EXPECT_FALSE(room_->timers.mouthAnimations.back().action.expired());
}

TEST_F(RoomClockTest, OldAndPlainLookingGirlsNeverSpeak) {
  prepare({{2, 5, 41, 0, 0, 3}, {3, 4, 35, 0, 0, 4}});
  auto h = launch(0);
  const int before = jb::Audio::shared().effectsPlayed();
  h->seconds(25);
  EXPECT_EQ(jb::Audio::shared().effectsPlayed(), before);
}

TEST_F(RoomClockTest, EyesAndMouthKeepTheirGirlsDepth) {
  prepare({{1, 4, 12}});
  auto h = launch(0);
  ASSERT_TRUE(room_);
  auto main = room_->mainSpriteOf(1);
  ASSERT_TRUE(main);
  main->setLocalZOrder(-123);
  h->frames(1);
  int parts = 0;
  for (auto* group : {&room_->sprites.eyeSprites, &room_->sprites.mouthSprites})
    for (const auto& part : *group) {
      if (part->getTag() != 1) continue;
      ++parts;
      EXPECT_EQ(part->getLocalZOrder(), -123);
    }
  EXPECT_EQ(parts, 2);  // her eyes and her mouth
}

TEST_F(RoomClockTest, TheTurtleStaysInItsPenAndStandsStillWhileThePopupIsOpen) {
  prepare({});
  auto h = launch(0);
  ASSERT_TRUE(room_ && room_->decorations.turtle && room_->decorations.runba);
  const float yOff = room_->geometry.roomYOffset;
  // A minute of wandering never takes them far outside their bounds (one step past at most).
  for (int i = 0; i < 1800; ++i) {
    h->frames(1);
    auto t = room_->decorations.turtle->getPosition();
    ASSERT_GE(t.x, 1950 - 1);
    ASSERT_LE(t.x, 2150 + 1);
    ASSERT_GE(t.y, 650 - yOff - 1);
    ASSERT_LE(t.y, 1100 - yOff + 1);
    auto r = room_->decorations.runba->getPosition();
    ASSERT_GE(r.x, 180 - 1);
    ASSERT_LE(r.x, 670 + 1);
    ASSERT_GE(r.y, 900 - yOff - 1);
    ASSERT_LE(r.y, 1000 - yOff + 1);
    ASSERT_EQ(room_->decorations.turtle->getLocalZOrder(), -int(t.y));
  }
  room_->girlPopup->sprites.push_back(jb::Node::create());
  const auto t = room_->decorations.turtle->getPosition(), r = room_->decorations.runba->getPosition();
  h->seconds(1);
  EXPECT_TRUE(room_->decorations.turtle->getPosition() == t);
  EXPECT_TRUE(room_->decorations.runba->getPosition() == r);
}

TEST_F(RoomClockTest, VoicesWaitForTheTutorialAndStopWhileARevealOrVideoIsOn) {
  struct Case {
    const char* what;
    bool allTutorials;
    bool reveal, video;
    bool speaks;
  };
  for (const auto& c : std::vector<Case>{{"tutorial 6 pending", false, false, false, false},
                                         {"a reveal on screen", true, true, false, false},
                                         {"a video was started", true, false, true, false},
                                         {"nothing in the way", true, false, false, true}}) {
    SCOPED_TRACE(c.what);
    freshPlayer();
    prepare({{1, 4, 12}}, /*tutorial5=*/true, c.allTutorials);
    auto h = launch(0);
    room_->timers.revealFlag = c.reveal;
    room_->cover.videoFlag = c.video;
    const int before = jb::Audio::shared().effectsPlayed();
    h->seconds(11);
    EXPECT_EQ(jb::Audio::shared().effectsPlayed() > before, c.speaks);
  }
}

TEST_F(RoomClockTest, ANewLineStopsTheMouthOfTheLastOne) {
  prepare({{1, 4, 12}});
  auto h = launch(0);
  auto mouth = std::find_if(room_->sprites.mouthSprites.begin(), room_->sprites.mouthSprites.end(),
                            [](const auto& m) { return m->getTag() == 1; });
  ASSERT_NE(mouth, room_->sprites.mouthSprites.end());
  room_->playVoice(1, 12);
  ASSERT_FALSE(room_->timers.mouthAnimations.empty());
  auto first = room_->timers.mouthAnimations.back().action.lock();
  ASSERT_TRUE(first);
  room_->playVoice(1, 12);
  // One mouth animation on her mouth, the new one; the first is no longer run.
  EXPECT_EQ((*mouth)->getActionByTag(1), room_->timers.mouthAnimations.back().action.lock().get());
  EXPECT_NE((*mouth)->getActionByTag(1), first.get());
  int running = 0;
  for (const auto& m : room_->timers.mouthAnimations)
    if (m.slot == 1 && !m.action.expired()) ++running;
  EXPECT_EQ(running, 1);
}

TEST_F(RoomClockTest, AnOldWomansFaceRunsThroughItsFourPicturesAndTheWholeFace) {
  prepare({{1, 5, 42, 0, 0, 12}});
  auto h = launch(0);
  auto face = std::find_if(room_->sprites.eyeSprites.begin(), room_->sprites.eyeSprites.end(),
                           [](const auto& e) { return e->getTag() == 1; });
  auto body = std::find_if(room_->sprites.overlaySprites.begin(), room_->sprites.overlaySprites.end(),
                           [](const auto& e) { return e->getTag() == 1; });
  ASSERT_NE(face, room_->sprites.eyeSprites.end());
  ASSERT_NE(body, room_->sprites.overlaySprites.end());
  // One period is 2.0 .. 4.9 s; step whole periods and read the face after each.
  const float period = room_->timers.babaAnimePeriod[1];
  ASSERT_GE(period, 2.0f);
  ASSERT_LE(period, 4.9f);
  struct Look {
    bool faceShown;
    const char* face;
    const char* body;
  };
  const std::vector<Look> round = {{true, "bba42_parts02.png", "bba42_base2.png"},
                                   {true, "bba42_parts03.png", "bba42_base2.png"},
                                   {true, "bba42_parts04.png", "bba42_base2.png"},
                                   {false, nullptr, "bba42_base.png"},
                                   {true, "bba42_parts01.png", "bba42_base2.png"},
                                   {true, "bba42_parts02.png", "bba42_base2.png"}};
  EXPECT_EQ((*face)->pictureName(), "bba42_parts01.png");
  int step = 0;
  for (const auto& look : round) {
    SCOPED_TRACE(++step);
    h->seconds(period);
    EXPECT_EQ((*face)->isVisible(), look.faceShown);
    if (look.face) {
      EXPECT_EQ((*face)->pictureName(), look.face);
    }
    EXPECT_EQ((*body)->pictureName(), look.body);
  }
}

TEST_F(RoomClockTest, ARiderTravelsOnTheTurtleAboveIt) {
  prepare({{1, 4, 12}});
  {
    // She was left riding the turtle.
    jb::KeyValueStore s(dir_->path());
    s.setBool(K::key(K::putTurtle, 1), true);
    s.setBool(K::key(K::turtleSwich), true);
    s.flush();
  }
  auto h = launch(0);
  ASSERT_TRUE(room_->decorations.turtle);
  h->seconds(2);
  auto main = room_->mainSpriteOf(1);
  ASSERT_TRUE(main);
  const auto t = room_->decorations.turtle->getPosition();
  EXPECT_FLOAT_EQ(main->getPositionX(), t.x);
  EXPECT_FLOAT_EQ(main->getPositionY(), t.y + 20);
  EXPECT_EQ(main->getLocalZOrder(), room_->decorations.turtle->getLocalZOrder() + 1);
  for (auto* group : {&room_->sprites.overlaySprites, &room_->sprites.eyeSprites, &room_->sprites.mouthSprites})
    for (const auto& part : *group)
      if (part->getTag() == 1) {
        // At her position, give or take the idle animation's bob (up to 10).
        EXPECT_FLOAT_EQ(part->getPositionX(), main->getPositionX());
        EXPECT_NEAR(part->getPositionY(), main->getPositionY(), 10.01f);
        EXPECT_EQ(part->getLocalZOrder(), main->getLocalZOrder());
      }
  // A girl held by the finger stays in the hand, not on the turtle.
  main->setName("ontouch");
  main->setPosition(10, 10);
  h->frames(5);
  EXPECT_TRUE(main->getPosition() == jb::Vec2(10, 10));
}

TEST_F(RoomClockTest, TheExtensionButtonShowsOnlyWhileTheRoomsEdgeIsInView) {
  prepare({});
  auto h = launch(0);
  ASSERT_EQ(room_->extension->extensionButtons.size(), 2u);
  auto wide = room_->extension->extensionButtons[0]->getTag() == 0 ? room_->extension->extensionButtons[0] : room_->extension->extensionButtons[1];
  const float s = room_->getScale();
  const float w = jb::Director::shared().getVisibleSize().width;
  // Level 1: scrolled to the right edge, the wide button is offered ...
  room_->setPositionX(s * (w / s - room_->geometry.roomSize.width) - 1);
  h->frames(1);
  EXPECT_TRUE(wide->isVisible());
  EXPECT_TRUE(wide->isTouchEnabled());
  // ... and leaves as soon as the edge is out of view.
  room_->setPositionX(0);
  h->frames(1);
  EXPECT_FALSE(wide->isVisible());
  EXPECT_FALSE(wide->isTouchEnabled());
}

TEST_F(RoomClockTest, SparklesAppearInTurnAndFadeAway) {
  prepare({});
  auto h = launch(0);
  ASSERT_TRUE(room_->timers.sparkleLayer);
  for (int i = 0; i < 3; ++i) {
    auto sparkle = jb::Sprite::create("kirakira.png");
    sparkle->setTag(i);
    sparkle->setVisible(false);
    room_->timers.sparkleLayer->addChild(sparkle);
    room_->timers.sparkles.push_back(sparkle);
  }
  room_->timers.sparkleCounter = 0;
  room_->timers.sparkleTimer = 0;
  auto first = room_->timers.sparkles[0], last = room_->timers.sparkles[2];
  // Three sparkles share the timer: it passes 0.25 s after about 0.08 s and lights the next one.
  h->seconds(0.1);
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(last->isVisible());
  h->seconds(0.3);
  EXPECT_TRUE(last->isVisible());
  EXPECT_LT(first->getOpacity(), 255);
  // Each loses 5 a frame and goes once below 50.
  h->seconds(1);
  EXPECT_TRUE(room_->timers.sparkles.empty());
  EXPECT_EQ(first->getParent(), nullptr);
}

}  // namespace
