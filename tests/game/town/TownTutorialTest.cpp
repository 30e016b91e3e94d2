// The town tutorial, played as a new player plays it: from a save that has just seen the story,
// out through the room's town button, the two explanations, the women to catch, the congratulation
// and the finger on the room button, and back to the room; and a player who quits half-way.
#include <gtest/gtest.h>

#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/room/RoomLayer.h"
#include "game/room/dialogs/RoomTutorial.h"
#include "tests/game/town/TownTestSupport.h"

namespace {

using towntest::K::key;
namespace K = jarbloom::keys;

constexpr const char* kFirstText = "街上有许多美丽的女性，请她们将美貌分一点给我们吧！";
constexpr const char* kSecondText = "点击街上走着的女性，获得美丽女性的基因吧。";
constexpr const char* kLastText = "收集到了美女的基因。立刻开始制作星瓶头吧！";

class TownTutorialTest : public towntest::TownFixture {
 protected:
  // A save in which only the story was seen.
  void prepareAfterTheStory() {
    jbtest::prepareSave(app_, options(), [](jb::KeyValueStore& s) { s.setBool(K::key(K::endstory), true); });
  }
  // Out to the town as the player goes: the room's welcome, then its pointer at the town button,
  // the one button that takes touches then.
  void goToTownFromTheRoom() {
    seconds(1);
    ASSERT_TRUE(h_->byPicture("img_welcome.png")) << "the room's tutorial welcomes a new player";
    ASSERT_TRUE(h_->tapPicture("next.png"));
    seconds(0.5);
    auto room = RoomLayer::roomlayernode.lock();
    ASSERT_TRUE(room);
    ASSERT_EQ(room->menus.homeMenuButtons.size(), 4u);
    for (const auto& button : room->menus.homeMenuButtons)
      EXPECT_EQ(button->isTouchEnabled(), button == room->menus.homeMenuButtons[3]);
    ASSERT_TRUE(h_->tapPicture("homemenu3.png"));
    seconds(1.5);
    town_ = towntest::settled<TownLayer>();
    ASSERT_TRUE(town_) << "the room's town button opens the town";
  }
  std::shared_ptr<jb::Button> nextButton() {
    return town_->dialogs.nextButtons.empty() ? nullptr : town_->dialogs.nextButtons.front();
  }
  void tapNext(int expectedTag) {
    auto next = nextButton();
    ASSERT_TRUE(next);
    ASSERT_TRUE(next->isVisible());
    EXPECT_EQ(next->getTag(), expectedTag);
    runner().tap(next->getPosition());
  }
  bool anyCaught() {
    for (const auto& w : walkers())
      if (!TownWalkers::isWalkingFreely(w->getName())) return true;
    return false;
  }
  // Tries to catch every woman walking, each where she stands.
  void touchEveryWalker() {
    for (int round = 0; round < 40; ++round) {
      std::shared_ptr<jb::Sprite> free;
      for (const auto& w : walkers())
        if (TownWalkers::isWalkingFreely(w->getName())) free = w;
      if (!free) return;
      for (const auto& w : walkers())
        if (TownWalkers::isWalkingFreely(w->getName())) holdStill(*w);
      runner().tap(free->getPosition());
      frames(1);
    }
  }
  // Nothing the player touches during the explanations does anything.
  void expectLocked() {
    touchEveryWalker();
    EXPECT_FALSE(anyCaught()) << "no woman is caught before the second next button";
    for (int tag : {0, 1, 2}) runner().tap(footerPoint(tag));
    runner().tap(town_->sprayButton->getPosition());
    runner().tap(town_->perfumeButton->getPosition());
    seconds(1);
    EXPECT_EQ(towntest::settled<TownLayer>(), town_);
    EXPECT_EQ(town_->sprayTaps, 0);
    EXPECT_FALSE(town_->popupOpen);
    EXPECT_EQ(onDisk(key(K::tutorial2)), "<absent>");
  }
};

TEST_F(TownTutorialTest, ANewPlayerLearnsTheTownAndIsLedBackToTheRoom) {
  prepareAfterTheStory();
  launch();
  goToTownFromTheRoom();
  EXPECT_FALSE(town_->townTutorialDone);
  EXPECT_TRUE(town_->tutorialDim->isVisible());
  // The tutorial's six, inside the area, none of them saved; the first visit's five wait for the
  // visit after the tutorial.
  ASSERT_EQ(walkers().size(), 6u);
  EXPECT_EQ(onDisk(key(K::townFirstLunch, 1)), "<absent>");
  for (const auto& w : walkers()) EXPECT_EQ(onDisk(key(K::girlsalive, w->getTag(), 1)), "<absent>");

  seconds(0.6);
  EXPECT_TRUE(h_->byPicture("popupbg_227-127.png"));
  EXPECT_TRUE(h_->byText(kFirstText));
  EXPECT_TRUE(nextButton()->isTouchEnabled());
  expectLocked();

  tapNext(0);
  EXPECT_TRUE(h_->byText(kSecondText));
  EXPECT_FALSE(h_->byText(kFirstText));
  expectLocked();

  tapNext(1);
  EXPECT_FALSE(h_->byText(kSecondText));
  EXPECT_TRUE(town_->tutorialNoTap) << "until the popup has shrunk away";
  seconds(0.4);
  EXPECT_FALSE(town_->tutorialNoTap);
  EXPECT_TRUE(town_->tutorialNoLeave);
  EXPECT_FALSE(town_->tutorialDim->isVisible());
  EXPECT_FALSE(h_->byPicture("popupbg_227-127.png"));

  // Catching: each caught woman runs off.
  touchEveryWalker();
  EXPECT_TRUE(anyCaught());
  // The closing popup waits for the last of them to have left the screen, not just to be caught.
  seconds(0.5);
  EXPECT_FALSE(walkers().empty());
  EXPECT_FALSE(h_->byText(kLastText));
  runner().tap(footerPoint(2));
  seconds(4);
  ASSERT_EQ(towntest::settled<TownLayer>(), town_) << "the footer is still locked";
  ASSERT_TRUE(walkers().empty());
  EXPECT_TRUE(town_->tutorialDim->isVisible());
  EXPECT_TRUE(h_->byText(kLastText));
  EXPECT_EQ(town_->dialogs.tutorialPictures.size(), 1u);
  EXPECT_EQ(onDisk(key(K::tutorial2)), "<absent>");
  // Nobody new walks in while the tutorial runs.
  seconds(10);
  EXPECT_TRUE(walkers().empty());

  tapNext(2);
  EXPECT_FALSE(town_->tutorialNoLeave);
  auto finger = h_->byPicture("tutorialfinger.png");
  ASSERT_TRUE(finger);
  EXPECT_FLOAT_EQ(finger->getRotation(), 120.0f);
  // The tap itself took a frame or two of the finger's first move.
  const jb::Vec2 start{town_->visibleSize.width - 130, 150};
  EXPECT_NEAR(finger->getPositionX(), start.x, 2.0f);
  EXPECT_NEAR(finger->getPositionY(), start.y, 2.0f);
  auto shade = h_->byPicture("tutorialback2.png");
  ASSERT_TRUE(shade);
  EXPECT_EQ(shade->getOpacity(), 120);
  seconds(0.75);
  EXPECT_NEAR(finger->getPositionX(), start.x - 20, 2.0f) << "the finger beckons";
  EXPECT_NEAR(finger->getPositionY(), start.y + 20, 2.0f);
  seconds(0.75);
  EXPECT_NEAR(finger->getPositionX(), start.x, 2.0f);
  // The popup's closing takes its own pieces, not the finger.
  EXPECT_TRUE(h_->byPicture("tutorialfinger.png"));
  EXPECT_FALSE(h_->byText(kLastText));
  EXPECT_TRUE(town_->dialogs.tutorialPictures.empty());

  // The room button: the tutorial is over for good.
  runner().tap(footerPoint(2));
  seconds(1.5);
  ASSERT_TRUE(towntest::settled<TopScroll>());
  EXPECT_EQ(onDisk(key(K::tutorial2)), "bool true");
  EXPECT_FALSE(TownLayer::townswich);
  // The room's own tutorial goes on with the start of raising, which leads to the workshop: the
  // town button waits until that is done.
  seconds(1);
  auto room = RoomLayer::roomlayernode.lock();
  ASSERT_TRUE(room);
  EXPECT_EQ(room->roomTutorial->step, 3);
  EXPECT_FALSE(room->menus.homeMenuButtons[3]->isTouchEnabled() && !room->cover.dialogOpen);

  // A later visit.
  TownLayer::stage = 1;
  jb::Director::shared().replaceScene(TownLayer::createScene());
  seconds(1.5);
  town_ = towntest::settled<TownLayer>();
  ASSERT_TRUE(town_);
  EXPECT_TRUE(town_->townTutorialDone);
  EXPECT_FALSE(town_->tutorialNoTap);
  EXPECT_FALSE(town_->tutorialNoLeave);
  EXPECT_FALSE(town_->tutorialDim->isVisible());
  EXPECT_TRUE(town_->dialogs.nextButtons.empty());
  EXPECT_FALSE(h_->byPicture("tutorialfinger.png"));
  // The town is filled once after the tutorial.
  EXPECT_EQ(int(walkers().size()), town_->girlsCapacity);
  EXPECT_EQ(onDisk(key(K::townendtutoreal)), "bool true");
  EXPECT_EQ(onDisk(key(K::townFirstLunch, 1)), "bool true");
}

TEST_F(TownTutorialTest, AnyFooterButtonLeavesOnceThePlayerIsPointedHome) {
  for (int tag : {0, 1}) {
    SCOPED_TRACE(tag);
    h_.reset();
    prepare({}, /*townTutorial=*/false);
    launch();
    ASSERT_TRUE(openTown(1));
    // The popup grows open; its button takes touches only then.
    ASSERT_TRUE(nextButton());
    EXPECT_FALSE(nextButton()->isVisible());
    EXPECT_FALSE(nextButton()->isTouchEnabled());
    EXPECT_FALSE(h_->byText(kFirstText));
    seconds(0.6);
    EXPECT_TRUE(nextButton()->isTouchEnabled());
    tapNext(0);
    tapNext(1);
    seconds(0.4);
    touchEveryWalker();
    seconds(4);
    ASSERT_TRUE(walkers().empty());
    seconds(0.6);
    tapNext(2);
    runner().tap(footerPoint(tag));
    seconds(1.5);
    EXPECT_TRUE(towntest::settled<TopScroll>()) << "back to the room, not to the gene list or the areas";
    EXPECT_EQ(onDisk(key(K::tutorial2)), "bool true");
  }
}

TEST_F(TownTutorialTest, APlayerWhoQuitsHalfWayStartsTheTutorialAgainOnTheNextVisit) {
  prepareAfterTheStory();
  launch();
  goToTownFromTheRoom();
  seconds(0.6);
  tapNext(0);
  tapNext(1);
  seconds(0.4);
  touchEveryWalker();
  seconds(0.5);
  ASSERT_TRUE(anyCaught());
  // Killed here: the genes taken are kept, the tutorial is not.
  const int genesTaken = [&] {
    int total = 0;
    for (int g = 1; g <= 10; ++g) total += store().getInt(key(K::amountGene, g), 0);
    return total;
  }();
  EXPECT_GT(genesTaken, 0);
  h_.reset();

  launch();
  goToTownFromTheRoom();
  EXPECT_FALSE(town_->townTutorialDone);
  EXPECT_TRUE(town_->tutorialNoTap);
  EXPECT_TRUE(town_->tutorialNoLeave);
  EXPECT_TRUE(town_->tutorialDim->isVisible());
  // The tutorial's six come every time.
  EXPECT_EQ(walkers().size(), 6u);
  seconds(0.6);
  EXPECT_TRUE(h_->byText(kFirstText));
  int genes = 0;
  for (int g = 1; g <= 10; ++g) genes += store().getInt(key(K::amountGene, g), 0);
  EXPECT_EQ(genes, genesTaken);
  EXPECT_EQ(onDisk(key(K::tutorial2)), "<absent>");
}

}  // namespace
