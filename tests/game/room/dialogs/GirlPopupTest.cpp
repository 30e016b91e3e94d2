// The girl popup on the real game: what it shows for each look of a slot and the price it asks,
// sales of every kind of girl with the keys after, preservative, the restore of an old woman by
// the desktop host's video (watched, closed early, and across a trip to the background), and the
// video level-up offer with its "never again for this type" rule.
#include <gtest/gtest.h>

#include <climits>

#include "desktop/DesktopHost.h"
#include "engine/audio/Audio.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "game/data/SaveTransaction.h"
#include "engine/ui/Button.h"
#include "game/data/GetCSVdata.h"
#include "game/host/MovieReward.h"
#include "game/host/RewardMailbox.h"
#include "tests/game/room/RoomTouchSupport.h"
#include "tests/support/StoreDump.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/RestoreDialog.h"
#include "game/room/dialogs/VideoLevelUpOffer.h"

namespace {

using namespace roomtouch;

// A host whose video is ready or not, writing down the videos asked for.
class VideoHost : public RecordingHost {
 public:
  // Answers for every placement alike, from a flag that a test may change between cases.
  bool finishLoadVideo(int) override { return ready; }
  // Nothing plays and no reward follows. A test that wants the reward sends it itself through
  // MovieReward::sendreward, which lets it choose the moment.
  void showVideo(int placement) override { videos.push_back(placement); }
  bool ready = true;
  std::vector<int> videos;
};

class GirlPopupTest : public RoomTouchFixture {
 protected:
  // The mailbox and the background flag are static and outlive a single test, so they are reset
  // before a game starts. The video host goes in after the base SetUp, so that it is the host in
  // place when a test launches.
  void SetUp() override {
    RoomTouchFixture::SetUp();
    jarbloom::RewardMailbox::clear();
    RoomLayer::roomDontBackGround = false;
    video_ = std::make_shared<VideoHost>();
    jarbloom::HostBridge::install(video_);
  }
  void TearDown() override {
    RoomTouchFixture::TearDown();
    jarbloom::RewardMailbox::clear();
  }

  void prepareOne(Slot slot, const std::function<void(jb::KeyValueStore&)>& extra = {}) {
    // Every item kind starts with 6 in stock and the money at 1000, figures the later checks count
    // from. `extra` runs last and can replace them.
    prepare({slot}, {}, [&](jb::KeyValueStore& s) {
      for (int kind = 1; kind <= 4; ++kind) s.setInt(K::key(K::amountItem, kind), 6);
      s.setInt(K::key(K::AmountMoney), 1000);
      if (extra) extra(s);
    });
  }
  // Leaves the popup of the given slot open. Each tap also counts as a selection and is saved, so
  // tests that compare the whole store take their dump after this call.
  void select(int slot = 1) {
    auto main = mainOf(slot);
    ASSERT_TRUE(main);
    show(main->getPosition());
    tapAt(main->getPosition());
    // A tap while another popup is open only closes that one.
    if (!room_->girlPopup->isOpen()) tapAt(main->getPosition());
    ASSERT_TRUE(room_->girlPopup->isOpen());
  }
  // Tags in the popup: 1 is the item button, 2 the sale, 3 the close button and 100 the video. The
  // result is null when the popup was built without that button.
  std::shared_ptr<jb::Node> button(int tag) { return GirlPopup::byTag(room_->girlPopup->buttons, tag); }
  // Taps a piece of the popup, scrolled into view first (a popup over a tall girl reaches above
  // the room's view at some zooms).
  void press(const std::shared_ptr<jb::Node>& node) {
    ASSERT_TRUE(node);
    // Pieces hung on the room move with it and can be scrolled into view. For a piece with another
    // parent the room is left where it is.
    if (node->getParent() == room_.get()) show(node->getPosition());
    h_->tap(jb::Runner::centreOf(*node));
  }
  std::string labelText(const std::vector<std::shared_ptr<jb::Node>>& group, int tag) {
    auto label = std::dynamic_pointer_cast<jb::Label>(GirlPopup::byTag(group, tag));
    // A missing label gives a text that no check expects, so the test fails with a readable
    // message and does not crash.
    return label ? label->getString() : "<none>";
  }
  float beauty() {
    // The gauge runs from 0 to 100, so -1 cannot be taken for a real reading when there is no
    // gauge.
    if (room_->girlPopup->beautyBars.empty()) return -1;
    auto fill = std::dynamic_pointer_cast<jb::ProgressTimer>(room_->girlPopup->beautyBars.front());
    return fill ? fill->getPercentage() : -1;
  }
  // Goes through both steps of a sale: button 2 asks for confirmation, and there tag 1 is yes and
  // tag 2 is no.
  void sell() {
    press(button(2));
    ASSERT_TRUE(room_->girlPopup->isConfirming());
    press(GirlPopup::byTag(room_->girlPopup->confirmButtons, 1));
  }

  std::shared_ptr<VideoHost> video_;
};

// Reads the same table column the tests expect the game to charge from, so a changed price in the
// table does not break them.
int priceOf(int type) { return GetCSVdata::salesPlice(type, "SALEPLICE"); }

// ---------------------------------------------------------------------------------------------
// What the popup shows

TEST_F(GirlPopupTest, EachLookOfASlotGetsItsOwnPopupAndPrice) {
  struct Case {
    const char* what;
    Slot slot;
    bool videoReady;
    const char* background;
    const char* item;  // the item button's name, "" for none
    bool growthBar, beautyGauge, video;
    bool priced;  // asks SALEPLICE of type 5; else 0
  };
  const Case cases[] = {
      {"unopened can", {1, 1, 5}, false, "popupbg_option.png", "canopener", true, false, false, 0},
      {"opened can", {1, 2, 5}, false, "popupbg_option.png", "handcream", true, false, false, 0},
      {"baby", {1, 3, 5}, false, "popupbg_option.png", "pancake", true, false, false, 0},
      {"girl", {1, 4, 5}, false, "popupbg_option.png", "preservative", false, true, false, true},
      {"plain-looking girl", {1, 4, 34}, true, "popupbg_option_1block.png", "", false, true, false, 0},
      {"old woman, video ready", {1, 5, 41}, true, "popupbg_option.png", "", false, false, true, 0},
      {"old woman, no video", {1, 5, 41}, false, "popupbg_option_1block.png", "", false, false, false, 0},
  };
  // Two zooms, because the popup is scaled by formulas that depend on the room's scale. At 0.5 the
  // background scale is 1.5 and the stock label 1.0; at 0.9 they are 1.1 and 0.6.
  for (const float zoom : {0.5f, 0.9f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at zoom " + std::to_string(zoom));
      video_->ready = c.videoReady;
      prepareOne(c.slot, [&](jb::KeyValueStore& s) {
        // The same leftovers are seeded for every look, so a bar or gauge shown for the wrong
        // level would have data to draw and would be noticed.
        s.setInt(K::key(K::pastBijoNumber, 1), 5);
        s.setFloat(K::key(K::babatimer, 1), 300);
        s.setInt(K::key(K::itemusing, 1), 1);
        s.setFloat(K::key(K::myScale), zoom);
      });
      launch();
      select();
      auto& popup = *room_->girlPopup;
      auto background = GirlPopup::byTag(popup.sprites, 0);
      ASSERT_TRUE(background);
      EXPECT_EQ(background->pictureName(), c.background);
      const float s = room_->getScale();
      EXPECT_FLOAT_EQ(background->getScaleX(), 2 - s) << "the popup is sized against the zoom";
      auto item = button(1);
      // A popup without an item button gives an empty name here, which matches the empty string in
      // the table.
      EXPECT_EQ(item ? item->getName() : std::string(), c.item);
      if (item) {  // the stock of her item
        EXPECT_EQ(labelText(popup.labels, 2), "6");
        EXPECT_FLOAT_EQ(GirlPopup::byTag(popup.labels, 2)->getScaleX(), 1.5f - s);
      }
      EXPECT_TRUE(button(2)) << "the sale button";
      EXPECT_EQ(labelText(popup.labels, 1), "卖掉罐头");
      EXPECT_TRUE(button(3)) << "the close button";
      EXPECT_EQ(bool(button(100)), c.video);
      if (c.video) {
        EXPECT_EQ(labelText(popup.labels, 100), "看动画变年轻");
      }
      EXPECT_EQ(!popup.bars.empty(), c.growthBar);
      if (c.growthBar) {
        auto fill = std::dynamic_pointer_cast<jb::ProgressTimer>(popup.bars.front());
        // The column is picked by level: a level 2 can reads NEEDLEVELUPITEM2. One item has been
        // used, so with four needed the bar would stand at 25.
        const int needed = GetCSVdata::needlevelupitemcout(5, "NEEDLEVELUPITEM" + std::to_string(c.slot.level));
        EXPECT_NEAR(fill->getPercentage(), 100.0f / float(needed), 0.01f);
      }
      EXPECT_EQ(!popup.beautySprites.empty(), c.beautyGauge);
      if (c.beautyGauge) {
        // The gauge falls as her clock runs. At 300 s on the clock, a BABATIMER of 1200 would
        // leave it at 75. The tolerance covers the time that passes after the launch.
        EXPECT_NEAR(beauty(), 100 - 300.0f / float(room_->progress.BABATIMER) * 100, 0.5f);
      }

      press(button(2));
      ASSERT_TRUE(popup.isConfirming());
      EXPECT_TRUE(room_->cover.dialogOpen);
      EXPECT_FALSE(background->isVisible()) << "the popup hides behind the confirmation";
      // Every look except the normal girl is sold for 0, and the confirmation has to say so before
      // the player agrees.
      EXPECT_EQ(labelText(popup.confirmLabels, 1), std::to_string(c.priced ? priceOf(5) : 0) + "円");
      EXPECT_EQ(labelText(popup.confirmLabels, 0), "真的要卖掉罐头吗？");
      // No: back to the popup, nothing sold.
      press(GirlPopup::byTag(popup.confirmButtons, 2));
      EXPECT_FALSE(popup.isConfirming());
      EXPECT_TRUE(popup.isOpen());
      EXPECT_TRUE(background->isVisible());
      EXPECT_FALSE(room_->cover.dialogOpen);
      EXPECT_TRUE(onDiskBool(K::emptyCan, {1}));
      h_.reset();
    }
  }
}

TEST_F(GirlPopupTest, BeforeTheTutorialsEndTheItemIsTheOnlyWayOut) {
  // The last two tutorial flags are off. The item is in stock, so the step the tutorial waits for
  // can still be done.
  prepare({{1, 1, 5}}, {true, true, true, false, false},
          [](jb::KeyValueStore& s) { s.setInt(K::key(K::amountItem, 1), 3); });
  launch();
  select();
  EXPECT_TRUE(button(1));
  EXPECT_FALSE(button(2)) << "no sale";
  EXPECT_FALSE(button(3)) << "no close";
}

// ---------------------------------------------------------------------------------------------
// Sales

TEST_F(GirlPopupTest, ASalePaysHerPriceAndEmptiesTheSlot) {
  struct Case {
    const char* what;
    Slot slot;
    bool halved;  // "bijohalf1": restored from an old woman
    bool pays;    // SALEPLICE of type 3 (halved when restored); else nothing
  };
  const Case cases[] = {
      {"girl", {1, 4, 3}, false, true},
      {"restored girl", {1, 4, 3}, true, true},
      {"plain-looking girl", {1, 4, 35}, false, false},
      {"old woman", {1, 5, 42}, false, false},
      {"can", {1, 2, 3}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The can in slot 2 is a witness: a sale that cleared the wrong slot, or all of them, would
    // show there and in the two counts.
    prepare({c.slot, {2, 1, 6, 900, 500}}, {}, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::AmountMoney), 1000);
      s.setBool(K::key(K::bijohalf, 1), c.halved);
      // These values are all different from zero, so the checks for zero after the sale prove that
      // it cleared them. Left behind, they would pass to the next can in this slot.
      s.setInt(K::key(K::pastBijoNumber, 1), 3);
      s.setFloat(K::key(K::babatimer, 1), 200);
      s.setFloat(K::key(K::busutimer, 1), 30);
      s.setInt(K::key(K::itemusing, 1), 1);
    });
    launch();
    // Integer division, so half of an odd price is rounded down: 301 would pay 150.
    const int paid = !c.pays ? 0 : c.halved ? priceOf(3) / 2 : priceOf(3);
    select();
    sell();
    EXPECT_EQ(RoomLayer::amountMoney, 1000 + paid);
    EXPECT_EQ(onDiskInt(K::AmountMoney), 1000 + paid);
    EXPECT_FALSE(onDiskBool(K::emptyCan, {1}));
    EXPECT_FALSE(onDiskBool(K::bijohalf, {1}));
    EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), 1);
    EXPECT_EQ(onDiskFloat(K::babatimer, {1}), 0.0f);
    EXPECT_EQ(onDiskFloat(K::busutimer, {1}), 0.0f);
    EXPECT_EQ(onDiskInt(K::itemusing, {1}), 0);
    EXPECT_EQ(onDiskInt(K::amountPutCan), 1);
    EXPECT_EQ(onDiskInt(K::putCanNow), 1);
    EXPECT_TRUE(onDiskBool(K::emptyCan, {2})) << "the other slot is untouched";
    EXPECT_FALSE(room_->girlPopup->isOpen());
    EXPECT_FALSE(room_->cover.dialogOpen);
    // Looks while the coin is in the air. The next wait, 0.8 s after the sale in all, is past its
    // flight and the removal of her sprites.
    h_->seconds(0.3);
    // The coin depends on her level and not on the money: a plain-looking girl pays nothing and
    // still gets one.
    EXPECT_EQ(!room_->girlPopup->coinParticles.empty(), c.slot.level == 4) << "a girl's coin flies";
    h_->seconds(0.5);
    EXPECT_FALSE(mainOf(1)) << "her sprites are gone";
    EXPECT_TRUE(room_->partsOf(1).empty());
    EXPECT_TRUE(mainOf(2));
    EXPECT_TRUE(room_->girlPopup->coinParticles.empty());
    // The live array is checked as well as the disk, since the running room works from it until
    // the next launch.
    EXPECT_EQ(RoomLayer::putCanLevel[1], 1);
    // The counter shows the new money.
    std::string shown;
    // The digits are stored from the units up, so they are read backwards to give the number as
    // the player sees it.
    for (auto it = room_->counters.moneyDigits.rbegin(); it != room_->counters.moneyDigits.rend(); ++it) shown += (*it)->getString();
    EXPECT_EQ(shown, std::to_string(1000 + paid));
    h_.reset();
  }
}

// Counts an edited save left at the top of an int stop there: the sale pays up to the top, and the
// tap counter still brings its interstitial (past the top it used to wrap negative and never did).
TEST_F(GirlPopupTest, CountsAtTheirTopStayThereWhenAGirlIsTappedAndSold) {
  struct Case {
    const char* what;
    int money, taps;
    bool capped;  // the money ends at its top, else it grows by her price
    int interstitials;
  };
  // At INT_MAX - 10 any price above 10 would pass the top. Adding beyond it is signed overflow,
  // which C++ leaves undefined, so the sum has to be capped before it is stored.
  const Case cases[] = {
      {"money a little below its top", INT_MAX - 10, 0, true, 0},
      {"money at its top", INT_MAX, 0, true, 0},
      {"the tap counter at its top", 1000, INT_MAX, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepareOne({1, 4, 3}, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::AmountMoney), c.money);
      s.setInt(K::key(K::bijointer), c.taps);
    });
    launch();
    // The same host serves all the cases, and a launch may show an advert of its own. Clearing the
    // count here leaves the selection alone to be measured.
    video_->interstitials = 0;
    select();
    EXPECT_EQ(video_->interstitials, c.interstitials);
    EXPECT_GE(onDiskInt(K::bijointer), 0) << "never wrapped below zero";
    sell();
    const int moneyAfter = c.capped ? INT_MAX : c.money + priceOf(3);
    EXPECT_EQ(onDiskInt(K::AmountMoney), moneyAfter);
    EXPECT_EQ(RoomLayer::amountMoney, moneyAfter);
    h_.reset();
  }
}

TEST_F(GirlPopupTest, ASoldRiderLeavesTheTurtleFree) {
  // Starts with both halves of a ride: her slot's key and the turtle's own. The sale must clear
  // the two together.
  prepare({{1, 4, 3}}, {}, [](jb::KeyValueStore& s) {
    s.setBool(K::key(K::putTurtle, 1), true);
    s.setBool(K::key(K::turtleSwich), true);
  });
  launch();
  select();
  sell();
  EXPECT_FALSE(onDiskBool(K::putTurtle, {1})) << "a new can in this slot would ride the turtle";
  EXPECT_FALSE(onDiskBool(K::turtleSwich)) << "the turtle would stay taken for good";
}

TEST_F(GirlPopupTest, ASaleIsOneCommit) {
  prepare({{1, 4, 3}}, {});
  launch();
  select();
  press(button(2));
  int commits = 0;
  // Watches from after the confirmation has opened, so that just the yes is counted. With more
  // than one commit, a crash in between could save the money while the girl is still in her slot.
  jarbloom::store().setCommitObserver([&] { ++commits; });
  press(GirlPopup::byTag(room_->girlPopup->confirmButtons, 1));
  // The observer holds a reference to the local counter, so it is removed before the test ends.
  jarbloom::store().setCommitObserver({});
  EXPECT_EQ(commits, 1);
  EXPECT_FALSE(onDiskBool(K::emptyCan, {1}));
}

// ---------------------------------------------------------------------------------------------
// Preservative

TEST_F(GirlPopupTest, PreservativePushesHerClockBack) {
  struct Case {
    const char* what;
    int held;
    float timer;
    bool used;
  };
  // The limit is 60 s on her clock. 59 is refused and 61 accepted, close on both sides, with room
  // for the moment that passes between launch and press.
  const Case cases[] = {
      {"none held", 0, 400, false},
      {"young enough already", 3, 59, false},
      {"just above the limit", 3, 61, true},
      {"aged", 3, 400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare({{1, 4, 3}}, {}, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::amountItem, 4), c.held);
      s.setFloat(K::key(K::babatimer, 1), c.timer);
    });
    launch();
    select();
    ASSERT_EQ(button(1)->getName(), "preservative");
    // Her clock has been running since the launch, so the expected value starts from the live
    // reading and not from the seeded one.
    const float before = RoomLayer::babatimer[1];
    // Taken after select, which saves the tap counter. A dump made earlier would differ even when
    // the item is refused.
    const auto disk = jbtest::dumpOnDisk(dir_.path());
    press(button(1));
    const int third = room_->progress.BABATIMER / 3;
    if (!c.used) {
      EXPECT_EQ(jb::Audio::shared().lastEffect(), "cancel.mp3");
      EXPECT_EQ(jbtest::dumpOnDisk(dir_.path()), disk) << "nothing is used or saved";
      EXPECT_TRUE(room_->timers.sparkles.empty());
    } else {
      // One use takes a third of BABATIMER off, but not below zero. With a third of 300, a clock
      // of 400 would go to 100 and one of 61 to 0.
      const float expected = std::max(0.0f, before - float(third));
      EXPECT_NEAR(onDiskFloat(K::babatimer, {1}), expected, 0.05f);
      EXPECT_NEAR(RoomLayer::babatimer[1], expected, 0.05f);
      EXPECT_EQ(onDiskInt(K::amountItem, {4}), c.held - 1);
      EXPECT_EQ(labelText(room_->girlPopup->labels, 2), std::to_string(c.held - 1));
      EXPECT_NEAR(beauty(), 100 - expected / float(room_->progress.BABATIMER) * 100, 0.5f);
      EXPECT_EQ(room_->timers.sparkles.size(), 50u);
    }
    h_.reset();
  }
}

TEST_F(GirlPopupTest, ASecondPreservativeIsRefusedOnlyAtSixtySecondsOrLess) {
  prepare({{1, 4, 3}}, {}, [](jb::KeyValueStore& s) { s.setInt(K::key(K::amountItem, 4), 5); });
  launch();
  const int third = room_->progress.BABATIMER / 3;
  ASSERT_GT(third, 60);
  // One use leaves 100: the second is still taken and leaves nothing.
  RoomLayer::babatimer[1] = float(third + 100);
  select();
  press(button(1));
  EXPECT_NEAR(RoomLayer::babatimer[1], 100, 0.5f);
  // 100 is still above the limit of 60, so a second item is accepted. Two uses bring the stock
  // from 5 to 3.
  press(button(1));
  EXPECT_NEAR(RoomLayer::babatimer[1], 0, 0.05f);
  EXPECT_EQ(onDiskInt(K::amountItem, {4}), 3);
  // Her clock is at zero now, so this use is refused and the stock stays at 3.
  press(button(1));
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "cancel.mp3");
  EXPECT_EQ(onDiskInt(K::amountItem, {4}), 3);
}

// ---------------------------------------------------------------------------------------------
// Restoring an old woman by the desktop host's video

class RestoreTest : public GirlPopupTest {
 protected:
  // Leaves each test with the restore dialog open over the popup of the old woman in slot 1, who
  // was type 7 before. The girl in slot 2 shows whether a reward touches anyone else. When an
  // assertion here fails, gtest skips the test body.
  void SetUp() override {
    GirlPopupTest::SetUp();
    prepare({{1, 5, 42, 700, 500}, {2, 4, 6, 900, 500}}, {}, [](jb::KeyValueStore& s) {
      s.setInt(K::key(K::pastBijoNumber, 1), 7);
      s.setFloat(K::key(K::babatimer, 1), 1200);
      s.setFloat(K::key(K::babatimer, 2), 100);
    });
    launch();
    // After the launch: the launch advert is the desktop host's too.
    desktop_ = jb::installDesktopHost();
    select();
    press(button(100));
    ASSERT_TRUE(room_->restore->isOpen());
    h_->seconds(0.5);
    ASSERT_TRUE(h_->byText("※美女的价值会降低。"));
    EXPECT_TRUE(room_->girlPopup->isOpen()) << "the popup stays underneath";
    // The buttons under the dialog have to be off, or a tap meant for the dialog could start a
    // sale or a second video.
    for (auto& b : room_->girlPopup->buttons)
      EXPECT_FALSE(std::static_pointer_cast<jb::Button>(b)->isTouchEnabled());
  }
  void TearDown() override {
    jarbloom::HostBridge::install(nullptr);
    GirlPopupTest::TearDown();
  }
  // Starts the video and leaves it running. The pending video number must say kRestore, because
  // that is how the reward later finds the right taker.
  void watch() {
    ASSERT_TRUE(h_->tapPicture("yes.png"));
    ASSERT_TRUE(desktop_->isVideoPlaying());
    EXPECT_EQ(MovieReward::videoNumber(false, 0), MovieReward::kRestore);
  }
  void closeVideo() {
    auto close = desktop_->card()->findDescendantByName(jb::DesktopHost::kCloseButton);
    ASSERT_TRUE(close);
    h_->tap(jb::Runner::centreOf(*close));
  }
  // Call it right after the video has paid out, while room_ still holds the room that asked. It
  // checks the save first and the rebuilt room second.
  void expectRestored() {
    // She comes back with half her time already gone, rounded down when BABATIMER is odd.
    const int half = room_->progress.BABATIMER / 2;
    EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), 4);
    EXPECT_EQ(onDiskInt(K::putcantype, {1}), 7);
    EXPECT_EQ(onDiskFloat(K::babatimer, {1}), float(half));
    EXPECT_TRUE(onDiskBool(K::bijohalf, {1}));
    // The reward must have reached someone: a dropped one would mean the room was no longer
    // listening when it came.
    EXPECT_EQ(jarbloom::RewardMailbox::droppedCount(), 0);
    // The white fade, then a new main screen that adds no time away to her clock.
    h_->seconds(2.2);
    auto rebuilt = RoomLayer::roomlayernode.lock();
    ASSERT_TRUE(rebuilt);
    // room_ keeps the old room alive, so its address cannot be used again and the comparison is
    // sound.
    EXPECT_NE(rebuilt, room_);
    EXPECT_EQ(RoomLayer::putCanLevel[1], 4);
    EXPECT_EQ(onDiskFloat(K::babatimer, {1}), float(half)) << "the build added no time away";
    // The mark that holds back the time away must be off again after this one build, otherwise
    // later launches would not age her.
    EXPECT_FALSE(RoomLayer::noBababaTimerPlus);
    EXPECT_TRUE(rebuilt->overlayOf(1));
    EXPECT_EQ(rebuilt->overlayOf(1)->pictureName(), RoomLayer::girlPrefix(7) + "_base.png");
    EXPECT_EQ(onDiskInt(K::putCanLevel, {2}), 4) << "the other girl is untouched";
  }
  std::shared_ptr<jb::DesktopHost> desktop_;
};

TEST_F(RestoreTest, AWatchedVideoGivesHerBackAtHalfHerValue) {
  watch();
  EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), 5) << "nothing before the video ends";
  // Longer than the video runs, so it ends by itself and pays.
  h_->seconds(5.5);
  EXPECT_FALSE(desktop_->isVideoPlaying());
  expectRestored();
  // Sold later, she pays half her price.
  room_ = RoomLayer::roomlayernode.lock();
  const int money = RoomLayer::amountMoney;
  select();
  sell();
  EXPECT_EQ(RoomLayer::amountMoney, money + priceOf(7) / 2);
  EXPECT_FALSE(onDiskBool(K::bijohalf, {1}));
}

TEST_F(RestoreTest, AVideoClosedEarlyGivesNothingAndTheConfirmationStays) {
  const auto before = jbtest::dumpOnDisk(dir_.path());
  watch();
  h_->seconds(2);
  closeVideo();
  // Two seconds watched and six more waited go past the full length of the video, so a reward that
  // ignored the early close would have arrived by now.
  h_->seconds(6);
  EXPECT_EQ(jbtest::dumpOnDisk(dir_.path()), before);
  EXPECT_TRUE(room_->restore->isOpen());
  EXPECT_EQ(RoomLayer::roomlayernode.lock(), room_);
  // "No" still closes it; the popup is usable again.
  ASSERT_TRUE(h_->tapPicture("no.png"));
  h_->seconds(0.4);
  EXPECT_FALSE(room_->restore->isOpen());
  EXPECT_TRUE(room_->girlPopup->isOpen());
  EXPECT_TRUE(std::static_pointer_cast<jb::Button>(button(2))->isTouchEnabled());
  EXPECT_FALSE(TopScroll::blacklayer.lock()->isVisible());
}

TEST_F(RestoreTest, TheRewardReachesTheRoomThatAskedAcrossABackgroundTrip) {
  watch();
  // The trip falls in the middle of the video. One second before and five after add up to more
  // than its length, so the reward comes after the return.
  h_->seconds(1);
  runner().background();
  runner().foreground();
  EXPECT_EQ(RoomLayer::roomlayernode.lock(), room_) << "the room waits for its reward";
  h_->seconds(5);
  EXPECT_FALSE(desktop_->isVideoPlaying());
  expectRestored();
  // With no video pending, coming back rebuilds the room as always.
  auto now = RoomLayer::roomlayernode.lock();
  runner().background();
  runner().foreground();
  h_->frames(2);
  // The counterpart of the check above: what held back the rebuild was the pending video, not a
  // general change in how the room returns.
  EXPECT_NE(RoomLayer::roomlayernode.lock(), now);
}

TEST_F(RestoreTest, ALateRewardForASlotThatHoldsNoOldWomanChangesNothing) {
  watch();
  closeVideo();
  ASSERT_TRUE(h_->tapPicture("no.png"));
  h_->seconds(0.4);
  // Sold meanwhile, and a new can in her slot: the reward must not make it a girl.
  RoomLayer::putCanLevel[1] = 1;
  const auto before = jbtest::dumpOnDisk(dir_.path());
  // The video was closed without paying, so the test sends the reward by hand to play one that
  // comes too late.
  MovieReward::sendreward(MovieReward::kRestore, true);
  // As long as expectRestored waits for the fade, so a new screen would have appeared by now.
  h_->seconds(2.2);
  EXPECT_EQ(jbtest::dumpOnDisk(dir_.path()), before);
  EXPECT_EQ(RoomLayer::roomlayernode.lock(), room_) << "no fade, no new screen";
  EXPECT_EQ(RoomLayer::putCanLevel[1], 1);
}

// ---------------------------------------------------------------------------------------------
// The video level-up offer

class VideoLevelUpTest : public GirlPopupTest {
 protected:
  // A can of `type` one hand cream from her baby.
  void prepareCan(int type, const std::vector<int>& declined) {
    prepareOne({1, 2, type}, [&](jb::KeyValueStore& s) {
      // Read while the seeding launch has the tables loaded.
      s.setInt(K::key(K::itemusing, 1), GetCSVdata::needlevelupitemcout(type, "NEEDLEVELUPITEM2") - 1);
      for (int t : declined) s.setBool(K::key(K::moviebijo, t), true);
    });
  }
  // Grows the baby; true when the offer then shows its buttons.
  bool growBaby() {
    select();
    press(button(1));
    // Time for the growth to play out and the offer to open.
    h_->seconds(1.6 + 0.5);
    EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), 3);
    // The offer is recognised by its decline button, so this also works before anything else of
    // the offer is examined.
    return h_->byPicture("continue_grow_normal.png") != nullptr;
  }
};

TEST_F(VideoLevelUpTest, TheOfferFollowsTheBabyUnlessDeclinedForHerType) {
  struct Case {
    const char* what;
    int type;
    std::vector<int> declined;
    bool ready;
    bool offered;
  };
  const Case cases[] = {
      {"offered", 7, {}, true, true},
      {"declined before for her type", 7, {7}, true, false},
      {"declined for another type only", 8, {7}, true, true},
      {"no video ready", 8, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    video_->ready = c.ready;
    // `declined` goes into the save before the launch, as if the player had refused on an earlier
    // day.
    prepareCan(c.type, c.declined);
    launch();
    EXPECT_EQ(growBaby(), c.offered);
    EXPECT_EQ(room_->cover.dialogOpen, c.offered);
    if (c.offered) {
      EXPECT_TRUE(h_->byText("还差一点就能完成美女！"));
      EXPECT_TRUE(h_->byPicture("bijo" + std::to_string(c.type) + "_sil.png"));
      ASSERT_TRUE(h_->tapPicture("continue_grow_normal.png"));
      EXPECT_TRUE(onDiskBool(K::moviebijo, {c.type})) << "never offered again for this type";
      h_->seconds(0.4);
      EXPECT_FALSE(room_->movieOffer->isOpen());
      EXPECT_FALSE(room_->cover.dialogOpen);
      EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), 3) << "she keeps growing the slow way";
      // Walks through all the types: the refusal must be saved for hers and leave the others as
      // the case seeded them.
      for (int other = 1; other <= RoomLayer::kGirlTypes; ++other) {
        if (other == c.type) continue;
        EXPECT_EQ(onDiskBool(K::moviebijo, {other}),
                  std::find(c.declined.begin(), c.declined.end(), other) != c.declined.end());
      }
    }
    // Declining, or getting no offer, must not start a video.
    EXPECT_TRUE(video_->videos.empty());
    h_.reset();
  }
}

// The baby's popup is built again under the offer: while the offer is open its item button must
// not take the tap that was meant for the offer (or finish her behind it, putting the reveal over
// the offer); once the offer is declined the popup works again. (Type 1 needs one cosmetics.)
TEST_F(VideoLevelUpTest, ThePopupUnderTheOfferWaitsUntilTheOfferCloses) {
  prepareCan(1, {});
  launch();
  ASSERT_TRUE(growBaby());
  ASSERT_TRUE(room_->girlPopup->isOpen());
  press(button(1));
  // Long enough for a finished girl's reveal to appear, so its absence means that the press did
  // nothing.
  h_->seconds(7);
  EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), 3) << "the cosmetics under the offer did nothing";
  EXPECT_EQ(onDiskInt(K::amountItem, {3}), 6);
  EXPECT_TRUE(room_->movieOffer->isOpen());
  EXPECT_FALSE(h_->byPicture("back_264_normal.png")) << "no reveal behind the offer";

  ASSERT_TRUE(h_->tapPicture("continue_grow_normal.png"));
  h_->seconds(0.4);
  ASSERT_FALSE(room_->movieOffer->isOpen());
  // The same press as before, now with the offer closed. It shows that the first one failed
  // because of the offer and not for want of stock or a wrong button.
  press(button(1));
  h_->seconds(7);
  EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), 4) << "the cosmetics finish her now";
  EXPECT_EQ(onDiskInt(K::amountItem, {3}), 5);
  EXPECT_TRUE(h_->byPicture("back_264_normal.png")) << "her reveal, alone";
}

TEST_F(VideoLevelUpTest, WatchingGrowsHerWhenTheRewardComes) {
  prepareCan(9, {});
  launch();
  ASSERT_TRUE(growBaby());
  ASSERT_TRUE(h_->tapPicture("movielevelup_normal.png"));
  EXPECT_EQ(video_->videos, std::vector<int>{1});
  EXPECT_EQ(MovieReward::videoNumber(false, 0), MovieReward::kLevelUp);
  // Watching is not a refusal, so her type must stay open for later offers.
  EXPECT_FALSE(onDiskBool(K::moviebijo, {9}));
  h_->seconds(0.4);
  EXPECT_FALSE(room_->movieOffer->isOpen());
  EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), 3) << "nothing until the video has been watched";
  // The player taps another place meanwhile; the reward is still hers.
  MovieReward::sendreward(MovieReward::kLevelUp, true);
  EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), 4);
  // The stock of cosmetics stays at 6, where a normal step to level 4 takes one.
  EXPECT_EQ(onDiskInt(K::amountItem, {3}), 6) << "a free level-up";
}

TEST_F(VideoLevelUpTest, ALateRewardForANoLongerWaitingBabyChangesNothing) {
  prepare({{1, 2, 9, 700, 500}, {2, 1, 5, 900, 500}}, {}, [](jb::KeyValueStore& s) {
    s.setInt(K::key(K::itemusing, 1), GetCSVdata::needlevelupitemcout(9, "NEEDLEVELUPITEM2") - 1);
    s.setInt(K::key(K::amountItem, 2), 3);
  });
  launch();
  ASSERT_TRUE(growBaby());
  ASSERT_TRUE(h_->tapPicture("movielevelup_normal.png"));
  h_->seconds(0.4);
  // She is sold before the reward arrives; the can in slot 2 is selected now.
  RoomLayer::putCanLevel[1] = 1;
  RoomLayer::emptyCan[1] = false;
  // With slot 2 selected, a reward handed to the current selection would grow the wrong can. It
  // has to remember the slot that asked.
  select(2);
  // Taken after select, because that tap saves the selection counter.
  const auto before = jbtest::dumpOnDisk(dir_.path());
  MovieReward::sendreward(MovieReward::kLevelUp, true);
  EXPECT_EQ(jbtest::dumpOnDisk(dir_.path()), before) << "the can in slot 2 is not grown for free";
}

}  // namespace
