// The room tutorial played on the real game from a save that has just finished the story: the
// welcome, out to the town, the start of raising, the workshop's free can, the can put on the
// marker, the items that grow it into the first girl, and the three pages of tips. At every step
// the player quits and launches again (the step comes back), and taps every button the step does
// not point at (nothing changes, on screen or on disk).
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/town/TownLayer.h"
#include "game/workshop/CreateCanOverview.h"
#include "tests/game/workshop/WorkshopSupport.h"
#include "tests/support/StoreDump.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/PhotoShare.h"
#include "game/room/dialogs/RoomTutorial.h"
#include "game/room/dialogs/TutorialPieces.h"

namespace {

using namespace roomtouch;
using workshoptest::WorkshopFixture;

constexpr int kNone = -1;

class RoomTutorialTest : public WorkshopFixture {
 protected:
  // A save just past the story: no tutorial step done, a few items to grow the first can with.
  void prepareNewPlayer(Tutorials t = {false, false, false, false, false}) {
    prepare({}, t, [](jb::KeyValueStore& s) {
      for (int kind = 1; kind <= 4; ++kind) s.setInt(K::key(K::amountItem, kind), 9);
    });
  }
  // Launches and waits for the step's popup to have opened.
  void start() {
    launch();
    ASSERT_TRUE(room_);
    h_->seconds(0.6);
  }
  // The player quits and launches again.
  void relaunch() {
    h_.reset();
    room_.reset();
    start();
  }

  bool blackShown() {
    auto black = TopScroll::blacklayer.lock();
    return black && black->isVisible();
  }
  bool panning() {
    auto scroll = TopScroll::pScrollView.lock();
    return scroll && scroll->isTouchEnabled();
  }
  std::string label(int tag) {
    for (auto& l : room_->tutorialPieces->labels)
      if (l->getTag() == tag)
        if (auto text = std::dynamic_pointer_cast<jb::Label>(l)) return text->getString();
    return "";
  }

  // Only the home menu button `allowed` (kNone: none) takes touches, the camera never does, and
  // the room stays still.
  void expectOnly(int allowed) {
    ASSERT_EQ(room_->menus.homeMenuButtons.size(), 4u);
    for (auto& button : room_->menus.homeMenuButtons)
      EXPECT_EQ(button->isTouchEnabled(), button->getTag() == allowed) << "home menu button " << button->getTag();
    EXPECT_FALSE(room_->photo->cameraButton->isTouchEnabled());
    EXPECT_FALSE(panning()) << "the room is still while the tutorial points";
  }
  // Taps every home menu button but `allowed`, and the camera: the room stays, nothing is saved.
  void tapOthersChangeNothing(int allowed) {
    const auto before = jbtest::dumpOnDisk(dir_.path());
    const auto scene = h_->scene();
    const jb::Vec2 view = room_->getPosition();
    std::vector<std::shared_ptr<jb::Node>> others;
    for (auto& button : room_->menus.homeMenuButtons)
      if (button->getTag() != allowed) others.push_back(button);
    others.push_back(room_->photo->cameraButton);
    for (auto& node : others) {
      h_->tap(jb::Runner::centreOf(*node));
      h_->seconds(0.6);
    }
    EXPECT_EQ(h_->scene(), scene) << "no button led out of the room";
    EXPECT_EQ(RoomLayer::roomlayernode.lock(), room_);
    EXPECT_FALSE(room_->menus.isCanListOpen());
    EXPECT_EQ(room_->getPosition(), view);
    EXPECT_EQ(jbtest::dumpOnDisk(dir_.path()), before);
  }

  // The welcome: the popup, its picture and texts over the dimmed room, no button of the room.
  void expectWelcome() {
    EXPECT_EQ(room_->roomTutorial->step, 2);
    EXPECT_TRUE(blackShown());
    EXPECT_TRUE(h_->byPicture("img_welcome.png"));
    EXPECT_TRUE(h_->byText("欢迎来到”星瓶。”"));
    EXPECT_TRUE(h_->byText("建造全是美女的房间吧。"));
    EXPECT_TRUE(h_->byPicture("next.png"));
    expectOnly(kNone);
  }
  void expectStartOfRaising() {
    EXPECT_EQ(room_->roomTutorial->step, 3);
    EXPECT_TRUE(blackShown());
    EXPECT_TRUE(h_->byPicture("popupbg_227-127.png"));
    EXPECT_TRUE(h_->byText("我们这就开始培育美女！"));
    EXPECT_FALSE(h_->byPicture("img_welcome.png"));
    expectOnly(kNone);
  }
  void expectItemStep() {
    EXPECT_EQ(room_->roomTutorial->step, 5);
    EXPECT_TRUE(TopScroll::tutorial5on);
    EXPECT_TRUE(h_->byPicture("tutorialback5.png"));
    EXPECT_TRUE(h_->byPicture("tutorialfinger.png"));
    EXPECT_EQ(label(2), "点击罐头！");
    expectOnly(kNone);
  }

  // From the pointer at the workshop button: the workshop in its tutorial mode makes the first
  // can for nothing and puts it on the table; the room built next has it waiting to be put.
  void makeTheFreeCan() {
    const auto beforeWorkshop = jbtest::dumpOnDisk(dir_.path());
    h_->tap(jb::Runner::centreOf(*room_->menus.homeMenuButtons[1]));
    h_->seconds(0.6);
    ws_ = running<CreateCanOverview>();
    ASSERT_TRUE(ws_) << "the workshop button leads to the workshop";
    ASSERT_TRUE(ws_->tutorialPointer && ws_->tutorialPointer->isVisible()) << "in its tutorial mode";
    tapCreate(1);
    stir(StirringState::kMovesPerShake * StirringState::kShakesPerCan);
    h_->seconds(4.2);
    const jb::Node* putButton = madePiece(MadeCan::kPut);
    ASSERT_TRUE(putButton);
    EXPECT_FALSE(madePiece(MadeCan::kStorage));
    tapNode(*putButton);
    h_->seconds(0.6);
    room_ = RoomLayer::roomlayernode.lock();
    ASSERT_TRUE(room_ && running<TopScroll>());
    const auto afterWorkshop = jbtest::dumpOnDisk(dir_.path());
    auto value = [](const jbtest::StoreDump& d, const char* key) { return d.count(key) ? d.at(key) : ""; };
    for (const char* key : {"AmountMoney", "amountCan1", "amountGene1"})
      EXPECT_EQ(value(afterWorkshop, key), value(beforeWorkshop, key)) << key << ": the tutorial's can is free";
    EXPECT_EQ(room_->roomTutorial->step, 4);
    ASSERT_EQ(room_->canTouch.placingCans.size(), 1u);
    ASSERT_TRUE(room_->tutorialPieces->tutorialPlace && room_->tutorialPieces->tutorialPlace->isVisible());
  }

  // Taps the slot's can and its item button until she is a girl; the reveal display then shows.
  void growIntoAGirl(int slot) {
    auto main = mainOf(slot);
    ASSERT_TRUE(main);
    show(main->getPosition());
    tapAt(main->getPosition());
    ASSERT_TRUE(room_->girlPopup->isOpen());
    EXPECT_EQ(label(2), "点击道具！");
    for (auto& b : room_->girlPopup->buttons) EXPECT_NE(b->getTag(), 2) << "no sale during the tutorial";
    bool sawSecondOverlay = false;
    for (int use = 0; use < 40 && RoomLayer::putCanLevel[size_t(slot)] < 4; ++use) {
      std::shared_ptr<jb::Node> item;
      for (auto& b : room_->girlPopup->buttons)
        if (b->getTag() == 1) item = b;
      ASSERT_TRUE(item) << "the popup has its item button at level " << RoomLayer::putCanLevel[size_t(slot)];
      h_->tap(jb::Runner::centreOf(*item));
      h_->seconds(1.6);
      if (RoomLayer::putCanLevel[size_t(slot)] == 2 && h_->byPicture("tutorialback6.png")) sawSecondOverlay = true;
    }
    EXPECT_TRUE(sawSecondOverlay) << "the opened can moves the finger on to the hand cream";
    ASSERT_EQ(onDiskInt(K::putCanLevel, {slot}), 4);
    h_->seconds(5);
    ASSERT_FALSE(TopScroll::displaybuttonarray.empty()) << "the reveal display";
  }
  void closeReveal() {
    std::shared_ptr<jb::Node> back;
    for (auto& b : TopScroll::displaybuttonarray)
      if (b->getTag() == 0) back = b;
    ASSERT_TRUE(back);
    h_->tap(jb::Runner::centreOf(*back));
    h_->seconds(0.6);
  }
  // The tips page shown: its title, and its next button carrying the page.
  void expectTips(int page, const char* title) {
    EXPECT_EQ(room_->roomTutorial->step, 6);
    EXPECT_TRUE(h_->byText(title)) << "page " << page;
    ASSERT_EQ(room_->tutorialPieces->buttons.size(), 1u);
    EXPECT_EQ(room_->tutorialPieces->buttons.front()->getTag(), page);
    EXPECT_TRUE(blackShown());
    EXPECT_TRUE(room_->cover.dialogOpen);
    expectOnly(kNone);
  }
  void tapTipsNext() {
    ASSERT_EQ(room_->tutorialPieces->buttons.size(), 1u);
    h_->tap(jb::Runner::centreOf(*room_->tutorialPieces->buttons.front()));
    h_->seconds(0.6);
  }
  void playTips() {
    expectTips(0, "维持美女的美貌吧。");
    EXPECT_TRUE(onDiskBool(K::tutorial5));
    EXPECT_TRUE(onDiskBool(K::tutorial6)) << "the tips are saved as seen when they open";
    tapTipsNext();
    expectTips(1, "攒钱吧！");
    EXPECT_TRUE(h_->byText("老太婆不能卖出，请注意。"));
    tapTipsNext();
    expectTips(2, "就这样培育美女吧！");
    EXPECT_FALSE(h_->byText("维持美女的美貌吧。")) << "one page at a time";
    tapTipsNext();
  }
  // The last tips page sends the player to sell her first girl: her face, her body and her can
  // each open her popup with its sale button, and its close button shuts it again.
  void expectHerPopupFromEachPart(int slot) {
    auto main = mainOf(slot);
    auto body = room_->overlayOf(slot);
    ASSERT_TRUE(main && body);
    std::shared_ptr<jb::Sprite> eyes;
    for (auto& e : room_->sprites.eyeSprites)
      if (e->getTag() == slot) eyes = e;
    ASSERT_TRUE(eyes);
    const struct {
      const char* part;
      jb::Vec2 screen;
    } taps[] = {
        {"face", jb::Runner::centreOf(*eyes)},
        {"body", screenOf({body->getPositionX(), body->getPositionY() + body->getContentSize().height / 3})},
        {"can", screenOf(main->getPosition())},
    };
    for (const auto& tap : taps) {
      h_->tap(tap.screen);
      h_->seconds(0.6);
      ASSERT_TRUE(room_->girlPopup->isOpen()) << "a tap on her " << tap.part << " opens her popup";
      std::shared_ptr<jb::Node> sale, close;
      for (auto& b : room_->girlPopup->buttons) {
        if (b->getTag() == 2) sale = b;
        if (b->getTag() == 3) close = b;
      }
      EXPECT_TRUE(sale && sale->isVisible()) << "her popup offers the sale (" << tap.part << ")";
      ASSERT_TRUE(close) << tap.part;
      h_->tap(jb::Runner::centreOf(*close));
      h_->seconds(0.6);
      EXPECT_FALSE(room_->girlPopup->isOpen()) << "closed again (" << tap.part << ")";
    }
  }
  // The tutorial is over: every button of the room works, the room pans, the dimming is gone.
  void expectTutorialOver() {
    EXPECT_EQ(room_->roomTutorial->step, 0);
    EXPECT_TRUE(room_->tutorialPieces->sprites.empty());
    EXPECT_TRUE(room_->tutorialPieces->labels.empty());
    EXPECT_FALSE(blackShown());
    EXPECT_FALSE(room_->cover.dialogOpen);
    for (auto& button : room_->menus.homeMenuButtons) EXPECT_TRUE(button->isTouchEnabled()) << button->getTag();
    EXPECT_TRUE(room_->photo->cameraButton->isTouchEnabled());
    EXPECT_TRUE(room_->cover.adFrame->isVisible());
    EXPECT_TRUE(panning());
    EXPECT_FALSE(TopScroll::tutorial5on);
    EXPECT_TRUE(room_->progress.tutorialDoneThrough(6));
  }
};

TEST_F(RoomTutorialTest, ANewPlayerIsLedFromTheWelcomeToTheTipsAndFindsEachStepAgainAfterQuitting) {
  prepareNewPlayer();

  // --- the welcome ------------------------------------------------------------------------------
  start();
  expectWelcome();
  tapOthersChangeNothing(kNone);
  relaunch();
  expectWelcome();
  ASSERT_TRUE(h_->tapPicture("next.png"));
  h_->frames(2);
  EXPECT_FALSE(blackShown());
  EXPECT_FALSE(h_->byPicture("img_welcome.png"));
  EXPECT_TRUE(h_->byPicture("tutorialback.png"));
  EXPECT_TRUE(h_->byPicture("tutorialfinger.png"));
  expectOnly(3);
  tapOthersChangeNothing(3);
  // Quitting before the town brings the welcome back: the town step is not done.
  relaunch();
  expectWelcome();
  ASSERT_TRUE(h_->tapPicture("next.png"));
  h_->frames(2);
  h_->tap(jb::Runner::centreOf(*room_->menus.homeMenuButtons[3]));
  h_->seconds(1);
  EXPECT_TRUE(running<TownLayer>()) << "the town button leads to the town";
  // The town tutorial saves its step there; here it is taken as done.
  h_->store().setBool(K::key(K::tutorial2), true);
  h_->store().flush();

  // --- the start of raising ---------------------------------------------------------------------
  relaunch();
  expectStartOfRaising();
  tapOthersChangeNothing(kNone);
  relaunch();
  expectStartOfRaising();
  ASSERT_TRUE(h_->tapPicture("next.png"));
  h_->frames(2);
  EXPECT_FALSE(blackShown());
  EXPECT_TRUE(h_->byPicture("tutorialback3.png"));
  EXPECT_TRUE(h_->byPicture("tutorialfinger.png"));
  expectOnly(1);
  tapOthersChangeNothing(1);

  // --- the workshop's free can ---------------------------------------------------------------
  makeTheFreeCan();

  // --- putting it on the marker -----------------------------------------------------------------
  EXPECT_TRUE(h_->byText("触摸罐头后不要松手，"));
  expectOnly(kNone);
  tapOthersChangeNothing(kNone);
  {
    auto can = room_->canTouch.placingCans.front();
    const jb::Vec2 aim = room_->tutorialPieces->tutorialPlace->getPosition();
    down(can->getPosition());
    show((can->getPosition() + aim) * 0.5f);
    finger_ = screenOf(can->getPosition());
    carryTo(aim);
    up();
  }
  EXPECT_TRUE(room_->canTouch.placingCans.empty());
  EXPECT_TRUE(onDiskBool(K::tutorial3));
  EXPECT_TRUE(onDiskBool(K::tutorial4));
  EXPECT_EQ(onDiskInt(K::putcantype, {1}), 1);
  EXPECT_EQ(room_->roomTutorial->step, 5);
  EXPECT_TRUE(h_->byText("使用道具")) << "the item step follows the drop";

  // --- the items --------------------------------------------------------------------------------
  relaunch();
  expectItemStep();
  EXPECT_TRUE(h_->byText("使用道具，"));
  EXPECT_FLOAT_EQ(room_->getScale(), 0.65f) << "the item step's fixed view";
  tapOthersChangeNothing(kNone);
  relaunch();
  expectItemStep();
  growIntoAGirl(1);
  EXPECT_TRUE(onDiskBool(K::tutorial5));
  EXPECT_FALSE(onDiskBool(K::tutorial6));
  EXPECT_TRUE(room_->tutorialPieces->labels.empty()) << "the item step's hints are gone";

  // --- the tips ---------------------------------------------------------------------------------
  closeReveal();
  playTips();
  h_->seconds(0.5);
  expectTutorialOver();
  expectHerPopupFromEachPart(1);
  relaunch();
  EXPECT_EQ(room_->roomTutorial->step, 0);
  EXPECT_FALSE(blackShown());
  EXPECT_FALSE(h_->byPicture("tutorialpopup.png")) << "the tips are shown once";
  for (auto& button : room_->menus.homeMenuButtons) EXPECT_TRUE(button->isTouchEnabled());
  EXPECT_TRUE(room_->photo->cameraButton->isTouchEnabled());
  EXPECT_TRUE(panning());
}

// The room is built again while the workshop's can waits to be put (the player went to the
// background and came back): no can waits in the new room, so the raising starts over rather
// than a put step with nothing to put.
TEST_F(RoomTutorialTest, ARoomBuiltAgainBeforeTheCanIsPutStartsTheRaisingOver) {
  Tutorials t{true, false, false, false, false};
  prepareNewPlayer(t);
  start();
  expectStartOfRaising();
  ASSERT_TRUE(h_->tapPicture("next.png"));
  h_->frames(2);
  makeTheFreeCan();
  runner().background();
  runner().foreground();
  h_->seconds(0.6);
  room_ = RoomLayer::roomlayernode.lock();
  ASSERT_TRUE(room_);
  EXPECT_TRUE(room_->canTouch.placingCans.empty());
  expectStartOfRaising();
  EXPECT_FALSE(onDiskBool(K::emptyCan, {1}));
  ASSERT_TRUE(h_->tapPicture("next.png"));
  h_->frames(2);
  makeTheFreeCan();
}

// The first girl was completed, but the player quit with her reveal still open: the next start
// opens the tips, or the tutorial would never end.
TEST_F(RoomTutorialTest, QuittingAtTheRevealBringsTheTipsAtTheNextStart) {
  Tutorials t;
  t.t6 = false;
  prepare({{1, 4, 1, 700, 500}}, t);
  start();
  playTips();
  h_->seconds(0.5);
  expectTutorialOver();
}

// A later girl's reveal, once the tips have been seen, never brings them back.
TEST_F(RoomTutorialTest, ALaterRevealDoesNotShowTheTipsAgain) {
  prepare({{1, 3, 1, 700, 500}}, {}, [](jb::KeyValueStore& s) {
    for (int kind = 1; kind <= 4; ++kind) s.setInt(K::key(K::amountItem, kind), 9);
    s.setFloat(K::key(K::busutimer, 1), 50);
  });
  start();
  EXPECT_EQ(room_->roomTutorial->step, 0);
  EXPECT_TRUE(panning());
  auto main = mainOf(1);
  show(main->getPosition());
  tapAt(main->getPosition());
  ASSERT_TRUE(room_->girlPopup->isOpen());
  std::shared_ptr<jb::Node> item;
  for (auto& b : room_->girlPopup->buttons)
    if (b->getTag() == 1) item = b;
  ASSERT_TRUE(item);
  h_->tap(jb::Runner::centreOf(*item));
  h_->seconds(6);
  ASSERT_FALSE(TopScroll::displaybuttonarray.empty());
  closeReveal();
  EXPECT_FALSE(h_->byPicture("tutorialpopup.png"));
  EXPECT_TRUE(room_->tutorialPieces->buttons.empty());
  EXPECT_FALSE(blackShown());
  EXPECT_FALSE(room_->cover.dialogOpen);
}

}  // namespace
