// Host services without a JVM: reward routing, the pending video kind, a host lacking methods, the
// analytics event with its crash-log line, rewards that arrive after their screen was left, and the
// desktop host played like a player (adverts, a video watched or closed early, posts, analytics).
// The JNI side on a real JVM is tests/game/host/jvm.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/data/SaveKeys.h"
#include "desktop/DesktopHost.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/system/MainThreadQueue.h"
#include "game/host/AdUtils.h"
#include "game/host/Analytics.h"
#include "game/host/HostBridge.h"
#include "game/host/HostCallbacks.h"
#include "game/host/MovieReward.h"
#include "game/host/Multi.h"
#include "game/host/RewardMailbox.h"
#include "game/host/ScreenRewards.h"
#include "game/room/RoomLayer.h"
#include "tests/support/Harness.h"
#include "game/town/TownLayer.h"

namespace keys = jarbloom::keys;

namespace {

namespace fs = std::filesystem;
using T = jarbloom::Reward::Type;

// Pays into stand-ins for the room and the town, each present or not, and writes rewards down.
class Recorder : public jarbloom::RewardReceiver {
 public:
  // A null pointer says the screen is not there. Both flags start true, so rewards for the room
  // and for the town find someone to pay unless a test says otherwise.
  std::shared_ptr<const void> present(jarbloom::Reward::Screen screen) const override {
    if (screen == jarbloom::Reward::Screen::Room) return roomShown ? room : nullptr;
    return townShown ? town : nullptr;
  }
  void receive(const jarbloom::Reward& reward) override { got.push_back(reward); }

  bool roomShown = true, townShown = true;
  // Two separate objects, so the room and the town have different addresses. Their numbers are
  // never read.
  std::shared_ptr<int> room = std::make_shared<int>(1), town = std::make_shared<int>(2);
  std::vector<jarbloom::Reward> got;
};

// The game's own idea of which screen runs, recording instead of paying (the reward bodies belong
// to the screens and are tested there).
class ScreenRecorder : public jarbloom::ScreenRewards {
 public:
  // Only the payment is replaced. Which screen counts as present is still decided by
  // ScreenRewards, and that decision is what the late-reward tests exercise.
  void receive(const jarbloom::Reward& reward) override { got.push_back(reward); }
  std::vector<jarbloom::Reward> got;
};

// A host that has only some of the methods, writing down what reaches it.
class PartialHost : public jarbloom::HostBridge {
 public:
  // Each override notes the call as one line of text, so a test can compare the whole list and
  // check the order as well as the arguments. What is not overridden falls to HostBridge's own
  // answer.
  void showVideo(int placement) override { calls.push_back("showVideo " + std::to_string(placement)); }
  void sendAnalyticsEvent(const std::string& c, const std::string& a, const std::string& l, int v) override {
    calls.push_back("event " + c + "|" + a + "|" + l + "|" + std::to_string(v));
  }
  void SendCrashlyticsLog(const std::string& line) override { calls.push_back("crash " + line); }
  std::vector<std::string> calls;
};

// The installed host, the mailbox and the pending kind are shared by the whole process, so this
// fixture puts them back after each test. Without that, a kind or a waiting reward left by one
// test would show up in the next.
class HostState : public ::testing::Test {
 protected:
  // The receiver is taken away before the mailbox is cleared, so nothing can be paid to a recorder
  // whose test is over.
  void TearDown() override {
    jarbloom::HostBridge::install(nullptr);
    jarbloom::RewardMailbox::setReceiver(nullptr);
    jarbloom::RewardMailbox::clear();
    MovieReward::videoNumber(true, 0);
    // Cleared once more after the kind is set, so that anything setting it may have put in the
    // mailbox does not outlast the test.
    jarbloom::RewardMailbox::clear();
  }
};

// ---------------------------------------------------------------------------------------------
// Routing and the pending kind

using MovieRewardDeathTest = HostState;

// The suite is the HostState fixture under a second name: GoogleTest runs suites whose names end
// in DeathTest before the others.
TEST_F(MovieRewardDeathTest, PendingKindIsZeroAtProgramStart) {
  // "threadsafe" runs the check in a freshly started copy of this program, so no earlier test in
  // this process can have set the kind.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child process reports through its exit code: 0 when both ways of reading give 0, otherwise
  // 1. _Exit ends it at once, without running static destructors.
  EXPECT_EXIT(std::_Exit(MovieReward::videoNumber(false, 0) == 0 && jarbloom::HostCallbacks::videoNumber() == 0 ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
}

// With true the number is stored and returned. With false the second argument is ignored: after 2
// is stored, asking with 9 still gives 2. The callback side reads the same stored value.
TEST_F(HostState, PendingKindIsStoredOnlyWhenSet) {
  EXPECT_EQ(MovieReward::videoNumber(true, 2), 2);
  EXPECT_EQ(MovieReward::videoNumber(false, 9), 2);
  EXPECT_EQ(jarbloom::HostCallbacks::videoNumber(), 2);
  MovieReward::videoNumber(true, 0);
  EXPECT_EQ(jarbloom::HostCallbacks::videoNumber(), 0);
}

// The kind picks the reward: 0 is Fever, 1 is LevelUp, and the other numbers tried here, -1, 2, 3
// and 5, give Restore. The flag is carried for kind 0 and for rewardBoufuzai, whereas kind 2 with
// false and kind -1 with true expect the same Restore.
TEST_F(HostState, RewardsAreRoutedByKind) {
  auto recorder = std::make_shared<Recorder>();
  jarbloom::RewardMailbox::setReceiver(recorder);
  struct Case {
    std::function<void()> report;
    jarbloom::Reward expected;
  };
  const Case cases[] = {
      {[] { jarbloom::HostCallbacks::reward(0, false); }, {T::Fever, false}},
      {[] { jarbloom::HostCallbacks::reward(0, true); }, {T::Fever, true}},
      {[] { jarbloom::HostCallbacks::reward(1, true); }, {T::LevelUp}},
      {[] { jarbloom::HostCallbacks::reward(2, false); }, {T::Restore}},
      {[] { jarbloom::HostCallbacks::reward(5, false); }, {T::Restore}},  // like kind 2
      {[] { jarbloom::HostCallbacks::reward(-1, true); }, {T::Restore}},
      {[] { MovieReward::sendreward(3, false); }, {T::Restore}},
      {[] { jarbloom::HostCallbacks::rewardMoney(); }, {T::ShareMoney}},
      {[] { jarbloom::HostCallbacks::rewardBoufuzai(true); }, {T::SharePreservative, true}},
      {[] { Multi::rewardBoufuzai(false); }, {T::SharePreservative, false}},
  };
  for (const Case& c : cases) {
    recorder->got.clear();
    c.report();
    // ASSERT rather than EXPECT: the next line reads the first element, which an empty list does
    // not have. Exactly one also rules out a report that pays twice.
    ASSERT_EQ(recorder->got.size(), 1u);
    EXPECT_EQ(recorder->got[0], c.expected) << int(c.expected.type);
  }
}

// ---------------------------------------------------------------------------------------------
// A host lacking methods, events and the crash-log line

TEST_F(HostState, WithoutAHostEveryCallIsSkippedAndNoVideoIsReady) {
  // These calls have no result to compare; getting past them without a crash is the check.
  // HostState leaves no host installed between tests.
  Multi::showADgene();
  Multi::showNazimaseAD(true);
  Multi::showInterAD();
  Multi::showVideo(1);
  Multi::tweet("x.jpg", "t", 1, true);
  Analytics::SendEvent("街画面", "看动画", "点击", 1);
  // A question still needs an answer when there is nobody to ask: false, for both placements.
  EXPECT_FALSE(Multi::finishLoadVideo(0));
  EXPECT_FALSE(Multi::finishLoadVideo(1));
}

// The calls PartialHost lacks are mixed with those it has, so one that is skipped must not keep a
// later one from arriving.
TEST_F(HostState, MissingHostMethodsAreSkippedAndTheRestStillArrive) {
  auto host = std::make_shared<PartialHost>();
  jarbloom::HostBridge::install(host);
  Multi::showNazimaseAD(false);
  Multi::showInterAD();
  Multi::tweet("x.jpg", "t", 0, true);
  Analytics::SendScreen("街画面");
  EXPECT_FALSE(Multi::finishLoadVideo(0));
  Multi::showVideo(0);
  Analytics::SendEvent("街画面", "看动画", "点击", 1);
  // Comparing the whole list shows that the skipped calls left nothing behind and that the event
  // reaches the host before its crash line.
  EXPECT_EQ(host->calls, (std::vector<std::string>{"showVideo 0", "event 街画面|看动画|点击|1",
                                                    "crash 街画面 _ 看动画 _ 点击"}));
}

// One SendEvent makes two calls on the host. The crash line joins category, action and label with
// \" _ \" and leaves out the value, so the 1 appears in the event only.
TEST_F(HostState, TheShopsSellEventAlsoLogsItsCrashLine) {
  auto host = std::make_shared<PartialHost>();
  jarbloom::HostBridge::install(host);
  Analytics::SendEvent("商店页面", "卖出键", "点击", 1);
  EXPECT_EQ(host->calls,
            (std::vector<std::string>{"event 商店页面|卖出键|点击|1", "crash 商店页面 _ 卖出键 _ 点击"}));
}

TEST_F(HostState, CrashLinesHoldAtMost255BytesAndNeverAHalfCharacter) {
  auto host = std::make_shared<PartialHost>();
  jarbloom::HostBridge::install(host);
  // With both separators these two take 100 + 3 + 100 + 3 = 206 bytes of the line, which leaves 49
  // of the 255 for the label.
  const std::string a(100, 'a'), b(100, 'b');
  struct Case {
    std::string category, action, label, line;
  };
  const Case cases[] = {
      // 100 + 3 + 100 + 3 + 49 = 255: fits exactly.
      {a, b, std::string(49, 'c'), a + " _ " + b + " _ " + std::string(49, 'c')},
      // One byte more is cut.
      {a, b, std::string(50, 'c'), a + " _ " + b + " _ " + std::string(49, 'c')},
      // The separator itself is cut.
      {std::string(254, 'x'), "y", "z", std::string(254, 'x') + " "},
      // "点" is three bytes: with 2 bytes left it is left out rather than split.
      {a, b, std::string(47, 'c') + "点击", a + " _ " + b + " _ " + std::string(47, 'c')},
      // With 3 bytes left it fits.
      {a, b, std::string(46, 'c') + "点击", a + " _ " + b + " _ " + std::string(46, 'c') + "点"},
  };
  for (const Case& c : cases) {
    host->calls.clear();
    Analytics::SendEvent(c.category, c.action, c.label, 1);
    ASSERT_EQ(host->calls.size(), 2u);
    // The event itself is passed whole; only the log line is bounded.
    EXPECT_EQ(host->calls[0], "event " + c.category + "|" + c.action + "|" + c.label + "|1");
    EXPECT_EQ(host->calls[1], "crash " + c.line);
    // The 6 is the length of \"crash \", which PartialHost puts in front. size() counts bytes, not
    // characters, which is the measure that matters for the Chinese labels.
    EXPECT_LE(host->calls[1].size() - 6, 255u);
  }
}

// ---------------------------------------------------------------------------------------------
// Rewards that arrive when their screen is gone

class LateRewards : public HostState {
 protected:
  // The scene app is made first because Headless holds on to it. One frame is run so that a room
  // is on screen before any test reports a reward.
  void SetUp() override {
    app_ = std::make_unique<jbtest::SceneApp>([this] { return roomScene(); });
    game_ = std::make_unique<jbtest::Headless>(*app_);
    ASSERT_TRUE(game_->started());
    game_->frames(1);
    recorder_ = std::make_shared<ScreenRecorder>();
    jarbloom::RewardMailbox::setReceiver(recorder_);
  }
  void TearDown() override {
    // The override hides the base version, so it is called by name. It runs while the engine is
    // still up, and the game goes down only once the receiver is gone.
    HostState::TearDown();
    game_.reset();
  }

  // Bare screens: the routing only needs them to be the running room or town.
  jb::ScenePtr roomScene() {
    auto scene = jb::Scene::create();
    auto room = std::make_shared<RoomLayer>();
    // roomlayernode does not own the room; the scene does, through addChild. When the scene is
    // replaced the room dies and the pointer expires, which the tests rely on.
    RoomLayer::roomlayernode = room;
    scene->addChild(room);
    return scene;
  }
  jb::ScenePtr townScene() {
    auto scene = jb::Scene::create();
    auto town = std::make_shared<TownLayer>();
    TownLayer::townselfnode = town;
    scene->addChild(town);
    return scene;
  }
  // When this returns, the new scene is running and rewards that were waiting for its screen have
  // been paid. Tests compare right after the call, so the frames must stay inside it.
  void show(jb::ScenePtr scene) {
    jb::Director::shared().replaceScene(std::move(scene));
    game_->frames(2);
  }

  // Members are destroyed in reverse order, so the app declared first outlives the game that uses
  // it.
  std::unique_ptr<jbtest::SceneApp> app_;
  std::unique_ptr<jbtest::Headless> game_;
  std::shared_ptr<ScreenRecorder> recorder_;
};

// A Fever belongs to the town. Thirty frames in the room neither pay it nor let it lapse; it is
// still the one reward waiting when the town comes.
TEST_F(LateRewards, AFeverThatArrivesInTheRoomWaitsForTheNextTown) {
  jarbloom::HostCallbacks::reward(0, false);
  game_->frames(30);
  EXPECT_TRUE(recorder_->got.empty());
  ASSERT_EQ(jarbloom::RewardMailbox::waiting().size(), 1u);
  show(townScene());
  EXPECT_EQ(recorder_->got, (std::vector<jarbloom::Reward>{{T::Fever, false}}));
  EXPECT_TRUE(jarbloom::RewardMailbox::waiting().empty());
}

TEST_F(LateRewards, PhotoRewardsThatArriveInTheTownArePaidInOrderInTheNextRoom) {
  show(townScene());
  // An expired pointer also shows that nobody, the mailbox included, keeps the old room alive.
  EXPECT_TRUE(RoomLayer::roomlayernode.expired()) << "the room that was left is gone";
  jarbloom::HostCallbacks::rewardMoney();
  jarbloom::HostCallbacks::rewardBoufuzai(true);
  jarbloom::HostCallbacks::reward(0, true);  // the town's own share is paid at once
  EXPECT_EQ(recorder_->got, (std::vector<jarbloom::Reward>{{T::Fever, true}}));
  show(roomScene());
  // The list is in order of payment, not of arrival. Fever was reported third but its town was
  // running, so it comes first; the two photo rewards follow in the order they were reported.
  EXPECT_EQ(recorder_->got,
            (std::vector<jarbloom::Reward>{{T::Fever, true}, {T::ShareMoney}, {T::SharePreservative, true}}));
  EXPECT_TRUE(jarbloom::RewardMailbox::waiting().empty());
}

// Setting the kind while the room runs ties the coming reward to that room. Ten frames later it is
// the same room, so the reward is paid inside the callback, with no frame in between.
TEST_F(LateRewards, ASlotRewardIsPaidIntoTheRoomThatAskedWhileItRuns) {
  MovieReward::videoNumber(true, 2);
  game_->frames(10);
  jarbloom::HostCallbacks::reward(2, false);
  EXPECT_EQ(recorder_->got, (std::vector<jarbloom::Reward>{{T::Restore}}));
  EXPECT_EQ(jarbloom::RewardMailbox::droppedCount(), 0);
}

// Unlike the photo rewards, which wait for the next room whichever it is, LevelUp and Restore are
// meant for the very room that asked. A new RoomLayer does not count as that one, so the reward is
// dropped and counted.
TEST_F(LateRewards, ASlotRewardWhoseRoomWasRebuiltIsDropped) {
  struct Case {
    int kind;
    jarbloom::Reward::Type type;
  };
  for (const Case c : {Case{2, T::Restore}, Case{1, T::LevelUp}, Case{5, T::Restore}}) {
    recorder_->got.clear();
    // Clearing also sets the dropped count back to zero, which is why each round expects 1 and not
    // a running total.
    jarbloom::RewardMailbox::clear();
    MovieReward::videoNumber(true, c.kind);
    // Back from the background the main screen is built anew: another room, without the slot.
    show(roomScene());
    jarbloom::HostCallbacks::reward(c.kind, false);
    // Five more frames give a reward that was wrongly kept the chance to be paid before the
    // checks.
    game_->frames(5);
    EXPECT_TRUE(recorder_->got.empty()) << c.kind;
    EXPECT_TRUE(jarbloom::RewardMailbox::waiting().empty()) << c.kind;
    EXPECT_EQ(jarbloom::RewardMailbox::droppedCount(), 1) << c.kind;
  }
}

// The kind is asked for in the first room and reported while the town runs. The second room must
// not receive it, even though a ShareMoney reported at the same moment would have been kept for
// it.
TEST_F(LateRewards, ASlotRewardArrivingInTheTownIsNotCarriedIntoTheNextRoom) {
  MovieReward::videoNumber(true, 1);
  show(townScene());
  jarbloom::HostCallbacks::reward(1, false);
  show(roomScene());
  game_->frames(5);
  EXPECT_TRUE(recorder_->got.empty());
  EXPECT_EQ(jarbloom::RewardMailbox::droppedCount(), 1);
}

TEST_F(LateRewards, AScreenThatIsBuiltButNotShownTakesNoReward) {
  // The local pointer keeps this layer alive, so roomlayernode is valid and the reward waits for
  // one reason only: the layer is not part of the running scene.
  auto unshown = std::make_shared<RoomLayer>();
  RoomLayer::roomlayernode = unshown;
  jarbloom::HostCallbacks::rewardMoney();
  EXPECT_TRUE(recorder_->got.empty());
  EXPECT_EQ(jarbloom::RewardMailbox::waiting().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The desktop host, played like a player

class DesktopHostTest : public HostState {
 protected:
  void SetUp() override {
    app_ = std::make_unique<jbtest::SceneApp>([this] {
      auto scene = jb::Scene::create();
      // The game below the host's cards: counts the touches that reach it.
      auto screen = jb::Layer::create();
      auto listener = jb::TouchListener::create();
      listener->setSwallowTouches(true);
      // Returning true claims the touch. A card that lets a touch through therefore shows up as a
      // count above zero.
      listener->onTouchBegan = [this](jb::Touch&) {
        ++gameTouches_;
        return true;
      };
      screen->addTouchListener(listener);
      scene->addChild(screen);
      return scene;
    });
    game_ = std::make_unique<jbtest::Headless>(*app_);
    ASSERT_TRUE(game_->started());
    game_->frames(1);
    // The tests call Multi and Analytics as the game does and keep this pointer only to look at
    // the host's cards and files.
    host_ = jb::installDesktopHost();
    recorder_ = std::make_shared<Recorder>();
    jarbloom::RewardMailbox::setReceiver(recorder_);
  }
  void TearDown() override {
    HostState::TearDown();
    game_.reset();
  }

  // Without a card or a button this gives a point off the screen, so a tap there hits nothing and
  // the test fails on its expectation instead of on a null pointer.
  jb::Vec2 closeButton() {
    auto card = host_->card();
    auto close = card ? card->findDescendantByName(jb::DesktopHost::kCloseButton) : nullptr;
    return close ? jb::Runner::centreOf(*close) : jb::Vec2{-100, -100};
  }
  std::string countdown() {
    auto card = host_->card();
    auto label = card ? card->findDescendantByName(jb::DesktopHost::kCountdown) : nullptr;
    return label ? label->displayedText() : "";
  }
  // A file that is missing reads as an empty string, so comparing with the expected bytes also
  // checks that the file exists.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::unique_ptr<jbtest::SceneApp> app_;
  std::unique_ptr<jbtest::Headless> game_;
  std::shared_ptr<jb::DesktopHost> host_;
  std::shared_ptr<Recorder> recorder_;
  int gameTouches_ = 0;
};

// The player's side of a video: ask, watch, get paid. The kind set beforehand decides the reward,
// while the placement goes to the host. Kind 0 gives Fever with false, which tells a video from a
// share, where the flag is true.
TEST_F(DesktopHostTest, AVideoWatchedToTheEndPaysItsKindBetweenFrames) {
  struct Case {
    int kind, placement;
    jarbloom::Reward expected;
  };
  for (const Case& c : {Case{2, 1, {T::Restore}}, Case{1, 1, {T::LevelUp}}, Case{0, 0, {T::Fever, false}}}) {
    SCOPED_TRACE(c.kind);
    recorder_->got.clear();
    EXPECT_TRUE(Multi::finishLoadVideo(c.placement));
    MovieReward::videoNumber(true, c.kind);
    Multi::showVideo(c.placement);
    EXPECT_TRUE(recorder_->got.empty()) << "never inside the call that asked";
    ASSERT_TRUE(host_->isVideoPlaying());
    EXPECT_EQ(host_->card()->getName(), jb::DesktopHost::kVideoCard);
    EXPECT_EQ(countdown(), "5");
    game_->seconds(4.5);
    // The label rounds up: after 4.5 of 5 seconds half a second is left, and it shows 1, not 0.
    EXPECT_EQ(countdown(), "1");
    EXPECT_TRUE(recorder_->got.empty());
    // Frame by frame to the end: the frame that ends the video only queues the reward; it is paid
    // at the start of the next frame, before anything else runs.
    int guard = 0;
    while (host_->isVideoPlaying() && guard++ < 120) game_->frames(1);
    // The loop gives up after 120 frames, so a video that never ends fails here instead of hanging
    // the run.
    ASSERT_FALSE(host_->isVideoPlaying());
    EXPECT_TRUE(recorder_->got.empty());
    // The reward has left the host but not yet reached the mailbox: it sits in the main thread's
    // queue, which the next frame empties.
    EXPECT_FALSE(jb::MainThreadQueue::empty());
    game_->frames(1);
    EXPECT_EQ(recorder_->got, (std::vector<jarbloom::Reward>{c.expected}));
    EXPECT_EQ(host_->card(), nullptr);
  }
}

TEST_F(DesktopHostTest, AVideoClosedEarlyPaysNothing) {
  MovieReward::videoNumber(true, 2);
  Multi::showVideo(1);
  game_->seconds(2);
  game_->tap(closeButton());
  EXPECT_FALSE(host_->isVideoPlaying());
  EXPECT_EQ(host_->card(), nullptr);
  // Two seconds were watched and ten more pass, well beyond the five the video lasts, so a
  // countdown still running behind the closed card would have paid by now.
  game_->seconds(10);
  EXPECT_TRUE(recorder_->got.empty());
  EXPECT_TRUE(jarbloom::RewardMailbox::waiting().empty());
  EXPECT_EQ(gameTouches_, 0) << "the close tap stayed on the card";
}

TEST_F(DesktopHostTest, AnInterstitialCoversTheGameUntilClosed) {
  Multi::showInterAD();
  game_->frames(1);
  ASSERT_NE(host_->card(), nullptr);
  EXPECT_EQ(host_->card()->getName(), jb::DesktopHost::kAdvertCard);
  game_->tap({160, 284});
  EXPECT_EQ(gameTouches_, 0);
  game_->tap(closeButton());
  EXPECT_EQ(host_->card(), nullptr);
  // The same point as before: the count goes from 0 to 1 only because the card is gone.
  game_->tap({160, 284});
  EXPECT_EQ(gameTouches_, 1);

  // The launch advert is the same kind of card.
  Multi::showADgene();
  ASSERT_NE(host_->card(), nullptr);
  game_->tap(closeButton());
  EXPECT_EQ(host_->card(), nullptr);
}

// True puts the banner at place 0 and false at place 1. The vertical axis points up: place 1
// starts at 0, the bottom edge, and place 0 lies above 400.
TEST_F(DesktopHostTest, TheBannerIsAStripAtItsPlaceThatTakesNoTouches) {
  Multi::showNazimaseAD(true);
  ASSERT_NE(host_->banner(), nullptr);
  const jb::Rect room = jb::DesktopHost::bannerRect(0);
  EXPECT_EQ(host_->banner()->getBoundingBox(), room);
  EXPECT_GT(room.minY(), 400) << "the room's banner is near the top, under the header";
  game_->tap({room.midX(), room.midY()});
  // Unlike a card, the banner lets the tap through to the game below it.
  EXPECT_EQ(gameTouches_, 1);

  // Asked for again without being hidden first: the banner must end up at the new place.
  Multi::showNazimaseAD(false);
  ASSERT_NE(host_->banner(), nullptr);
  EXPECT_EQ(host_->banner()->getBoundingBox(), jb::DesktopHost::bannerRect(1));
  EXPECT_EQ(jb::DesktopHost::bannerRect(1).minY(), 0);

  // It stays over a new scene.
  jb::Director::shared().replaceScene(jb::Scene::create());
  game_->frames(2);
  ASSERT_NE(host_->banner(), nullptr);
  EXPECT_NE(game_->byText("广告"), nullptr);

  Multi::destroyNazimaseAD();
  EXPECT_EQ(host_->banner(), nullptr);
  Multi::destroyNazimaseAD();  // hiding twice is harmless
  // After a director reset the host builds its overlay again.
  jb::Director::shared().reset();
  Multi::showNazimaseAD(true);
  EXPECT_NE(host_->banner(), nullptr);
}

// In this table kinds 0 and 1 pay only when the post was made with reward set, while kind 2 pays
// either way and carries true both times.
TEST_F(DesktopHostTest, APostWritesPictureAndTextAndPaysWhatTheShareCallsFor) {
  const fs::path picture = fs::path(game_->saveDir()) / "screenshot.jpg";
  std::ofstream(picture, std::ios::binary) << "JPEG bytes";
  // The text mixes Chinese, symbols and an ideographic space, so the byte-for-byte comparison
  // below would catch a change of encoding.
  const std::string text = "要和这个女孩子一起生活吗♡！?\u3000单身也能变现充的奇迹游戏♡ #星瓶";
  struct Case {
    int kind;
    bool reward;
    std::vector<jarbloom::Reward> pays;
  };
  const Case cases[] = {
      {1, true, {{T::ShareMoney}}},
      {1, false, {}},
      {2, true, {{T::SharePreservative, true}}},
      {2, false, {{T::SharePreservative, true}}},
      {0, true, {{T::Fever, true}}},
      {0, false, {}},
  };
  int post = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.reward ? " with reward" : " without"));
    recorder_->got.clear();
    Multi::line(picture.string(), text, c.kind, c.reward);
    EXPECT_TRUE(recorder_->got.empty()) << "never inside the call that asked";
    char stem[32];
    // The number rises with each post, whether it pays or not, so the six cases write post-0001 to
    // post-0006.
    std::snprintf(stem, sizeof stem, "post-%04d", ++post);
    // The files are there as soon as the call returns; only the payment waits for the next frame.
    EXPECT_EQ(read(host_->sharesDirectory() / (std::string(stem) + ".jpg")), "JPEG bytes");
    EXPECT_EQ(read(host_->sharesDirectory() / (std::string(stem) + ".txt")), text);
    game_->frames(1);
    EXPECT_EQ(recorder_->got, c.pays);
  }
  EXPECT_EQ(host_->sharesDirectory(), fs::path(game_->saveDir()) / "shares");
}

TEST_F(DesktopHostTest, APostWithoutItsPictureStillPaysAndOneThatCannotBeWrittenPaysNothing) {
  Multi::tweet((fs::path(game_->saveDir()) / "missing.jpg").string(), "text", 1, true);
  game_->frames(1);
  EXPECT_EQ(recorder_->got, (std::vector<jarbloom::Reward>{{T::ShareMoney}}));
  EXPECT_EQ(read(host_->sharesDirectory() / "post-0001.txt"), "text");
  EXPECT_FALSE(fs::exists(host_->sharesDirectory() / "post-0001.jpg"));

  // The shares folder cannot be made: the post failed.
  recorder_->got.clear();
  auto blocked = jb::DesktopHost::Settings{};
  blocked.sharesFolder = "blocked";
  // A plain file already has the folder's name, so the folder cannot be created.
  std::ofstream(fs::path(game_->saveDir()) / "blocked") << "a file, not a folder";
  auto host = jb::installDesktopHost(blocked);
  Multi::tweet("", "text", 1, true);
  // A post that succeeds is paid after one frame; the second leaves room for a late payment.
  game_->frames(2);
  EXPECT_TRUE(recorder_->got.empty());
}

TEST_F(DesktopHostTest, AnalyticsAreAppendedAsJsonLines) {
  Analytics::SendScreen("标题滚动画面");
  Analytics::SendEvent("商店页面", "卖出键", "点击", 1);
  std::ifstream in(host_->analyticsPath());
  std::vector<nlohmann::json> lines;
  // parse throws on a line that is not complete JSON, so this loop also checks that each record
  // sits on a line of its own.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Two calls give three lines, because the event writes its crash line as well.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["kind"], "screen");
  EXPECT_EQ(lines[0]["name"], "标题滚动画面");
  EXPECT_EQ(lines[1]["kind"], "event");
  EXPECT_EQ(lines[1]["category"], "商店页面");
  EXPECT_EQ(lines[1]["action"], "卖出键");
  EXPECT_EQ(lines[1]["label"], "点击");
  EXPECT_EQ(lines[1]["value"], 1);
  EXPECT_EQ(lines[2]["kind"], "crashlog");
  EXPECT_EQ(lines[2]["line"], "商店页面 _ 卖出键 _ 点击");
  EXPECT_NEAR(lines[0]["time"].get<double>(), jbtest::kTestEpoch, 5) << "stamped with the game's clock";
  EXPECT_EQ(host_->analyticsPath(), fs::path(game_->saveDir()) / "analytics.jsonl");
}

// Two launches share one save folder. The first has no story flag and must show no card; it then
// stores the flag, and the second must open with the advert. The same host serves both.
TEST(DesktopHostInTheGame, TheLaunchAdvertCoversTheMainScreenUntilThePlayerClosesIt) {
  jbtest::TempDir dir;
  jbtest::BootOptions options;
  options.saveDir = dir.str();
  GameApp app;
  auto host = jb::installDesktopHost();
  {
    // The first launch tells the story: no launch advert before it.
    jbtest::Headless first(app, options);
    ASSERT_TRUE(first.started());
    first.frames(2);
    EXPECT_EQ(host->card(), nullptr);
    first.store().setBool(keys::key(keys::endstory), true);
    // Written out before the block ends, because the second launch starts from what is in the save
    // folder.
    first.store().flush();
  }
  jbtest::Headless game(app, options);
  ASSERT_TRUE(game.started());
  game.frames(2);
  ASSERT_NE(host->card(), nullptr);
  EXPECT_EQ(host->card()->getName(), jb::DesktopHost::kAdvertCard);
  auto close = host->card()->findDescendantByName(jb::DesktopHost::kCloseButton);
  ASSERT_NE(close, nullptr);
  game.tap(jb::Runner::centreOf(*close));
  EXPECT_EQ(host->card(), nullptr);

  // The main screen's view reached the analytics file.
  std::ifstream in(host->analyticsPath());
  bool sawMainScreen = false;
  for (std::string line; std::getline(in, line);) {
    auto json = nlohmann::json::parse(line);
    // The file may hold other records too, so one match anywhere is enough and later lines cannot
    // undo it.
    sawMainScreen |= json["kind"] == "screen" && json["name"] == "标题滚动画面";
  }
  EXPECT_TRUE(sawMainScreen);
  // This test has no fixture to clean up after it, so it removes the host itself.
  jarbloom::HostBridge::install(nullptr);
}

}  // namespace
