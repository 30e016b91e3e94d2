// The room's home menu on the real game: the can list (what it lists, in which order, with which
// stock), picking a can with stock, without and with a full room, the placing can handed to can
// handling and put down, the three ways out of the room with what they store, the extension popup
// at every room level with enough and one short of money, and the banner after the build and
// after an interstitial.
#include <gtest/gtest.h>

#include "desktop/DesktopHost.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/system/GameClock.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "game/data/SaveTransaction.h"
#include "game/room/RoomPieces.h"
#include "game/shop/ShopOverview.h"
#include "game/town/TownLayer.h"
#include "game/widgets/ScrollBarView.h"
#include "game/workshop/CreateCanOverview.h"
#include "tests/game/room/RoomTouchSupport.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/UiTestSupport.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/RoomExtension.h"

namespace {

using namespace roomtouch;

// Writes down the banner, the analytics events and the crash-log lines the game asks for.
class MenuHost : public RecordingHost {
 public:
  // Calls are kept in order, so a test can note the count before an action and then look at the
  // first call made after it.
  void showHeaderAd(bool show, int position) override { banner.push_back({show, position}); }
  // The four parts are joined into one string, which lets a test compare a whole event at once,
  // such as 标题滚动画面|罐头配置键|点击|1.
  void sendAnalyticsEvent(const std::string& c, const std::string& a, const std::string& l, int v) override {
    events.push_back(c + "|" + a + "|" + l + "|" + std::to_string(v));
  }
  void SendCrashlyticsLog(const std::string& line) override { crashLog.push_back(line); }
  // The last call decides, and a banner that was not asked for counts as hidden.
  bool bannerShown() const { return !banner.empty() && banner.back().first; }

  std::vector<std::pair<bool, int>> banner;
  std::vector<std::string> events, crashLog;
};

// Adds the home menu to the touch fixture: a recording host, a save with chosen types unlocked,
// and helpers to open the can list and find its buttons. Tests prepare a save, launch, act, and
// then compare the screen, the store and what the host was asked for.
class RoomMenusTest : public RoomTouchFixture {
 protected:
  void SetUp() override {
    RoomTouchFixture::SetUp();
    // Installed after the base class has set up, so that this host is the one in place when a test
    // launches the game. `roomswich` is a static and would otherwise carry its value over from the
    // test before.
    menuHost_ = std::make_shared<MenuHost>();
    jarbloom::HostBridge::install(menuHost_);
    RoomLayer::roomswich = false;
  }

  // The types unlocked, each with its stock and name.
  struct Unlocked {
    int type, stock;
  };
  static std::function<void(jb::KeyValueStore&)> unlocking(const std::vector<Unlocked>& cans) {
    // The list is captured by value because the function runs later, inside prepare, when the
    // caller's vector may be gone.
    return [cans](jb::KeyValueStore& s) {
      for (const auto& c : cans) {
        s.setBool(K::key(K::unlockcans, c.type), true);
        s.setInt(K::key(K::amountCan, c.type), c.stock);
        s.setString(K::key(K::girlsname, c.type), "美女" + std::to_string(c.type));
      }
    };
  }

  void press(const std::shared_ptr<jb::Node>& node) {
    ASSERT_TRUE(node);
    h_->tap(jb::Runner::centreOf(*node));
  }
  void openCanList() {
    ASSERT_TRUE(h_->tapPicture("homemenu0.png"));
    h_->seconds(0.3);  // slid up
    ASSERT_TRUE(room_->menus.isCanListOpen());
  }
  // A button's tag is its can type. The list builds cells as they come into view, so null can also
  // mean that the type is unlocked but not scrolled to yet.
  std::shared_ptr<jb::Button> canButton(int type) {
    for (auto& node : room_->menus.canListButtons)
      if (node->getTag() == type) return std::dynamic_pointer_cast<jb::Button>(node);
    return nullptr;
  }
  // The texts of a cell's labels.
  static std::vector<std::string> textsOf(const jb::Node& cell) {
    // The texts come in the order in which the labels were added to the cell: the name first, then
    // the stock.
    std::vector<std::string> texts;
    for (auto& child : cell.getChildren())
      if (auto label = std::dynamic_pointer_cast<jb::Label>(child)) texts.push_back(label->getString());
    return texts;
  }
  // The layer of the running scene, once a scene change has played out.
  template <class Screen>
  std::shared_ptr<Screen> runningScreen() {
    // Looks at the direct children of the running scene. While a transition plays, the running
    // scene is the transition itself, so tests let it finish before they ask for a screen.
    auto scene = jb::Director::shared().getRunningScene();
    if (!scene) return nullptr;
    for (auto& child : scene->getChildren())
      if (auto screen = std::dynamic_pointer_cast<Screen>(child)) return screen;
    return nullptr;
  }
  bool panning() {
    // The room is panned through the scroll view, so its touch flag tells whether the player can
    // move the room. A scroll view that no longer exists counts as not panning.
    auto scroll = TopScroll::pScrollView.lock();
    return scroll && scroll->isTouchEnabled();
  }

  std::shared_ptr<MenuHost> menuHost_;
};

// ---------------------------------------------------------------------------------------------
// The can list

TEST_F(RoomMenusTest, TheCanListShowsTheUnlockedTypesInTypeOrderWithTheirStock) {
  // Unlocked out of order, one- and two-digit types, one type in stock but never made.
  prepare({}, {}, [](jb::KeyValueStore& s) {
    unlocking({{12, 1}, {3, 2}, {10, 5}, {9, 0}})(s);
    // Type 5 has stock but is not unlocked, so it must not get a cell: the list has 4 cells, not
    // 5.
    s.setInt(K::key(K::amountCan, 5), 7);
  });
  launch();
  ASSERT_TRUE(panning());
  openCanList();
  const float W = room_->geometry.visibleSize.width;
  auto list = room_->menus.canList;
  ASSERT_TRUE(list);
  EXPECT_EQ(list->numberOfCells(), 4);
  EXPECT_EQ(list->getDirection(), jb::ScrollView::Direction::Horizontal);
  EXPECT_EQ(list->getViewSize(), (jb::Size{W, 60}));
  EXPECT_VEC_NEAR(list->getPosition(), (jb::Vec2{0, 50}));

  struct Cell {
    int type;
    const char* picture;
    const char* stock;
  };
  // The order is by number. Sorted as text, 10 and 12 would stand before 3. Type 9 is listed with
  // a stock of 0, since being unlocked is enough for a cell.
  const Cell cells[] = {{3, "bijo03.png", "2"}, {9, "bijo09.png", "0"}, {10, "bijo10.png", "5"}, {12, "bijo12.png", "1"}};
  for (size_t i = 0; i < std::size(cells); ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    auto* cell = list->cellAtIndex(ssize_t(i));
    ASSERT_TRUE(cell);
    EXPECT_VEC_NEAR(cell->getPosition(), (jb::Vec2{80.0f * float(i), 0}));
    std::shared_ptr<jb::Button> button;
    std::shared_ptr<jb::Node> badge;
    // The button and the badge are found by class and by picture, so the order of a cell's
    // children does not matter here.
    for (auto& child : cell->getChildren()) {
      if (auto b = std::dynamic_pointer_cast<jb::Button>(child)) button = b;
      if (child->pictureName() == "tag_number3.png") badge = child;
    }
    ASSERT_TRUE(button && badge);
    EXPECT_EQ(button->pictureName(), cells[i].picture);
    EXPECT_EQ(button->getTag(), cells[i].type);
    // The button in the cell and the one the menu keeps must be the same object, because the tests
    // press cans through the menu's list.
    EXPECT_EQ(canButton(cells[i].type), button);
    EXPECT_FLOAT_EQ(button->getScale(), 0.75f);
    EXPECT_VEC_NEAR(button->getPosition(), (jb::Vec2{30, 40}));
    EXPECT_VEC_NEAR(badge->getPosition(), (jb::Vec2{60, 35}));
    EXPECT_EQ(textsOf(*cell), (std::vector<std::string>{"美女" + std::to_string(cells[i].type), cells[i].stock}));
  }

  auto bar = room_->menus.canListBar;
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->barType(), ScrollBarView::BarType::HorizontalIn);
  EXPECT_VEC_NEAR(bar->getPosition(), (jb::Vec2{0, 55}));
  EXPECT_FALSE(bar->isVisible()) << "four cans fit the list: nothing to scroll";

  ASSERT_EQ(room_->menus.canListHints.size(), 1u);
  // Held here so that the hint outlives the closing of the list and can be asked whether it still
  // has a parent.
  auto hint = room_->menus.canListHints.front();
  EXPECT_EQ(hint->pictureName(), "tap.png");
  EXPECT_VEC_NEAR(hint->getPosition(), (jb::Vec2{W / 2, hint->getContentSize().height / 2 + 110}));
  EXPECT_GT(hint->getNumberOfRunningActions(), 0u) << "it pulses";
  for (auto& button : room_->menus.homeMenuButtons) EXPECT_FALSE(button->isVisible());
  EXPECT_TRUE(room_->menus.canListClose->isVisible());
  EXPECT_VEC_NEAR(room_->menus.canListClose->getPosition(),
                  (jb::Vec2{room_->menus.canListClose->getPositionX(), room_->menus.canListBackground->getContentSize().height + 50}));
  EXPECT_VEC_NEAR(room_->menus.canListBackground->getPosition(), (jb::Vec2{0, 50}));
  EXPECT_FALSE(panning()) << "the room holds still under the list";
  // Compared as a whole list, so a second event sent by the same tap would fail as well.
  EXPECT_EQ(menuHost_->events, (std::vector<std::string>{"标题滚动画面|罐头配置键|点击|1"}));
  EXPECT_EQ(menuHost_->crashLog, (std::vector<std::string>{"标题滚动画面 _ 罐头配置键 _ 点击"}));

  // Closed: everything of the list goes, the menu comes back.
  press(room_->menus.canListClose);
  // The list counts as closed right at the press, while the home menu, the close button and the
  // panning are checked after the 0.3 seconds of the slide.
  EXPECT_FALSE(room_->menus.isCanListOpen());
  EXPECT_TRUE(room_->menus.canListHints.empty());
  EXPECT_TRUE(room_->menus.canListButtons.empty());
  EXPECT_FALSE(hint->getParent()) << "the hint is off the screen";
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "select.mp3");
  h_->seconds(0.3);
  for (auto& button : room_->menus.homeMenuButtons) EXPECT_TRUE(button->isVisible());
  EXPECT_FALSE(room_->menus.canListClose->isVisible());
  EXPECT_VEC_NEAR(room_->menus.canListClose->getPosition(), (jb::Vec2{room_->menus.canListClose->getPositionX(), 0}));
  EXPECT_VEC_NEAR(room_->menus.canListBackground->getPosition(),
                  (jb::Vec2{0, -room_->menus.canListBackground->getContentSize().height}));
  EXPECT_TRUE(panning());
}

TEST_F(RoomMenusTest, AListLongerThanTheScreenScrollsWithItsBar) {
  std::vector<Unlocked> all;
  // Each type's stock equals its number, so a cell that shows another type's data is noticed: type
  // 29 must read 29.
  for (int type = 1; type <= RoomLayer::kGirlTypes; ++type) all.push_back({type, type});
  prepare({}, {}, unlocking(all));
  launch();
  openCanList();
  auto list = room_->menus.canList;
  ASSERT_TRUE(list);
  EXPECT_EQ(list->numberOfCells(), RoomLayer::kGirlTypes);
  ASSERT_TRUE(room_->menus.canListBar);
  EXPECT_TRUE(room_->menus.canListBar->isVisible());
  // Dragged to its end, the list builds the last types' cells with their own stock.
  const jb::Vec2 from = jb::Runner::centreOf(*list);
  // At 80 a cell, 29 cells are 2320 wide. Twelve drags of 250 make 3000, enough to reach the end
  // from the start.
  for (int i = 0; i < 12; ++i) h_->drag(from, from - jb::Vec2(250, 0), 0.3);
  h_->seconds(0.5);
  auto* last = list->cellAtIndex(RoomLayer::kGirlTypes - 1);
  ASSERT_TRUE(last);
  EXPECT_EQ(textsOf(*last), (std::vector<std::string>{"美女29", "29"}));
  auto button = canButton(29);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->pictureName(), "bijo29.png");
  // Cells are built while the list scrolls, and a cell built for a type a second time must not
  // leave a second button in the menu's list.
  EXPECT_LE(room_->menus.canListButtons.size(), size_t(RoomLayer::kGirlTypes)) << "one button per type";
}

// A can is picked when its stock is at least 1 and the room has a free slot. Either refusal leaves
// the list open and the store as it was. A pick that succeeds is followed through to the put-down,
// because the stock is not touched before that.
TEST_F(RoomMenusTest, PickingACanPutsOneOnTheScreenOnlyWithStockAndRoomForIt) {
  struct Case {
    const char* what;
    int stock;
    bool fullRoom;
    bool placed;
  };
  const Case cases[] = {
      {"in stock", 2, false, true},
      {"the last one in stock", 1, false, true},
      {"none in stock", 0, false, false},
      {"40 cans in the room", 5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Slot> slots;
    // Fills every slot, eight to a row and 60 apart. Slot 11, for example, has remainder 3 and
    // quotient 1 and stands at 580, 360.
    if (c.fullRoom)
      for (int slot = 1; slot <= RoomLayer::kSlots; ++slot)
        slots.push_back({slot, 1, 2, 400 + float(slot % 8) * 60, 300 + float(slot / 8) * 60});
    // Type 14 has plenty of stock, so when it is picked later while another can waits, the stock
    // cannot be the reason for the refusal.
    prepare(slots, {}, unlocking({{9, c.stock}, {14, 3}}));
    launch();
    openCanList();
    auto button = canButton(9);
    press(button);

    const int roomCount = c.fullRoom ? RoomLayer::kSlots : 0;
    if (!c.placed) {
      EXPECT_EQ(jb::Audio::shared().lastEffect(), "cancel.mp3");
      EXPECT_TRUE(room_->menus.isCanListOpen()) << "the list stays open";
      EXPECT_TRUE(room_->canTouch.placingCans.empty());
      EXPECT_FALSE(room_->canTouch.placingMode);
      // A few frames are enough to find the can turned but not yet back at rest.
      h_->frames(3);
      EXPECT_NE(button->getRotation(), 0.0f) << "the can wobbles";
      h_->seconds(1.3);
      EXPECT_FLOAT_EQ(button->getRotation(), 0.0f) << "three wobbles, then still";
      EXPECT_EQ(onDiskInt(K::amountCan, {9}), c.stock);
      EXPECT_EQ(onDiskInt(K::putCanNow), roomCount);
      h_.reset();
      continue;
    }

    EXPECT_EQ(jb::Audio::shared().lastEffect(), "select.mp3");
    EXPECT_FALSE(room_->menus.isCanListOpen());
    ASSERT_EQ(room_->canTouch.placingCans.size(), 1u);
    auto can = room_->canTouch.placingCans.front();
    EXPECT_EQ(can->pictureName(), "bijo09.png");
    EXPECT_EQ(can->getName(), "offtouch");
    EXPECT_EQ(can->getLocalZOrder(), 1001);
    EXPECT_VEC_NEAR(can->getAnchorPoint(), (jb::Vec2{0.25f, 1}));
    // The can is a child of the room but must appear at the centre of the screen, so the centre is
    // converted into room coordinates. With a zoom of 0.5, the room at -400 and a screen 320 wide,
    // x is (400 + 160) / 0.5 = 1120.
    const float s = room_->getScale();
    const jb::Size W = room_->geometry.visibleSize;
    EXPECT_VEC_NEAR_TOL(can->getPosition(),
                        (jb::Vec2{(-room_->getPositionX() + W.width / 2) / s, (-room_->getPositionY() + W.height / 2) / s}),
                        0.01f);
    // Divided by the room's zoom, so the can has the same size on the screen at each zoom. At 0.5
    // its scale is 3 and at 0.6 it is 2.5, and both come to 1.5 once the room's zoom is applied.
    EXPECT_FLOAT_EQ(can->getScale(), 1 / (s * 0.5f) * 0.75f);
    EXPECT_TRUE(room_->canTouch.placingMode);
    EXPECT_EQ(room_->canTouch.placingType, 9);
    EXPECT_TRUE(room_->cover.dimLayer->isVisible());
    // The places it may go blink (a blink shows and hides them in turn).
    for (auto& tile : room_->geometry.placeTiles) EXPECT_GT(tile->getNumberOfRunningActions(), 0u);
    EXPECT_GT(room_->decorations.turtleShadow->getNumberOfRunningActions(), 0u);
    EXPECT_GT(room_->decorations.runbaShadow->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(onDiskInt(K::amountCan, {9}), c.stock) << "taken from the stock only when put down";

    // A second pick while this one waits does nothing.
    openCanList();
    press(canButton(14));
    EXPECT_EQ(room_->canTouch.placingCans.size(), 1u);
    EXPECT_TRUE(room_->menus.isCanListOpen());
    press(room_->menus.canListClose);

    // Can handling takes it from here: carried to a zone and put down, it fills slot 1.
    down(can->getPosition());
    const jb::Vec2 aim = zoneCentre(plainZone());
    show((can->getPosition() + aim) * 0.5f);
    // The view has just moved under the held finger, so the finger's place is taken anew from the
    // can before the carry starts.
    finger_ = screenOf(can->getPosition());
    carryTo(aim);
    up();
    EXPECT_FALSE(room_->canTouch.placingMode);
    // `emptyCan` true marks the slot as filled. The room was empty, so the can gets slot 1 and
    // starts at level 1.
    EXPECT_TRUE(onDiskBool(K::emptyCan, {1}));
    EXPECT_EQ(onDiskInt(K::putcantype, {1}), 9);
    EXPECT_EQ(onDiskInt(K::putCanLevel, {1}), 1);
    EXPECT_EQ(onDiskInt(K::amountCan, {9}), c.stock - 1);
    EXPECT_EQ(onDiskInt(K::putCanNow), 1);
    ASSERT_TRUE(mainOf(1));
    EXPECT_EQ(mainOf(1)->pictureName(), "bijo09.png");
    h_.reset();
  }
}

// ---------------------------------------------------------------------------------------------
// Leaving the room

TEST_F(RoomMenusTest, LeavingStoresTheViewAndTheRunningClocksAndOpensTheNextScreen) {
  struct Case {
    const char* what;
    const char* button;
    const char* action;
    // The save starts with 1, and just the way to the town adds to it. The test also uses the
    // value 2 to tell the town's case from the others.
    int idouinterAfter;
  };
  const Case cases[] = {
      {"the workshop", "homemenu1.png", "制作罐头键", 1},
      {"the shop", "homemenu2.png", "商店键", 1},
      {"the town", "homemenu3.png", "出门键", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A baby, a girl, an opened can and an old woman, each with timers on disk that only some
    // of them may overwrite.
    prepare({{1, 3, 2, 500, 400}, {2, 4, 3, 700, 400}, {3, 2, 4, 900, 400}, {4, 5, 41, 1100, 400}}, {},
            [](jb::KeyValueStore& s) {
              // Each slot gets values that must either move on or stay. Slot 1, a baby, stores
              // `busutimer` and keeps its `babatimer` of 7. Slot 2, a girl, stores `babatimer` and
              // keeps its `busutimer` of 5. Slots 3 and 4 store neither, so 3, 4 and 30 must be
              // found unchanged.
              s.setFloat(K::key(K::busutimer, 1), 10);
              s.setFloat(K::key(K::babatimer, 1), 7);
              s.setFloat(K::key(K::busutimer, 2), 5);
              s.setFloat(K::key(K::babatimer, 2), 20);
              s.setFloat(K::key(K::busutimer, 3), 3);
              s.setFloat(K::key(K::babatimer, 3), 4);
              s.setFloat(K::key(K::babatimer, 4), 30);
              s.setInt(K::key(K::pastBijoNumber, 4), 6);
              s.setInt(K::key(K::idouinter), 1);
              s.setInt(K::key(K::pasttown), 5);
            });
    launch();
    // Two seconds take the baby's clock from 10 past 11.5 and the girl's from 20 past 21.5, which
    // shows that the stored values are the running ones and not those loaded.
    h_->seconds(2);
    // Values the room holds but must not store: a slot stores only the clock its level runs.
    RoomLayer::babatimer[1] = RoomLayer::busutimer[2] = RoomLayer::busutimer[3] = RoomLayer::babatimer[3] = 999;
    RoomLayer::babatimer[4] = 999;
    // Zoom and position are set to values of the test's own, so finding them on disk proves that
    // the view was stored as the room was left.
    room_->setScale(0.6f);
    room_->setPosition(-400, -100);
    // Both statics start with values that the way out has to change or leave alone: the flag must
    // be cleared, and the town's stage moves to the saved 5 just for the town.
    RoomLayer::ChangeMYroom = true;
    TownLayer::stage = 1;
    auto old = h_->scene();

    // Held, nothing happens: only the release leaves.
    auto button = h_->byPicture(c.button);
    ASSERT_TRUE(button);
    const size_t bannerCallsBefore = menuHost_->banner.size();
    // The press is split into its two halves, because a tap would not show which of them leaves
    // the room.
    runner().touchDown(jb::Runner::centreOf(*button));
    h_->frames(5);
    EXPECT_EQ(h_->scene(), old);
    runner().touchUp(jb::Runner::centreOf(*button));
    h_->frames(1);
    // The clocks may run on for a frame after they are stored, so disk and memory are compared
    // with a tolerance of 0.05.
    const float baby = RoomLayer::busutimer[1], girl = RoomLayer::babatimer[2];

    EXPECT_NEAR(onDiskFloat(K::busutimer, {1}), baby, 0.05f);
    EXPECT_GT(onDiskFloat(K::busutimer, {1}), 11.5f) << "the baby's clock ran in the room";
    EXPECT_NEAR(onDiskFloat(K::babatimer, {2}), girl, 0.05f);
    EXPECT_GT(onDiskFloat(K::babatimer, {2}), 21.5f);
    EXPECT_FLOAT_EQ(onDiskFloat(K::babatimer, {1}), 7);
    EXPECT_FLOAT_EQ(onDiskFloat(K::busutimer, {2}), 5);
    EXPECT_FLOAT_EQ(onDiskFloat(K::busutimer, {3}), 3);
    EXPECT_FLOAT_EQ(onDiskFloat(K::babatimer, {3}), 4);
    EXPECT_FLOAT_EQ(onDiskFloat(K::babatimer, {4}), 30);
    EXPECT_EQ(onDiskInt(K::gametimer), int(jb::clock::now()));
    EXPECT_FLOAT_EQ(onDiskFloat(K::myPositonX), -400);
    EXPECT_FLOAT_EQ(onDiskFloat(K::myPositionY), -100);
    EXPECT_FLOAT_EQ(onDiskFloat(K::myScale), 0.6f);
    EXPECT_EQ(onDiskInt(K::idouinter), c.idouinterAfter) << "one trip to the town counts once";
    EXPECT_FALSE(RoomLayer::ChangeMYroom);
    EXPECT_FALSE(RoomLayer::roomswich);
    EXPECT_EQ(TownLayer::stage, c.idouinterAfter == 2 ? 5 : 1) << "the town last shown";
    EXPECT_FALSE(room_->cover.adFrame->isVisible());
    // The next screen may show its own banner as it is built; the room's goes first.
    ASSERT_GT(menuHost_->banner.size(), bannerCallsBefore);
    EXPECT_EQ(menuHost_->banner[bannerCallsBefore], (std::pair<bool, int>{false, 0})) << "the banner goes";
    EXPECT_EQ(jb::Audio::shared().lastEffect(), "select.mp3");
    ASSERT_FALSE(menuHost_->events.empty());
    EXPECT_EQ(menuHost_->events.back(), std::string("标题滚动画面|") + c.action + "|点击|1");
    EXPECT_EQ(menuHost_->crashLog.back(), std::string("标题滚动画面 _ ") + c.action + " _ 点击");
    EXPECT_TRUE(std::dynamic_pointer_cast<jb::TransitionScene>(h_->scene())) << "the screens change with a transition";

    // Lets the transition end. Before that the running scene is the transition, and the new screen
    // is not found among its children.
    h_->seconds(0.6);
    if (c.idouinterAfter == 2) {
      EXPECT_TRUE(runningScreen<TownLayer>());
    } else if (std::string(c.button) == "homemenu1.png") {
      EXPECT_TRUE(runningScreen<CreateCanOverview>());
    } else {
      EXPECT_TRUE(runningScreen<ShopOverview>());
    }
    EXPECT_FALSE(runningScreen<TopScroll>());
    h_.reset();
  }
}

TEST_F(RoomMenusTest, TheRoomIsLeftInOneCommit) {
  prepare({{1, 3, 2, 500, 400}, {2, 4, 3, 700, 400}}, {});
  launch();
  h_->seconds(1);
  int commits = 0;
  // Set after the launch so that just the way out is counted, and taken off right after the tap,
  // because it holds a reference to a local variable.
  jarbloom::store().setCommitObserver([&] { ++commits; });
  ASSERT_TRUE(h_->tapPicture("homemenu2.png"));
  jarbloom::store().setCommitObserver({});
  EXPECT_EQ(commits, 1);
}

// ---------------------------------------------------------------------------------------------
// The room extension

class RoomExtensionTest : public RoomMenusTest {
 protected:
  // Scrolls to the edge that shows the level's extension button and presses it.
  void openExtension(int level) {
    const float s = room_->getScale();
    const float W = room_->geometry.visibleSize.width;
    // The button for level 3 shows with the room at y 0, the others at the room's right edge. That
    // edge is put one point inside the screen: with a screen of 320, a room of 1000 and a zoom of
    // 0.5, x is -181 and the edge stands at 319.
    if (level == 3) room_->setPosition(room_->getPositionX(), 0);
    else room_->setPosition(W - room_->geometry.roomSize.width * s - 1, room_->getPositionY());
    h_->frames(1);
    ASSERT_TRUE(h_->tapPicture(level == 3 ? "expand_room_vertical.png" : "expand_room_wide.png"));
    h_->seconds(0.5);  // grown and settled
    ASSERT_TRUE(room_->extension->isOpen());
  }
  // Label 0 carries the price, and later the message that the money is short. Label 1 carries the
  // question. Among the buttons, 1 is yes and 2 is no.
  std::shared_ptr<jb::Label> label(int tag) {
    return std::dynamic_pointer_cast<jb::Label>(GirlPopup::byTag(room_->extension->labels, tag));
  }
  std::shared_ptr<jb::Node> answer(int tag) { return GirlPopup::byTag(room_->extension->buttons, tag); }
  static bool blackShown() {
    auto black = TopScroll::blacklayer.lock();
    return black && black->isVisible();
  }
};

// Each level is played twice, with exactly the price and with one less, which pins the limit from
// both sides. A purchase must reach the disk in one commit, build a new room of the next level and
// move the cans a single time. A refusal must store nothing.
TEST_F(RoomExtensionTest, AnExtensionCostsItsRowsPriceAndBuildsTheNextRoomOnce) {
  const jbtest::PlainTable items = jbtest::PlainTable::shipped("itemsystem.csv");
  struct Case {
    int level;
    float shift;     // how far the cans move with the grid
    float zoomOut;   // the new room's zoom
  };
  const Case cases[] = {{1, 250, 0.35f}, {2, 0, 0.35f}, {3, 450, 0.28f}};
  for (const Case& c : cases) {
    for (const bool enough : {true, false}) {
      SCOPED_TRACE("level " + std::to_string(c.level) + (enough ? ", the exact price" : ", one short"));
      // The price for leaving level 1 stands in row 5, for level 2 in row 6 and for level 3 in row
      // 7. It is read from the game's own table, so a changed price needs no change here.
      const int price = items.number(c.level + 4, "ITEMPLICE1");
      const int money = enough ? price : price - 1;
      prepare({{1, 1, 5, 700, 500}}, {}, [&](jb::KeyValueStore& s) {
        s.setInt(K::key(K::stagelevel), c.level);
        s.setInt(K::key(K::AmountMoney), money);
        s.setFloat(K::key(K::myScale), RoomLayer::roomOffsets(c.level).minZoom);
      });
      launch();
      openExtension(c.level);
      // Keeps the old room alive after the rebuild. The new one therefore cannot get the same
      // address, and comparing the two pointers is reliable.
      auto old = room_;

      auto background = room_->extension->sprites.front();
      EXPECT_EQ(background->pictureName(), "popupbg_227-127.png");
      EXPECT_EQ(background->getTag(), 1);
      EXPECT_FLOAT_EQ(background->getScale(), 1.0f);
      ASSERT_TRUE(label(0) && label(1));
      EXPECT_EQ(label(0)->getString(), std::to_string(price) + "円可扩建");
      EXPECT_EQ(label(1)->getString(), "房间，扩建吗？");
      EXPECT_TRUE(label(0)->isVisible() && label(1)->isVisible());
      for (int tag : {1, 2}) {
        auto button = std::dynamic_pointer_cast<jb::Button>(answer(tag));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible() && button->isTouchEnabled());
      }
      EXPECT_TRUE(room_->cover.dialogOpen);
      EXPECT_TRUE(blackShown());
      EXPECT_FALSE(panning());

      // The menu waits while the popup is open.
      ASSERT_TRUE(h_->tapPicture("homemenu2.png"));
      // The press on the shop button is registered, yet the room stays on the screen and the
      // answer buttons still work.
      EXPECT_TRUE(RoomLayer::roomswich);
      EXPECT_TRUE(runningScreen<TopScroll>());

      int commits = 0;
      jarbloom::store().setCommitObserver([&] { ++commits; });
      press(answer(1));
      // Taken off before the new room is played on, so that commits made there are not added to
      // the purchase's own.
      jarbloom::store().setCommitObserver({});
      if (!enough) {
        EXPECT_EQ(commits, 0);
        EXPECT_EQ(jb::Audio::shared().lastEffect(), "cancel.mp3");
        // The first label is reused for the message and the question is hidden, while both answers
        // stay, so the player still has to leave with no.
        EXPECT_EQ(label(0)->getString(), "钱不够");
        EXPECT_TRUE(label(0)->isVisible());
        EXPECT_FALSE(label(1)->isVisible());
        EXPECT_TRUE(room_->extension->isOpen()) << "the popup stays, with its buttons";
        EXPECT_TRUE(answer(1)->isVisible() && answer(2)->isVisible());
        EXPECT_EQ(onDiskInt(K::AmountMoney), money);
        EXPECT_EQ(onDiskInt(K::stagelevel), c.level);
        EXPECT_EQ(TopScroll::roomlevel, c.level);
        EXPECT_EQ(RoomLayer::amountMoney, money);
        // No: the popup shrinks away and the room is the player's again.
        press(answer(2));
        // The dialog flag and the black layer go with the press. The popup counts as open until
        // its 0.3 seconds of shrinking are over, and panning is checked after that.
        EXPECT_FALSE(room_->cover.dialogOpen);
        EXPECT_FALSE(blackShown());
        EXPECT_FALSE(answer(1)->isVisible());
        h_->seconds(0.3);
        EXPECT_FALSE(room_->extension->isOpen());
        EXPECT_TRUE(panning());
        EXPECT_FLOAT_EQ(onDiskFloat(K::canPositionY, {1}), 500);
        h_.reset();
        continue;
      }

      EXPECT_EQ(commits, 1) << "the money, the level and the moved cans reach the disk together";
      EXPECT_EQ(jb::Audio::shared().lastEffect(), "select.mp3");
      // The exact price leaves 0, so a balance equal to the price is enough to buy.
      EXPECT_EQ(onDiskInt(K::AmountMoney), 0);
      EXPECT_EQ(onDiskInt(K::stagelevel), c.level + 1);
      // The can stood at 500. It goes to 750 from level 1, stays at 500 from level 2 and goes to
      // 950 from level 3.
      EXPECT_FLOAT_EQ(onDiskFloat(K::canPositionY, {1}), 500 + c.shift);
      EXPECT_TRUE(std::dynamic_pointer_cast<jb::TransitionScene>(h_->scene()));
      h_->seconds(0.6);
      auto screen = runningScreen<TopScroll>();
      ASSERT_TRUE(screen);
      // The fixture still holds the old room, so the new one is fetched before anything more is
      // checked through `room_`.
      room_ = RoomLayer::roomlayernode.lock();
      ASSERT_TRUE(room_);
      EXPECT_NE(room_, old) << "a new room";
      EXPECT_EQ(TopScroll::roomlevel, c.level + 1);
      EXPECT_EQ(room_->geometry.roomSize, RoomLayer::roomSizeFor(c.level + 1));
      EXPECT_FLOAT_EQ(room_->getScale(), c.zoomOut);
      EXPECT_FLOAT_EQ(room_->getPositionY(), 0);
      EXPECT_FALSE(RoomLayer::ChangeMYroom);
      EXPECT_EQ(RoomLayer::amountMoney, 0);
      EXPECT_FALSE(room_->cover.dialogOpen);
      EXPECT_FALSE(blackShown());
      ASSERT_TRUE(mainOf(1));
      EXPECT_FLOAT_EQ(mainOf(1)->getPositionY(), 500 + c.shift);

      // Built again later: the cans stay where the extension put them.
      h_.reset();
      // Launches again on the same save. If the shift were applied at each build, the can from
      // level 1 would now be at 1000 instead of 750.
      launch();
      EXPECT_FLOAT_EQ(onDiskFloat(K::canPositionY, {1}), 500 + c.shift);
      EXPECT_EQ(TopScroll::roomlevel, c.level + 1);
      h_.reset();
    }
  }
}

TEST_F(RoomExtensionTest, TheFullRoomOffersNoExtension) {
  // There is far more money than needed, so a missing offer cannot come from the price. The room
  // is at level 4, the last one, as the check at the end confirms.
  prepare({}, {}, [](jb::KeyValueStore& s) { s.setInt(K::key(K::AmountMoney), 1000000); });
  launch();
  // Visits both places where the lower levels show their buttons: first the right edge, then y 0.
  for (const jb::Vec2 edge : {jb::Vec2{room_->geometry.visibleSize.width - room_->geometry.roomSize.width * room_->getScale() - 1, -100},
                              jb::Vec2{-100, 0}}) {
    room_->setPosition(edge);
    h_->frames(1);
    for (auto& button : room_->extension->extensionButtons) EXPECT_FALSE(button->isVisible());
    // Even a press that reached the handler opens nothing.
    room_->touchEventRoomExtension(room_->extension->extensionButtons.front().get(), jb::TouchEventType::Ended);
    EXPECT_FALSE(room_->extension->isOpen());
  }
  EXPECT_EQ(onDiskInt(K::stagelevel), 4);
}

// ---------------------------------------------------------------------------------------------
// The banner

TEST_F(RoomMenusTest, TheBannerComesOnceTheRoomIsUpAndTheTutorialsAreDone) {
  for (const bool done : {true, false}) {
    SCOPED_TRACE(done ? "tutorials done" : "tutorial 6 pending");
    // Both rounds share one host, and a banner shown in the first would otherwise count in the
    // second.
    menuHost_->banner.clear();
    Tutorials t;
    t.t6 = done;
    prepare({}, t);
    launch(3);
    EXPECT_FALSE(menuHost_->bannerShown()) << "not before 0.1 s";
    // The launch stops short of the 0.1 seconds the banner waits for, and ten more frames go past
    // them.
    h_->frames(10);
    EXPECT_EQ(menuHost_->bannerShown(), done);
    if (done) {
      EXPECT_EQ(menuHost_->banner.back(), (std::pair<bool, int>{true, 0})) << "at the room's place";
      EXPECT_TRUE(room_->cover.adFrame->isVisible());
    }
    h_.reset();
  }
}

// On the desktop host the interstitial is a card over the game: once the player has closed it,
// the room's next touch brings the banner back.
class RecordingDesktopHost : public jb::DesktopHost {
 public:
  // Notes the call and passes it on, so the real strip is drawn and can be checked next to the
  // record.
  void showHeaderAd(bool show, int position) override {
    bannerCalls.push_back(show);
    DesktopHost::showHeaderAd(show, position);
  }
  void showInterAD() override {
    ++interstitials;
    DesktopHost::showInterAD();
  }
  std::vector<bool> bannerCalls;
  int interstitials = 0;
};

TEST_F(RoomMenusTest, AfterAnInterstitialIsClosedTheBannerComesBack) {
  // Takes the place of the recording host from SetUp, and does so before the launch, because this
  // test needs the real card to close.
  auto host = std::make_shared<RecordingDesktopHost>();
  jarbloom::HostBridge::install(host);
  prepare({}, {});
  launch();
  // Closes the card as a player does, through its close button, and gives the game two frames to
  // take notice. A missing card or button fails here instead of being followed as null.
  auto closeCard = [&] {
    auto card = host->card();
    auto close = card ? card->findDescendantByName(jb::DesktopHost::kCloseButton) : nullptr;
    ASSERT_TRUE(close);
    h_->tap(jb::Runner::centreOf(*close));
    h_->frames(2);
  };
  // A card left over from the launch would cover the game and be taken for the interstitial this
  // test waits for.
  if (host->card()) closeCard();  // the launch advert
  // The third trip since the last interstitial (the town shows one of its own on the way, so the
  // count is set here) shows one as the room opens.
  jarbloom::store().setInt(K::key(K::idouinter), 3);
  // Puts the count on disk before the new room is built.
  ASSERT_TRUE(jarbloom::store().flush());
  jb::Director::shared().replaceScene(TopScroll::createScene());
  h_->frames(10);
  room_ = RoomLayer::roomlayernode.lock();
  ASSERT_TRUE(room_);
  EXPECT_EQ(host->interstitials, 1);
  // Showing the interstitial starts the count again from 0.
  EXPECT_EQ(onDiskInt(K::idouinter), 0);
  // Forgets the banner calls made up to now. The half second that follows is well past the 0.1
  // seconds after which a room brings its banner, so an empty list means it was held back.
  host->bannerCalls.clear();
  h_->seconds(0.5);
  EXPECT_TRUE(host->bannerCalls.empty()) << "no banner under the interstitial";
  EXPECT_FALSE(room_->cover.adFrame->isVisible());
  ASSERT_TRUE(host->card());
  closeCard();
  // Closing the card does not bring the banner by itself; it takes the touch that follows.
  EXPECT_TRUE(host->bannerCalls.empty());
  // The player touches the room.
  h_->tap({160, 300});
  ASSERT_FALSE(host->bannerCalls.empty());
  EXPECT_TRUE(host->bannerCalls.back());
  EXPECT_TRUE(host->banner()) << "the strip is on the screen";
}

}  // namespace
