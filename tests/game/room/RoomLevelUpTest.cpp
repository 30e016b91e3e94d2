// Level-up and reveal, played through the girl popup's item button on the real game: every use
// counted towards the type's NEEDLEVELUPITEM, each completed level (hand, baby, girl with the
// flash and the reveal display), the no-item message, the free level-up of a watched video, the
// towns a grown type opens, and a kill right after any of these keeping a whole action.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveTransaction.h"
#include "tests/game/room/RoomTouchSupport.h"
#include "tests/support/StoreDump.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/PhotoShare.h"

namespace {

using namespace roomtouch;

// Each test here prepares a save holding one can in slot 1, launches the room on it, selects the
// can and taps the popup's item button. Results are read mostly from the disk, which shows that a
// use is stored and not just held in memory. Tests that play several cases drop the launched game
// at the end of each round, so that the next save is prepared without a room running on it.
class RoomLevelUpTest : public RoomTouchFixture {
 protected:
  // The stock of 9 is larger than the largest need of 5 uses, so the stock left after a level-up
  // tells exactly how many items were taken. The clock starts at 50 because a restart to 0 could
  // not be seen from 0. `extra` runs last and may overwrite what was set before it.
  void prepareCan(int level, int type, int items = 9, const std::function<void(jb::KeyValueStore&)>& extra = {}) {
    prepare({{1, level, type, 700, 500}}, {}, [&](jb::KeyValueStore& s) {
      for (int kind = 1; kind <= 4; ++kind) s.setInt(K::key(K::amountItem, kind), items);
      s.setFloat(K::key(K::busutimer, 1), 50);
      // Calling an empty std::function throws, and `extra` is empty by default.
      if (extra) extra(s);
    });
  }
  // Taps the can: she is selected and her popup opens.
  void select() {
    auto main = mainOf(1);
    show(main->getPosition());
    tapAt(main->getPosition());
    ASSERT_TRUE(room_->girlPopup->isOpen());
  }
  std::shared_ptr<jb::Node> popupButton(int tag) {
    // Gives the first button with the tag, or null when the popup has none, so callers check the
    // result before they tap it.
    for (auto& b : room_->girlPopup->buttons)
      if (b->getTag() == tag) return b;
    return nullptr;
  }
  void useItem() {
    // Tag 1 is the item button. It is looked up anew for each use because the popup closes and
    // comes back between levels.
    auto button = popupButton(1);
    ASSERT_TRUE(button) << "the popup has an item button";
    h_->tap(jb::Runner::centreOf(*button));
  }
  float bar() {
    // -1 stands for a popup without a bar, or one whose first bar is no progress timer. It lies
    // outside the 0 to 100 of a real fill, so a comparison fails with a readable value and no null
    // is followed.
    if (room_->girlPopup->bars.empty()) return -1;
    auto fill = std::dynamic_pointer_cast<jb::ProgressTimer>(room_->girlPopup->bars.front());
    return fill ? fill->getPercentage() : -1;
  }
};

struct Step {
  int type;
  int level;
};

TEST_F(RoomLevelUpTest, EachUseCountsAndTheLastCompletesTheLevel) {
  // Types whose shipped NEEDLEVELUPITEM values differ: 1, 2, 3, 4 and 5 uses.
  const Step steps[] = {{1, 1}, {1, 2}, {13, 3}, {25, 1}, {25, 2}, {25, 3}, {19, 3}};
  for (const Step c : steps) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " level " + std::to_string(c.level));
    prepareCan(c.level, c.type);
    launch();
    // The column name ends in the level the can has now: a can at level 3 reads NEEDLEVELUPITEM3.
    // Taking the number from the game's own table keeps the test right when a value in the table
    // changes.
    const int needed = GetCSVdata::needlevelupitemcout(c.type, "NEEDLEVELUPITEM" + std::to_string(c.level));
    ASSERT_GT(needed, 0);
    select();
    // Plays all uses but the last. With a need of 5 it runs four times: the stock goes 8, 7, 6, 5
    // and the bar 20, 40, 60, 80 percent. With a need of 1 it does not run, and the single use
    // below completes the level.
    for (int use = 1; use < needed; ++use) {
      useItem();
      EXPECT_EQ(onDiskInt(K::itemusing, {1}), use);
      EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), c.level) << "use " << use << " only shakes";
      // The kind of item used has the same number as the can's level, so a can at level 2 takes
      // from the stock of kind 2.
      EXPECT_EQ(onDiskInt(K::amountItem, {c.level}), 9 - use);
      EXPECT_EQ(onDiskFloat(K::busutimer, {1}), 0.0f) << "every use restarts the baby's clock";
      EXPECT_NEAR(bar(), float(use) / float(needed) * 100, 0.01f);
      EXPECT_TRUE(room_->girlPopup->isOpen());
      h_->seconds(0.3);
    }
    useItem();
    // Checked right after the tap, before any of the animation has played: the new level is on
    // disk at once, so closing the game during the shake does not lose it.
    EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), c.level + 1);
    EXPECT_EQ(onDiskInt(K::itemusing, {1}), 0);
    EXPECT_EQ(onDiskInt(K::amountItem, {c.level}), 9 - needed);
    EXPECT_TRUE(room_->cover.dialogOpen) << "no touches while she grows";
    EXPECT_FALSE(room_->girlPopup->isOpen());
    auto main = mainOf(1);
    // The first four letters of the prefix are exchanged, so a prefix of bijo25 gives
    // bijo_open25.png.
    EXPECT_EQ(main->pictureName(), RoomLayer::girlPrefix(c.type).replace(0, 4, "bijo_open") + ".png");
    h_->seconds(0.75);
    EXPECT_NE(main->getPositionX(), room_->canTouch.startPosition.x) << "the big shake";
    // Together with the 0.75 seconds above this makes 1.6 seconds since the last use, when the
    // shake is over and the result of the level stands on the can. The other tests wait the same
    // 1.6 seconds.
    h_->seconds(0.85);
    auto overlay = room_->overlayOf(1);
    if (c.level == 1) {
      ASSERT_TRUE(overlay);
      EXPECT_EQ(overlay->pictureName(), "hand.png");
      EXPECT_TRUE(room_->girlPopup->isOpen()) << "the popup comes back for the next item";
      EXPECT_FALSE(room_->cover.dialogOpen);
    } else if (c.level == 2) {
      ASSERT_TRUE(overlay);
      // Which of the three babies comes is left open, so the range is checked and then the picture
      // is compared with the number on disk: a stored 2 must show z_02.png.
      const int baby = onDiskInt(K::babyType, {1});
      EXPECT_TRUE(baby >= 1 && baby <= 3) << baby;
      EXPECT_EQ(overlay->pictureName(), "z_0" + std::to_string(baby) + ".png");
      EXPECT_EQ(room_->sprites.overlaySprites.size(), 1u) << "the hand is gone";
      EXPECT_TRUE(room_->girlPopup->isOpen());
    } else {
      // Level 3 completes the girl. The flash starts now, and what the reveal stores is already on
      // disk before the display is built some four seconds later.
      EXPECT_TRUE(room_->timers.revealFlag) << "her voice pauses from the flash on";
      EXPECT_TRUE(TopScroll::whitelayercolor.lock()->isVisible());
      EXPECT_EQ(onDiskInt(K::directSNS), 1);
      EXPECT_TRUE(onDiskBool(K::unlockgirls, {c.type}));
      EXPECT_TRUE(onDiskBool(K::tutorial5));
      h_->seconds(4.1);
      EXPECT_FALSE(TopScroll::whitelayercolor.lock()->isVisible());
      EXPECT_TRUE(h_->byPicture("shine.png"));
      EXPECT_TRUE(h_->byPicture("text_levelup.png"));
      EXPECT_TRUE(h_->byPicture("share2.png")) << "tutorial6 is done: the share button";
      EXPECT_TRUE(h_->byPicture(RoomLayer::girlPrefix(c.type) + "_base.png"));
      EXPECT_EQ(TopScroll::displayspritearray.size(), 5u) << "shine, body, eyes, mouth, text";
      EXPECT_EQ(TopScroll::displaybuttonarray.size(), 2u);
      ASSERT_TRUE(room_->overlayOf(1));
      EXPECT_EQ(room_->overlayOf(1)->pictureName(), RoomLayer::girlPrefix(c.type) + "_base.png");
      EXPECT_EQ(room_->sprites.eyeSprites.size(), 1u);
      EXPECT_EQ(room_->sprites.mouthSprites.size(), 1u);
      // Back: the display goes and the room takes touches again.
      ASSERT_TRUE(h_->tapPicture("back_264_normal.png"));
      EXPECT_TRUE(TopScroll::displayspritearray.empty());
      EXPECT_FALSE(room_->timers.revealFlag);
      EXPECT_FALSE(room_->cover.dialogOpen);
    }
    h_.reset();
  }
}

TEST_F(RoomLevelUpTest, WithoutTheItemOnlyTheMessageShows) {
  prepareCan(2, 25, 0);
  launch();
  select();
  // Taken after the popup has opened, so that anything stored by opening it is not mistaken for a
  // change made by the refused use. Comparing whole dumps also covers the use count and the baby's
  // clock.
  const auto before = jbtest::dumpOnDisk(dir_.path());
  useItem();
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "cancel.mp3");
  EXPECT_TRUE(room_->cover.dialogOpen);
  EXPECT_TRUE(TopScroll::blacklayer.lock()->isVisible());
  h_->seconds(0.5);
  EXPECT_TRUE(h_->byText("没有道具。\n去商店里买吧！"));
  EXPECT_EQ(jbtest::dumpOnDisk(dir_.path()), before) << "nothing else changes";
  ASSERT_TRUE(h_->tapPicture("ok.png"));
  // Touches are given back as soon as OK is tapped, while the message and the black layer are
  // checked after the 0.4 seconds they may take to go.
  EXPECT_FALSE(room_->cover.dialogOpen);
  h_->seconds(0.4);
  EXPECT_FALSE(h_->byText("没有道具。\n去商店里买吧！"));
  EXPECT_FALSE(TopScroll::blacklayer.lock()->isVisible());
}

TEST_F(RoomLevelUpTest, TheVideoRewardGrowsHerWithoutAnItem) {
  prepareCan(3, 25, 0);
  launch();
  select();
  useItem();  // no cosmetics: the message
  h_->seconds(0.5);
  ASSERT_TRUE(h_->tapPicture("ok.png"));
  h_->seconds(0.4);
  // The call names no can. Slot 1, selected above and the only one prepared, is the one that must
  // grow.
  RoomLayer::upGradeReward();
  EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), 4) << "a free level-up needs no uses";
  EXPECT_EQ(onDiskInt(K::amountItem, {3}), 0) << "and takes nothing from the stock";
  h_->seconds(1.6 + 4.1);
  EXPECT_TRUE(h_->byPicture("shine.png"));
  EXPECT_EQ(onDiskInt(K::directSNS), 1);
}

TEST_F(RoomLevelUpTest, GrownTypesOpenTowns) {
  struct Case {
    const char* what;
    int townsLevel;
    std::vector<int> counted;  // types already counted towards the towns
    int expectedTowns;
    bool newTown;
    bool countedNow;           // "townunlockgirlstype1" after she grows
  };
  // Type 1 grows in each row, so the total is the counted types plus type 1 unless it is already
  // among them. Town 2 opens at three types: {2, 3} and 1 make three, {2} and 1 just two. Town 3
  // opens at five: {1, 2, 3, 4} stays at four, while {2, 3, 4, 5} and 1 make five.
  const Case cases[] = {
      {"third new type opens town 2", 1, {2, 3}, 2, true, true},
      {"second type is not enough", 1, {2}, 1, false, true},
      {"a repeat type counts once", 2, {1, 2, 3, 4}, 2, false, true},
      {"fifth type opens town 3", 2, {2, 3, 4, 5}, 3, true, true},
      {"all towns open: nothing counted", 8, {2, 3}, 8, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prepareCan(3, 1, 9, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::townsLevel), c.townsLevel);
      for (int t : c.counted) s.setBool(K::key(K::townunlockgirlstype, t), true);
      s.setInt(K::key(K::directSNS), 2);
    });
    launch();
    select();
    useItem();  // type 1 needs one cosmetics
    ASSERT_EQ(onDiskInt(K::putCanLevel, {1}), 4);
    // A second store opened on the same directory reads what was written, not what the running
    // game holds. The default of -1 shows up a key that is missing.
    jb::KeyValueStore reader(dir_.path());
    EXPECT_EQ(reader.getInt(K::key(K::townsLevel), -1), c.expectedTowns);
    EXPECT_EQ(room_->photo->newTownFlag, c.newTown);
    EXPECT_EQ(reader.getBool(K::key(K::townunlockgirlstype, 1), false), c.countedNow);
    EXPECT_TRUE(reader.getBool(K::key(K::unlockgirls, 1), false));
    h_->seconds(1.6);
    EXPECT_EQ(onDiskInt(K::directSNS), 3) << "every reveal counts towards the share prompt";
    h_.reset();
  }
}

// ---------------------------------------------------------------------------------------------
// Kills: an action reaches the disk whole or not at all.

class KilledRoomAction : public RoomTouchFixture {
 protected:
  // Plays `action` on the prepared room in a child, killed at once after the action's
  // `killAfter`-th commit (0: right after the action returns). True when it was killed.
  bool playInChild(int killAfter, const std::function<void(KilledRoomAction&)>& action) {
    // The fork comes before the launch, so the room and its store live in the child alone and a
    // kill leaves the test process running. The save directory is shared through the disk, which
    // is where the parent looks afterwards.
    pid_t pid = fork();
    if (pid == 0) {
      launch();
      if (!room_) _exit(2);
      int commits = 0;
      // Set after the launch, so that the commits made while the room opens are not counted and
      // commit 1 is the action's first. The count is 1 at the first call, so a `killAfter` of 0
      // does not match here and is handled after the action.
      jarbloom::store().setCommitObserver([&] {
        if (++commits == killAfter) raise(SIGKILL);
      });
      action(*this);
      if (killAfter == 0) raise(SIGKILL);
      // Ends the child without exit handlers or destructors, so it neither goes on with the test
      // run nor stores anything more. Status 0 tells the parent that the action made fewer commits
      // than `killAfter`.
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Either a signal or status 0 is accepted. The 2 given when no room came up fails here.
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    return WIFSIGNALED(status);
  }
};

TEST_F(KilledRoomAction, APlacementIsWholeOrAbsent) {
  auto prepareRoom = [this] {
    prepare({{1, 4, 3, 700, 500}}, {}, [](jb::KeyValueStore& s) {
      s.setBool(K::key(K::putcanimmydeswich), true);
      s.setInt(K::key(K::amountCan, 6), 4);
    });
    // This is a static and not part of the save. It is set in the parent, and the child gets it
    // with the copy of memory made by the fork.
    RoomLayer::putcanimmydetype = 6;
  };
  auto place = [](KilledRoomAction& t) {
    auto can = t.room_->canTouch.placingCans.front();
    t.down(can->getPosition());
    const jb::Vec2 aim = t.zoneCentre(t.plainZone());
    t.show((can->getPosition() + aim) * 0.5f);
    // Moving the view shifts the can on the screen while the finger is down, so the finger's place
    // is worked out again before the carry goes on from it.
    t.finger_ = t.screenOf(can->getPosition());
    t.carryTo(aim);
    t.up();
  };
  // Each round kills one commit later, until the action ends without being killed. An action with
  // a single commit would be killed at 0 and at 1, end by itself at 2, and stop the loop there.
  for (int killAfter = 0; killAfter < 6; ++killAfter) {
    SCOPED_TRACE("killed after commit " + std::to_string(killAfter));
    prepareRoom();
    const bool killed = playInChild(killAfter, place);
    jb::KeyValueStore s(dir_.path());
    // `emptyCan` is true for a slot that holds a can. Slot 1 is taken by the prepared can, so the
    // new one goes to slot 2, and the other keys must agree with this one.
    const bool placed = s.getBool(K::key(K::emptyCan, 2), false);
    if (killAfter == 0) {
      EXPECT_TRUE(killed);
      EXPECT_TRUE(placed) << "a kill right after the put-down loses nothing";
    }
    EXPECT_EQ(s.getInt(K::key(K::amountCan, 6), -1), placed ? 3 : 4);
    EXPECT_EQ(s.getInt(K::key(K::putCanNow), -1), placed ? 2 : 1);
    EXPECT_EQ(s.getInt(K::key(K::amountPutCan), -1), placed ? 2 : 1);
    EXPECT_EQ(s.getInt(K::key(K::putcantype, 2), 1), placed ? 6 : 1);
    EXPECT_EQ(s.getBool(K::key(K::openSpriteAlive, 2), false), placed);
    if (!killed) break;
  }
}

TEST_F(KilledRoomAction, APutDownAndALevelUpAreWholeOrAbsent) {
  auto prepareRoom = [this] {
    prepare({{1, 3, 1, 700, 500}}, {}, [](jb::KeyValueStore& s) {
      s.setInt(K::key(K::amountItem, 3), 5);
      s.setFloat(K::key(K::busutimer, 1), 40);
    });
  };
  // The girl is carried to a zone, then her can gets the cosmetics that grow her.
  auto play = [](KilledRoomAction& t) {
    auto main = t.mainOf(1);
    const jb::Vec2 aim = t.zoneCentre(t.plainZone());
    // The can is moved near its goal in memory alone, which keeps the carry short. The disk still
    // holds 700 and 500 until the put-down is stored.
    main->setPosition(aim + jb::Vec2(150, -150));
    t.show((main->getPosition() + aim) * 0.5f);
    t.pickUp(main->getPosition());
    t.carryTo(aim);
    t.up();
    t.tapAt(main->getPosition());
    for (auto& b : t.room_->girlPopup->buttons)
      if (b->getTag() == 1) {
        t.h_->tap(jb::Runner::centreOf(*b));
        break;
      }
  };
  for (int killAfter = 1; killAfter < 12; ++killAfter) {
    SCOPED_TRACE("killed after commit " + std::to_string(killAfter));
    prepareRoom();
    const bool killed = playInChild(killAfter, play);
    jb::KeyValueStore s(dir_.path());
    const float x = s.getFloat(K::key(K::canPositionX, 1), 0), y = s.getFloat(K::key(K::canPositionY, 1), 0);
    // Both coordinates are still the old ones, or neither is. If just one had been written, the
    // two sides would differ.
    EXPECT_EQ(x == 700, y == 500) << "the position is saved whole";
    const int level = s.getInt(K::key(K::putCanLevel, 1), 1);
    // Type 1 needs one use at level 3, so level 4, a stock of 4 and a clock at 0 belong together,
    // as do level 3, 5 and 40.
    const bool grown = level == 4;
    EXPECT_TRUE(level == 3 || grown) << level;
    EXPECT_EQ(s.getInt(K::key(K::amountItem, 3), -1), grown ? 4 : 5);
    EXPECT_EQ(s.getFloat(K::key(K::busutimer, 1), -1), grown ? 0.0f : 40.0f);
    EXPECT_EQ(s.getBool(K::key(K::tutorial5), false), true);
    EXPECT_EQ(s.getBool(K::key(K::unlockgirls, 1), false), grown);
    EXPECT_EQ(s.getBool(K::key(K::townunlockgirlstype, 1), false), grown);
    if (grown) {
      EXPECT_NE(x, 700) << "the put-down came first";
    }
    if (!killed) break;
  }
}

}  // namespace
