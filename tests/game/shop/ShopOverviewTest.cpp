// The shop on the real game: booted into the room from a prepared save, the shop opened over it,
// and played with the finger: purchases and sales at their limits (exact money, one unit short,
// no stock, the quantity held up and down), a popup closed or a confirm let go elsewhere changes
// nothing in memory or on disk, the tabs, the money display, the analytics of the shop, and the
// way back to a room that shows the new counts.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveTransaction.h"
#include "game/shop/ShopOverview.h"
#include "game/widgets/ScrollBarView.h"
#include "tests/game/room/RoomTouchSupport.h"
#include "tests/support/StoreDump.h"

namespace {

using namespace roomtouch;

// Writes down the analytics the game sends, with the crash-log lines they leave.
class AnalyticsHost : public RecordingHost {
 public:
  // Joins the four arguments with bars, so a test can compare a whole event as one string, such as
  // "商店页面|卖出键|点击|1". The value comes last.
  void sendAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label,
                          int value) override {
    events.push_back(category + "|" + action + "|" + label + "|" + std::to_string(value));
  }
  void SendCrashlyticsLog(const std::string& line) override { logLines.push_back(line); }
  std::vector<std::string> events, logLines;
};

// Expected amounts are worked out from the same price tables the game ships with, so a price
// change in the data does not break the cases, as long as the stock money still covers what they
// buy.
int itemPrice(int kind) { return GetCSVdata::itemPlice(kind, "ITEMPLICE1"); }
int canPrice(int type) { return GetCSVdata::closecanplice(type, "CLOSECANPLICE"); }

// What the save holds before the launch. The defaults give 1000 money and three of each item,
// which is why many checks below start from 1000 and 3. openShop reads items by kind 1 to 4, so a
// replacement list needs five entries.
struct Stock {
  int money = 1000;
  std::vector<int> items{0, 3, 3, 3, 3};  // by kind, entry 0 unused
  // Types left out of this list are not written to the save, and the sell tests expect those rows
  // to be disabled.
  std::vector<std::pair<int, int>> cans;  // (type, count)
  std::vector<int> madeCans;              // types whose can has been made
};

class ShopTest : public RoomTouchFixture {
 protected:
  void SetUp() override {
    RoomTouchFixture::SetUp();
    // The prices are read before the first launch of a case.
    jb::FileUtils::shared().setContentRoot(JB_CONTENT_DIR);
    // The test keeps its own pointer to the host so it can read what was recorded after handing it
    // to the bridge. One host serves the whole test, including cases that launch the game several
    // times in a loop.
    analytics_ = std::make_shared<AnalyticsHost>();
    jarbloom::HostBridge::install(analytics_);
  }

  // A room with one girl, the stock given, then the shop opened over it.
  void openShop(const Stock& stock) {
    // The stock goes into the store before launch(), so the room starts from these values. Writing
    // it afterwards would leave the counters already in memory untouched.
    prepare({{1, 4, 3}}, {}, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::AmountMoney), stock.money);
      for (int kind = 1; kind <= 4; ++kind) s.setInt(K::key(K::amountItem, kind), stock.items[size_t(kind)]);
      for (auto [type, count] : stock.cans) s.setInt(K::key(K::amountCan, type), count);
      for (int type : stock.madeCans) s.setBool(K::key(K::unlockcans, type), true);
    });
    launch();
    jb::Director::shared().replaceScene(ShopOverview::createScene());
    // The scene change needs frames to take effect; until then shop() would still be searching the
    // room.
    h_->frames(3);
    ASSERT_TRUE(shop()) << "the shop did not open";
  }

  std::shared_ptr<ShopOverview> shop() {
    auto scene = h_->scene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
      if (auto s = std::dynamic_pointer_cast<ShopOverview>(child)) return s;
    return nullptr;
  }
  jb::TableViewCell* cell(int row) {
    auto s = shop();
    if (!s) return nullptr;
    // Rows further down are scrolled into view first.
    if (!s->table->cellAtIndex(row - 1)) {
      const float cellHeight = s->cellHeight;
      const float view = s->table->getViewSize().height;
      const float content = s->table->getContentSize().height;
      const float top = float(row - 1) * cellHeight;
      s->table->setContentOffset({0, std::min(0.0f, view - content + top)});
      h_->frames(1);
    }
    return s->table->cellAtIndex(row - 1);
  }
  std::shared_ptr<jb::Button> listButton(int row) {
    auto* c = cell(row);
    if (!c) return nullptr;
    for (const auto& child : c->getChildren())
      if (auto b = std::dynamic_pointer_cast<jb::Button>(child); b && b->getTag() == row) return b;
    return nullptr;
  }
  std::string nameLine(int row) {
    auto* c = cell(row);
    if (!c) return "<no cell>";
    for (const auto& child : c->getChildren())
      if (auto l = std::dynamic_pointer_cast<jb::Label>(child); l && l->getString().find("（") != std::string::npos)
        return l->getString();
    return "<no name line>";
  }
  std::string canPictureOf(int row) {
    auto* c = cell(row);
    if (!c) return "<no cell>";
    // The can stands at the card's picture place, (10, 10).
    for (const auto& child : c->getChildren())
      if (auto sprite = std::dynamic_pointer_cast<jb::Sprite>(child);
          sprite && sprite->getPosition() == jb::Vec2(10, 10))
        return sprite->pictureName();
    return "<no picture>";
  }

  // A tap on a list row's button; the popup opens and shows its pieces.
  void openPopup(int row) {
    auto button = listButton(row);
    ASSERT_TRUE(button);
    h_->tap(jb::Runner::centreOf(*button));
    // Long enough for the popup to finish growing. Its pieces stay hidden until then, and press()
    // refuses a hidden piece.
    h_->seconds(0.6);
  }
  std::shared_ptr<jb::Sprite> piece(int tag) { return shop()->popup.picture(tag); }
  // A finger on a popup piece, held a few frames, and lifted.
  void press(int tag) {
    // A tap is aimed at a point on the screen, not at the piece itself, so the piece must exist
    // and be visible or the finger would land on whatever else is there.
    auto p = piece(tag);
    ASSERT_TRUE(p) << "no popup piece " << tag;
    ASSERT_TRUE(p->isVisible()) << "popup piece " << tag << " is hidden";
    h_->tap(jb::Runner::centreOf(*p));
  }
  void pressTimes(int tag, int n) {
    for (int i = 0; i < n; ++i) press(tag);
  }
  // Reads the number off the label, not from the popup's own counter, so the two can be checked
  // against each other. stoi stops at the first non-digit, so "3个" gives 3; a missing label gives
  // -1.
  int shownQuantity() {
    auto label = shop()->popup.quantityLabel;
    if (!label) return -1;
    return std::stoi(label->getString());  // "%d个"
  }
  void confirm() {
    press(QuantityPopup::kConfirm);
    h_->seconds(0.5);  // the popup shrinks away
  }
  // The shop pointer is held for the whole call because tab refers to one of its members.
  void tapTab(bool cans) {
    auto s = shop();
    auto& tab = cans ? s->canTab : s->itemTab;
    h_->tap(jb::Runner::centreOf(*tab));
  }
  // The money display as the player reads it: the digit groups from the left, and the commas shown.
  std::string moneyShown() {
    auto s = shop();
    std::string text;
    // The groups are stored lowest first, so they are walked backwards: 567, 234 and 1 read as
    // "1,234,567". These commas are added here; the ones on screen are counted separately below.
    for (auto it = s->moneyDigits.rbegin(); it != s->moneyDigits.rend(); ++it) {
      if (!text.empty()) text += ",";
      text += (*it)->getString();
    }
    int commas = 0;
    // The comma sprites exist even when the number is short, so their visibility is counted, not
    // how many there are.
    for (const auto& c : s->moneyCommas) commas += c->isVisible() ? 1 : 0;
    return text + " / " + std::to_string(commas) + " commas";
  }

  std::shared_ptr<AnalyticsHost> analytics_;
};

// ---------------------------------------------------------------------------------------------
// Purchases

TEST_F(ShopTest, APurchaseIsHeldToWhatTheMoneyCoversAndPaysExactly) {
  struct Case {
    const char* what;
    int kind;
    int money;
    int ups, downs;
    int quantity;  // shown before confirming
  };
  const int p2 = itemPrice(2);
  // Each limit is tried with more presses than it allows. If kind 2 cost 100, money of 299 would
  // cover two (200) but not three (300), so six presses stop at 2. The case with one press down
  // also shows that presses beyond the limit are not stored up: it ends at 2, not 5.
  const Case cases[] = {
      {"money equal to one price: up stays at 1", 1, itemPrice(1), 3, 0, 1},
      {"three prices: up stops at 3", 2, 3 * p2, 6, 0, 3},
      {"one short of three: up stops at 2", 2, 3 * p2 - 1, 6, 0, 2},
      {"up to the limit and one down", 2, 3 * p2, 6, 1, 2},
      {"down at 1 stays at 1", 4, 10 * itemPrice(4), 0, 3, 1},
      {"plenty of money, up and down", 3, 100 * itemPrice(3), 4, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stock stock;
    stock.money = c.money;
    openShop(stock);
    auto button = listButton(c.kind);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->pictureName(), "buy.png") << "enabled at exactly one price";
    openPopup(c.kind);
    ASSERT_TRUE(shop()->busy);
    EXPECT_EQ(shownQuantity(), 1);
    pressTimes(QuantityPopup::kUp, c.ups);
    pressTimes(QuantityPopup::kDown, c.downs);
    EXPECT_EQ(shownQuantity(), c.quantity);
    // The label and the counter behind it are checked apart, since the player sees one and the
    // trade uses a number.
    EXPECT_EQ(shop()->popup.quantity, c.quantity);
    // Nothing is bought before the confirm piece is released.
    EXPECT_EQ(RoomLayer::amountMoney, c.money);
    EXPECT_EQ(onDiskInt(K::AmountMoney), c.money);

    confirm();
    // With exactly three prices in hand, three are paid for: the money ends at 0 and the stock at
    // 3 + 3 = 6, both in memory and on disk.
    const int paid = c.quantity * itemPrice(c.kind);
    EXPECT_EQ(RoomLayer::amountMoney, c.money - paid);
    EXPECT_EQ(RoomLayer::amountItem[size_t(c.kind)], 3 + c.quantity);
    EXPECT_EQ(onDiskInt(K::AmountMoney), c.money - paid);
    EXPECT_EQ(onDiskInt(K::amountItem, {c.kind}), 3 + c.quantity);
    for (int other = 1; other <= 4; ++other)
      if (other != c.kind) {
        EXPECT_EQ(onDiskInt(K::amountItem, {other}), 3) << "item " << other;
      }
    EXPECT_FALSE(shop()->busy);
    EXPECT_FALSE(shop()->popup.isOpen());
    EXPECT_FALSE(shop()->dimLayer->isVisible());
    EXPECT_EQ(shop()->popup.quantity, 1) << "the next popup starts at 1";
    EXPECT_EQ(nameLine(c.kind), GetCSVdata::itemName(c.kind, "ITEMNAMES") + "（" + std::to_string(3 + c.quantity) + "）");
    // Ends this case's game before the next openShop() prepares a save and launches again.
    h_.reset();
  }
}

TEST_F(ShopTest, ItemsTheStockCannotTakeAreNotSoldAndCostNothing) {
  struct Case {
    const char* what;
    int held;
    bool buyable;
    int ups;
    int quantity;  // shown before confirming
  };
  const Case cases[] = {
      {"a full stock: the buy button is off", INT_MAX, false, 0, 0},
      {"room for one: up stays at 1", INT_MAX - 1, true, 3, 1},
      {"room for two: up stops at 2", INT_MAX - 2, true, 3, 2},
  };
  const int kind = 1;
  const int money = 100 * itemPrice(kind);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stock stock;
    stock.money = money;
    stock.items[kind] = c.held;
    openShop(stock);
    auto button = listButton(kind);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->pictureName(), c.buyable ? "buy.png" : "buy_disable.png");
    EXPECT_EQ(button->isEnabled(), c.buyable);
    h_->tap(jb::Runner::centreOf(*button));
    h_->seconds(0.6);
    EXPECT_EQ(shop()->popup.isOpen(), c.buyable);
    if (c.buyable) {
      pressTimes(QuantityPopup::kUp, c.ups);
      EXPECT_EQ(shownQuantity(), c.quantity);
      confirm();
    }
    const int paid = c.quantity * itemPrice(kind);
    EXPECT_EQ(onDiskInt(K::AmountMoney), money - paid) << "only what was added is paid for";
    // Every case ends with the stock at its top: filled, never wrapped past it.
    EXPECT_EQ(onDiskInt(K::amountItem, {kind}), INT_MAX);
    EXPECT_EQ(RoomLayer::amountItem[size_t(kind)], INT_MAX);
    h_.reset();
  }
}

TEST_F(ShopTest, OneUnitShortDisablesTheBuyButtonAndATapOpensNothing) {
  Stock stock;
  // One unit below the price of kind 3. The other kinds may cost more or less than that, so their
  // expected picture is worked out from each price.
  stock.money = itemPrice(3) - 1;
  openShop(stock);
  for (int kind = 1; kind <= 4; ++kind) {
    SCOPED_TRACE(kind);
    auto button = listButton(kind);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->pictureName(), itemPrice(kind) <= stock.money ? "buy.png" : "buy_disable.png");
  }
  // Taken after the launch and the opening of the shop, so that a difference can come only from
  // the tap on the disabled button.
  const auto before = jbtest::bytesOf(dir_.path());
  h_->tap(jb::Runner::centreOf(*listButton(3)));
  h_->seconds(0.6);
  EXPECT_FALSE(shop()->popup.isOpen());
  EXPECT_FALSE(shop()->busy);
  EXPECT_TRUE(analytics_->events.empty()) << "no event for a disabled button";
  EXPECT_TRUE(jbtest::sameBytes(jbtest::bytesOf(dir_.path()), before));
}

TEST_F(ShopTest, ABuyButtonSendsTheItemsEventWithItsCrashLogLine) {
  // Entry 0 is a filler so that the kind can be used as the index.
  const char* names[] = {"", "开罐器", "护手霜", "化妆品", "防腐剂"};
  for (int kind = 1; kind <= 4; ++kind) {
    SCOPED_TRACE(kind);
    openShop({});
    // The host is shared by the four rounds and may also have heard from the launch, so both lists
    // are emptied just before the tap under test.
    analytics_->events.clear();
    analytics_->logLines.clear();
    openPopup(kind);
    EXPECT_EQ(jb::Audio::shared().lastEffect(), "select.mp3");
    ASSERT_EQ(analytics_->events.size(), 1u);
    EXPECT_EQ(analytics_->events[0], std::string("商店页面|点击道具|") + names[kind] + "|1");
    ASSERT_EQ(analytics_->logLines.size(), 1u);
    // The log line carries the same three parts as the event, joined by " _ " and without the
    // value.
    EXPECT_EQ(analytics_->logLines[0], std::string("商店页面 _ 点击道具 _ ") + names[kind]);
    h_.reset();
  }
}

// ---------------------------------------------------------------------------------------------
// Sales

TEST_F(ShopTest, ASaleIsHeldToTheCansInStockAndEmptyingATypeDisablesIt) {
  struct Case {
    const char* what;
    int stock;
    int ups, downs;
    int quantity;
  };
  const Case cases[] = {
      {"one can: up stays at 1", 1, 3, 0, 1},
      {"three cans: up stops at 3", 3, 5, 0, 3},
      {"three cans: up to the limit, one down", 3, 5, 1, 2},
  };
  const int type = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stock stock;
    // The second type is there to show that selling one type leaves another alone.
    stock.cans = {{type, c.stock}, {2, 4}};
    openShop(stock);
    tapTab(true);
    ASSERT_TRUE(shop()->sellMode);
    EXPECT_EQ(listButton(type)->pictureName(), "sale.png");
    openPopup(type);
    pressTimes(QuantityPopup::kUp, c.ups);
    pressTimes(QuantityPopup::kDown, c.downs);
    EXPECT_EQ(shownQuantity(), c.quantity);
    EXPECT_EQ(RoomLayer::amountCan[type], c.stock) << "nothing sold before the confirm";
    confirm();
    // Selling three of three leaves 0 and turns the button off; with one press down, two are sold
    // and the one left keeps it on.
    const int left = c.stock - c.quantity;
    EXPECT_EQ(RoomLayer::amountMoney, 1000 + c.quantity * canPrice(type));
    EXPECT_EQ(onDiskInt(K::AmountMoney), 1000 + c.quantity * canPrice(type));
    EXPECT_EQ(RoomLayer::amountCan[type], left);
    EXPECT_EQ(onDiskInt(K::amountCan, {type}), left);
    EXPECT_EQ(onDiskInt(K::amountCan, {2}), 4) << "another type keeps its cans";
    EXPECT_EQ(listButton(type)->pictureName(), left > 0 ? "sale.png" : "sale_disable.png");
    EXPECT_EQ(nameLine(type), GetCSVdata::girlsname(type, "GIRLSNAME") + "（" + std::to_string(left) + "）");
    h_.reset();
  }
}

TEST_F(ShopTest, NoStockDisablesTheSellButtonAndTheCanPictureFollowsWhetherItWasMade) {
  Stock stock;
  stock.cans = {{1, 2}, {12, 1}};
  stock.madeCans = {12};
  openShop(stock);
  tapTab(true);
  // Stock decides the button and the made flag decides the picture, independently of each other:
  // type 1 has stock but no flag, type 12 has both, and types 5 and 29 have neither.
  struct Row {
    int type;
    const char* button;
    const char* picture;
  };
  // A can in stock that was never made (an edited save, a reward) still shows the plain can.
  const Row rows[] = {{1, "sale.png", "tablecan.png"},
                      {5, "sale_disable.png", "tablecan.png"},
                      {12, "sale.png", "bijo12.png"},
                      {29, "sale_disable.png", "tablecan.png"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    ASSERT_TRUE(listButton(r.type));
    EXPECT_EQ(listButton(r.type)->pictureName(), r.button);
    EXPECT_EQ(canPictureOf(r.type), r.picture);
  }
  const auto before = jbtest::bytesOf(dir_.path());
  h_->tap(jb::Runner::centreOf(*listButton(5)));
  h_->seconds(0.6);
  EXPECT_FALSE(shop()->popup.isOpen()) << "nothing to sell";
  EXPECT_TRUE(jbtest::sameBytes(jbtest::bytesOf(dir_.path()), before));
}

TEST_F(ShopTest, AMadeCanShowsItsGirlsPictureInThePopup) {
  Stock stock;
  stock.cans = {{7, 1}};
  stock.madeCans = {7};
  openShop(stock);
  tapTab(true);
  EXPECT_EQ(canPictureOf(7), "bijo07.png");
  openPopup(7);
  bool shown = false;
  // Searches the pieces by picture name, since the girl's picture may be any of them.
  for (const auto& p : shop()->popup.pieces) shown = shown || p->pictureName() == "bijo07.png";
  EXPECT_TRUE(shown);
  EXPECT_EQ(piece(QuantityPopup::kConfirm)->pictureName(), "sale_halfround.png");
  EXPECT_TRUE(h_->byText(std::to_string(canPrice(7)) + "円"));
}

TEST_F(ShopTest, EachTradeIsOneCommitOfTheSave) {
  for (const bool sell : {false, true}) {
    SCOPED_TRACE(sell ? "a sale" : "a purchase");
    Stock stock;
    stock.cans = {{2, 3}};
    openShop(stock);
    if (sell) tapTab(true);
    const int row = sell ? 2 : 4;
    openPopup(row);
    press(QuantityPopup::kUp);
    int commits = 0;
    // The observer is set just around the confirm, so commits made by the launch or the popup's
    // opening are not counted. It is removed before `commits`, which it holds by reference, goes
    // out of scope.
    jarbloom::store().setCommitObserver([&] { ++commits; });
    confirm();
    jarbloom::store().setCommitObserver({});
    // Money and stock reach the disk together, so a kill keeps both or neither.
    EXPECT_EQ(commits, 1);
    // One press up makes the quantity 2: the sale leaves 3 - 2 = 1 can, and the purchase brings
    // the item to 3 + 2 = 5.
    EXPECT_EQ(onDiskInt(K::AmountMoney), sell ? 1000 + 2 * canPrice(2) : 1000 - 2 * itemPrice(4));
    if (sell) {
      EXPECT_EQ(onDiskInt(K::amountCan, {2}), 1);
    } else {
      EXPECT_EQ(onDiskInt(K::amountItem, {4}), 5);
    }
    h_.reset();
  }
}

// ---------------------------------------------------------------------------------------------
// Nothing changes until the confirm piece is released

TEST_F(ShopTest, ClosingThePopupOrLettingGoOfConfirmElsewhereChangesNothing) {
  for (const bool sell : {false, true}) {
    SCOPED_TRACE(sell ? "selling" : "buying");
    Stock stock;
    stock.cans = {{3, 5}};
    openShop(stock);
    if (sell) tapTab(true);
    const int row = sell ? 3 : 1;
    const auto memoryItems = RoomLayer::amountItem;
    const auto memoryCans = RoomLayer::amountCan;
    const auto before = jbtest::bytesOf(dir_.path());

    // Pressed, then the finger slides off and lifts beside it: the pressed picture goes back.
    openPopup(row);
    // The quantity is raised first so that the final check for 1 can tell a reset from a number
    // that never moved.
    pressTimes(QuantityPopup::kUp, 2);
    auto confirmPiece = piece(QuantityPopup::kConfirm);
    const jb::Vec2 on = jb::Runner::centreOf(*confirmPiece);
    // The finger is driven step by step here because a tap would lift where it came down. The
    // frame after each step lets the game react before the next one.
    runner().touchDown(on);
    h_->frames(1);
    EXPECT_EQ(confirmPiece->pictureName(), sell ? "sale_halfround_tap.png" : "buy_halfround_tap.png");
    EXPECT_EQ(jb::Audio::shared().lastEffect(), "se_maoudamashii_system46.mp3");
    runner().touchMove(on + jb::Vec2(0, -80));
    h_->frames(1);
    runner().touchUp(on + jb::Vec2(0, -80));
    h_->frames(1);
    EXPECT_EQ(confirmPiece->pictureName(), sell ? "sale_halfround.png" : "buy_halfround.png");
    EXPECT_TRUE(shop()->popup.isOpen());

    // A finger that comes down beside it and lifts on it buys nothing either.
    runner().touchDown(on + jb::Vec2(-130, 0));
    h_->frames(1);
    runner().touchUp(on);
    h_->frames(1);
    EXPECT_TRUE(shop()->popup.isOpen());

    // The close piece: the popup shrinks away and the list takes touches again.
    press(QuantityPopup::kClose);
    EXPECT_FALSE(piece(QuantityPopup::kConfirm)->isVisible()) << "the pieces go at once";
    h_->seconds(0.5);
    EXPECT_FALSE(shop()->popup.isOpen());
    EXPECT_FALSE(shop()->busy);
    EXPECT_FALSE(shop()->dimLayer->isVisible());
    EXPECT_TRUE(shop()->table->isTouchEnabled());
    EXPECT_TRUE(listButton(row)->isTouchEnabled());

    EXPECT_EQ(RoomLayer::amountMoney, 1000);
    EXPECT_EQ(RoomLayer::amountItem, memoryItems);
    EXPECT_EQ(RoomLayer::amountCan, memoryCans);
    // Comparing the bytes of the whole save folder also catches a change to a key that this test
    // does not name.
    EXPECT_TRUE(jbtest::sameBytes(jbtest::bytesOf(dir_.path()), before))
        << "the save changed: " << jbtest::listing(jbtest::bytesOf(dir_.path()));

    // The next popup starts again at 1.
    openPopup(row);
    EXPECT_EQ(shownQuantity(), 1);
    h_.reset();
  }
}

TEST_F(ShopTest, DownAtOnePlaysNoSoundAndPiecesWaitForTheOpening) {
  openShop({});
  auto button = listButton(2);
  // Tapped directly, because openPopup() would wait until the popup has finished growing.
  h_->tap(jb::Runner::centreOf(*button));
  // Still growing: the pieces are hidden and a tap where "up" will be does nothing.
  h_->frames(3);
  auto up = piece(QuantityPopup::kUp);
  ASSERT_TRUE(up);
  EXPECT_FALSE(up->isVisible());
  h_->tap(jb::Runner::centreOf(*up));
  EXPECT_EQ(shop()->popup.quantity, 1);
  h_->seconds(0.6);
  ASSERT_TRUE(up->isVisible());

  // The number of sounds played is compared, not the name of the last one, which would look the
  // same if that sound played again.
  const int played = jb::Audio::shared().effectsPlayed();
  press(QuantityPopup::kDown);
  EXPECT_EQ(jb::Audio::shared().effectsPlayed(), played) << "down at 1 is silent";
  EXPECT_EQ(shownQuantity(), 1);

  // Held: the tap pictures show while the finger is down and go when it lifts.
  runner().touchDown(jb::Runner::centreOf(*up));
  h_->frames(1);
  EXPECT_EQ(up->pictureName(), "up_tap.png");
  runner().touchUp(jb::Runner::centreOf(*up));
  h_->frames(1);
  EXPECT_EQ(up->pictureName(), "up.png");
  EXPECT_EQ(shownQuantity(), 2);
}

// ---------------------------------------------------------------------------------------------
// Tabs

TEST_F(ShopTest, TheTabsSwitchListsAndAreIgnoredWhileThePopupIsOpen) {
  Stock stock;
  stock.cans = {{4, 2}};
  openShop(stock);
  auto s = shop();
  EXPECT_FALSE(s->sellMode);
  EXPECT_EQ(s->table->numberOfCells(), 4);
  EXPECT_EQ(s->itemTab->pictureName(), "buy_item_selected.png");
  EXPECT_EQ(s->canTab->pictureName(), "sale_unopencan_unselected.png");
  ASSERT_TRUE(s->scrollBar);
  EXPECT_FALSE(s->scrollBar->isVisible()) << "four items fit in the view";

  // The selected tab again: nothing happens.
  auto firstList = s->table;
  tapTab(false);
  EXPECT_EQ(s->table, firstList);
  EXPECT_TRUE(analytics_->events.empty());

  tapTab(true);
  EXPECT_TRUE(s->sellMode);
  EXPECT_NE(s->table, firstList) << "a new list";
  EXPECT_EQ(s->table->numberOfCells(), 29);
  EXPECT_EQ(s->itemTab->pictureName(), "buy_item_unselected.png");
  EXPECT_EQ(s->canTab->pictureName(), "sale_unopencan_selected.png");
  EXPECT_TRUE(s->scrollBar->isVisible()) << "29 cans are longer than the view";
  ASSERT_EQ(analytics_->events.size(), 1u);
  EXPECT_EQ(analytics_->events[0], "商店页面|卖出键|点击|1");
  ASSERT_EQ(analytics_->logLines.size(), 1u);
  EXPECT_EQ(analytics_->logLines[0], "商店页面 _ 卖出键 _ 点击");
  // Counts the bars among the shop's children, since the scrollBar member shows just the current
  // one and would hide an old bar left on screen.
  int scrollBars = 0;
  for (const auto& child : s->getChildren()) scrollBars += std::dynamic_pointer_cast<ScrollBarView>(child) ? 1 : 0;
  EXPECT_EQ(scrollBars, 1) << "the old list's bar went with it";

  // While the popup is open the item tab does nothing.
  openPopup(4);
  tapTab(false);
  EXPECT_TRUE(s->sellMode);
  EXPECT_EQ(s->table->numberOfCells(), 29);
  press(QuantityPopup::kClose);
  h_->seconds(0.5);

  tapTab(false);
  EXPECT_FALSE(s->sellMode);
  EXPECT_EQ(s->table->numberOfCells(), 4);
  EXPECT_EQ(s->itemTab->pictureName(), "buy_item_selected.png");
  EXPECT_EQ(s->canTab->pictureName(), "sale_unopencan_unselected.png");
  // Still one event after three taps on the item tab and one on a can's sell button, so none of
  // those sent any.
  EXPECT_EQ(analytics_->events.size(), 1u) << "only the can tab sends its event";
}

// ---------------------------------------------------------------------------------------------
// The money display

TEST_F(ShopTest, TheMoneyDisplayGroupsDigitsAndFollowsAPurchase) {
  struct Case {
    int money;
    const char* shown;
  };
  const Case cases[] = {{999, "999 / 0 commas"}, {1000, "1,000 / 1 commas"}, {1234567, "1,234,567 / 2 commas"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    Stock stock;
    stock.money = c.money;
    openShop(stock);
    EXPECT_EQ(moneyShown(), c.shown);
    auto s = shop();
    const float digits = float(std::to_string(c.money).size());
    // Each digit moves the icon 22 to the left: 999 puts it at 30 - 66 = -36 from the middle, and
    // 1234567 at 30 - 154 = -124. Commas do not count.
    EXPECT_FLOAT_EQ(s->moneyIcon->getPositionX(), s->visibleSize.width / 2 + 30 - 22 * digits);
    h_.reset();
  }

  Stock stock;
  // Paying one price from 1000 + price - 1 leaves 999, so a digit group and its comma have to
  // disappear.
  stock.money = 1000 + itemPrice(1) - 1;  // one purchase takes it below four digits
  openShop(stock);
  openPopup(1);
  confirm();
  auto s = shop();
  const std::string left = std::to_string(999);
  EXPECT_EQ(moneyShown(), left + " / 0 commas");
  EXPECT_EQ(s->moneyDigits.size(), 1u) << "the old digits are gone";
  // Both comma sprites stay in the list and are merely hidden, unlike the digit groups, which are
  // rebuilt.
  EXPECT_EQ(s->moneyCommas.size(), 2u);
  EXPECT_FLOAT_EQ(s->moneyIcon->getPositionX(), s->visibleSize.width / 2 + 30 - 22 * 3);
  int labels = 0;
  for (const auto& child : s->getChildren()) labels += std::dynamic_pointer_cast<jb::LabelAtlas>(child) ? 1 : 0;
  EXPECT_EQ(labels, 1) << "one digit group on the screen";
}

// ---------------------------------------------------------------------------------------------
// Back to the room

TEST_F(ShopTest, TheCloseButtonLeadsBackToARoomThatShowsTheNewCounts) {
  Stock stock;
  stock.cans = {{6, 3}};
  openShop(stock);
  const int modal = onDiskInt(K::modalinter);

  // Sell two cans of type 6, buy one hand cream.
  tapTab(true);
  openPopup(6);
  press(QuantityPopup::kUp);
  confirm();
  EXPECT_EQ(RoomLayer::amountCan[6], 1);
  tapTab(false);
  openPopup(2);
  confirm();
  EXPECT_EQ(RoomLayer::amountItem[2], 4);
  const int money = 1000 + 2 * canPrice(6) - itemPrice(2);

  // Ignored while a popup is open.
  openPopup(1);
  ASSERT_TRUE(shop()->busy);
  h_->tap(jb::Runner::centreOf(*shop()->closeButton));
  h_->seconds(0.5);
  ASSERT_TRUE(shop()) << "the close button waits for the popup";
  press(QuantityPopup::kClose);
  h_->seconds(0.5);

  const jb::Vec2 close = jb::Runner::centreOf(*shop()->closeButton);
  h_->tap(close);
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "select.mp3");
  EXPECT_EQ(onDiskInt(K::modalinter), modal + 1);
  h_->tap(close);  // again, while the room slides in
  EXPECT_EQ(onDiskInt(K::modalinter), modal + 1) << "one visit counted once";
  h_->seconds(1);
  EXPECT_FALSE(shop());
  room_ = RoomLayer::roomlayernode.lock();
  ASSERT_TRUE(room_) << "a room was built";
  EXPECT_EQ(RoomLayer::amountMoney, money);
  EXPECT_EQ(RoomLayer::amountItem[2], 4);
  EXPECT_EQ(RoomLayer::amountCan[6], 1);
  std::string digits;
  for (auto it = room_->counters.moneyDigits.rbegin(); it != room_->counters.moneyDigits.rend(); ++it) digits += (*it)->getString();
  EXPECT_EQ(digits, std::to_string(money)) << "the room's money counter";
  EXPECT_EQ(onDiskInt(K::AmountMoney), money);
}

// The closed-dialogs counter of an edited save at the top of an int: closing the shop keeps it
// there (it used to wrap negative), so the room after it still shows its interstitial.
TEST_F(ShopTest, ADialogCounterAtItsTopStillBringsTheInterstitial) {
  for (int saved : {INT_MAX - 1, INT_MAX}) {
    SCOPED_TRACE(saved);
    openShop({});
    h_->store().setInt(K::key(K::modalinter), saved);
    h_->store().flush();
    analytics_->interstitials = 0;
    // The room that follows is built at once, and reads the counter.
    h_->tap(jb::Runner::centreOf(*shop()->closeButton));
    h_->seconds(1);
    ASSERT_TRUE(RoomLayer::roomlayernode.lock()) << "a room was built";
    EXPECT_EQ(analytics_->interstitials, 1);
    EXPECT_EQ(onDiskInt(K::modalinter), 0) << "reset by the interstitial it brought";
    h_.reset();
  }
}

// ---------------------------------------------------------------------------------------------
// The quantity rule on its own, at the edges an edited save can reach

TEST(QuantityRule, NeverPastTheStockOrTheMoneyAndNeverWraps) {
  struct Case {
    bool sell;
    int quantity, stock, money, price;
    bool raises;
  };
  const Case cases[] = {
      {true, 1, 1, 0, 100, false},       {true, 1, 2, 0, 100, true},
      {true, 2, 2, 0, 100, false},       {false, 1, 0, 100, 100, false},
      {false, 1, 0, 200, 100, true},     {false, 1, 0, 199, 100, false},
      {false, 2, 0, INT_MAX, INT_MAX / 2, false},  // 3 x INT_MAX / 2 would wrap in an int
      {true, INT_MAX, INT_MAX, 0, 1, false},
      // Buying, the items held must take the next unit: a count stops at its top.
      {false, 1, INT_MAX - 1, INT_MAX, 1, false},
      {false, 1, INT_MAX - 2, INT_MAX, 1, true},
      {false, 0, INT_MAX, INT_MAX, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.quantity) + " of " + std::to_string(c.stock) + " / " + std::to_string(c.money));
    EXPECT_EQ(QuantityPopup::canRaise(c.sell, c.quantity, c.stock, c.money, c.price), c.raises);
  }
}

}  // namespace
