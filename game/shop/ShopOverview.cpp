// The shop screen: the item list and the can list under two tabs, the quantity popup that buys or
// sells, the shop's own money display, and the way back to the room.
#include "game/shop/ShopOverview.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "game/data/Amountdata.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SavedCount.h"
#include "game/data/SaveTransaction.h"
#include "game/host/Analytics.h"
#include "game/room/RoomLayer.h"
#include "game/room/RoomPieces.h"
#include "game/room/TopScroll.h"
#include "game/widgets/DialogPlacement.h"
#include "game/widgets/PopupAnimation.h"
#include "game/widgets/RectForSprite.h"
#include "game/widgets/ScrollBarView.h"
#include "game/text/Strings.h"
#include "game/text/TableTexts.h"

using jarbloom::gameLabel;

namespace keys = jarbloom::keys;

namespace {

// A list card's words start here; its picture keeps this far from them and from the card's edges.
constexpr float kNameX = 70;
constexpr float kCardMargin = 2;

// The list and its bar sit lowest; the dim layer covers them (and the bar's z 1000), the popup
// sits on the dim layer, and the frame picture is over everything.
constexpr int kDimZ = 1100;
constexpr int kPopupZ = 1200;
constexpr int kFrameZ = 1300;

constexpr float kHeaderGap = 152.5f;  // what the header, the tabs and the foot leave of the height
constexpr float kListY = 50;

struct ItemLook {
  const char* picture;
  const char* description;  // its key in the strings tables
  const char* eventLabel;  // the analytics label, fixed whatever the table calls the item
};
// Entry 0 is blank so that an item kind, which starts at 1, is the index itself. Kinds must pass
// validItem() before they are used here.
constexpr ItemLook kItems[ShopOverview::kItemKinds + 1] = {
    {"", "", ""},
    {"canopener.png", "shop.item1", "开罐器"},
    {"handcream.png", "shop.item2", "护手霜"},
    {"pancake.png", "shop.item3", "化妆品"},
    {"preservative.png", "shop.item4", "防腐剂"},
};

// The digit pictures hold ".", "/", "0".."9" in cells of 68 x 92 pixels.
constexpr int kDigitWidth = 68;
constexpr int kDigitHeight = 92;
// A digit's cell is its character code less this one: '0' is 48 - 46, cell 2, which starts 136
// pixels in. The order of the cells in the picture has to follow the character codes.
constexpr int kFirstDigitChar = '.';

bool validItem(int kind) { return kind >= 1 && kind <= ShopOverview::kItemKinds; }
bool validType(int type) { return type >= 1 && type <= ShopOverview::kGirlTypes; }

std::string yen(int n) { return jarbloom::trf("money.yen", n); }


// A type whose flag is not set gets the one shared can picture, so the list and the popup do not
// give its own look away.
std::string canPictureOf(int type, bool made) { return made ? jarbloom::canPicture(type) : "tablecan.png"; }

}  // namespace

jb::ScenePtr ShopOverview::createScene() { return jb::Scene::createWith(create()); }

std::shared_ptr<ShopOverview> ShopOverview::create() { return jb::createNode<ShopOverview>(); }

// Works only while a shared pointer owns the screen. The callbacks keep this weak pointer because
// the screen owns the buttons and the listener that hold them: a strong one would close a circle
// and the screen would never be freed.
std::weak_ptr<ShopOverview> ShopOverview::weakSelf() {
  return std::static_pointer_cast<ShopOverview>(shared_from_this());
}

std::string ShopOverview::IntToString(int value) { return std::to_string(value); }

int ShopOverview::itemPrice(int kind) { return GetCSVdata::itemPlice(kind, "ITEMPLICE1"); }
int ShopOverview::canPrice(int type) { return GetCSVdata::closecanplice(type, "CLOSECANPLICE"); }

bool ShopOverview::init() {
  visibleSize = jb::Director::shared().getVisibleSize();
  // The card's height plus 10 left free between rows. It has to be known before the list is built,
  // since the list asks for the cell size as it loads.
  cellHeight = jb::Sprite::create("bg_listcell.png")->getContentSize().height + 10;
  const float W = visibleSize.width, H = visibleSize.height;
  auto weak = weakSelf();

  touchListener = jb::TouchListener::create();
  touchListener->setSwallowTouches(true);
  touchListener->onTouchBegan = [weak](jb::Touch& touch) {
    auto self = weak.lock();
    return self ? self->onTouchBegan(touch) : false;
  };
  touchListener->onTouchEnded = [weak](jb::Touch& touch) {
    if (auto self = weak.lock()) self->onTouchEnded(touch);
  };
  // A touch taken away ends nothing: the pressed pictures go back, no trade.
  touchListener->onTouchCancelled = [weak](jb::Touch&) {
    if (auto self = weak.lock()) {
      // Only the pending trade is dropped. A step made with an arrow stays, because the quantity
      // changed when the touch began.
      self->popup.confirmHeld = false;
      if (auto confirm = self->popup.picture(QuantityPopup::kConfirm))
        confirm->setTexture(self->sellMode ? "sale_halfround.png" : "buy_halfround.png");
      if (auto up = self->popup.picture(QuantityPopup::kUp)) up->setTexture("up.png");
      if (auto down = self->popup.picture(QuantityPopup::kDown)) down->setTexture("down.png");
    }
  };
  addTouchListener(touchListener);

  auto background = jb::Sprite::create("bg_whitewall.png");
  background->setAnchorPoint({0, 0});
  background->setPosition(0, 0);
  addChild(background);
  auto header = jb::Sprite::create("bg_header_yellow.png");
  header->setAnchorPoint({0, 1});
  header->setPosition(0, H);
  addChild(header);
  const float headerHeight = header->getContentSize().height;
  auto title = jb::Sprite::create("text_shop.png");
  title->setAnchorPoint({0.5f, 1});
  title->setPosition(W / 2, H);
  addChild(title);

  sellMode = false;
  busy = false;
  popup.quantity = 1;
  // The flags are read once, when the screen is built, and must be in place before any can row or
  // can popup picks its picture. Slot 0 is left alone, as types start at 1.
  for (int type = 1; type <= kGirlTypes; ++type) unlockcans[size_t(type)] = Amountdata::unlockcans(type);

  moneyIcon = jb::Sprite::create("money.png");
  moneyIcon->setAnchorPoint({0, 0});
  moneyIcon->setPosition(moneyIconHome());
  addChild(moneyIcon);
  yenSign = jb::Sprite::create("yen_yellow.png");
  yenSign->setAnchorPoint({0, 0});
  yenSign->setPosition(W / 2 + 55, H - yenSign->getContentSize().height - 30);
  addChild(yenSign);
  createMoneyLabel();

  closeButton = jb::Button::create("close_yellow.png", "close_yellow_tap.png");
  const jb::Size closeSize = closeButton->getContentSize();
  closeButton->setPosition(W - closeSize.width / 2 - 5, H - closeSize.height / 2 - 5);
  closeButton->addTouchEventListener([weak](jb::Button* sender, jb::TouchEventType type) {
    if (auto self = weak.lock()) self->touchEventClose(sender, type);
  });
  addChild(closeButton);

  itemTab = jb::Sprite::create("buy_item_selected.png");
  itemTab->setAnchorPoint({0, 1});
  itemTab->setPosition(0, H - headerHeight);
  addChild(itemTab);
  canTab = jb::Sprite::create("sale_unopencan_unselected.png");
  canTab->setAnchorPoint({0, 1});
  canTab->setPosition(W / 2, H - headerHeight);
  addChild(canTab);

  // Loading the list calls back into this object at once for row counts, sizes and cells, so the
  // cell height, the mode and the can flags are all set above.
  createTableview();

  dimLayer = jb::LayerColor::create({0, 0, 0, 200});
  dimLayer->setPosition(0, 0);
  dimLayer->setVisible(false);
  addChild(dimLayer, kDimZ);
  auto frame = jb::Sprite::create("photoframe2.png");
  frame->setAnchorPoint({0, 0});
  frame->setPosition(0, 0);
  addChild(frame, kFrameZ);
  return true;
}

// ============================================================================================
// The list
// ============================================================================================

void ShopOverview::createTableview() {
  // The list is rebuilt whole, on the first build and on each tab change. The old list and bar
  // come off the screen first, since the members are about to point at new ones and the old nodes
  // would stay visible.
  if (table) table->removeFromParent();
  if (scrollBar) scrollBar->removeFromParent();
  // Emptied before the new list loads: scrollViewDidScroll() tests this pointer, and a scroll
  // reported during loading must not refresh a bar made for the removed list.
  scrollBar.reset();
  table = jb::TableView::create(this, {visibleSize.width, visibleSize.height - kHeaderGap});
  table->setDirection(jb::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(jb::TableView::VerticalFillOrder::TopDown);
  table->setPosition(0, kListY);
  table->setDelegate(this);
  addChild(table);
  // Loaded before the bar is made: the bar sizes itself from the list's content.
  table->reloadData();
  scrollBar = ScrollBarView::create(table, ScrollBarView::BarType::VerticalIn);
}

// Both tabs share one list class and differ only by this mode, so the mode has to be settled
// before the list loads.
ssize_t ShopOverview::numberOfCellsInTableView(jb::TableView*) { return sellMode ? kGirlTypes : kItemKinds; }

jb::Size ShopOverview::tableCellSizeForIndex(jb::TableView*, ssize_t) {
  return {visibleSize.width, cellHeight};
}

void ShopOverview::scrollViewDidScroll(jb::ScrollView*) {
  if (scrollBar) scrollBar->refresh();
}

jb::TableViewCellPtr ShopOverview::tableCellAtIndex(jb::TableView* view, ssize_t idx) {
  auto cell = view->dequeueCell();
  if (!cell) cell = jb::TableViewCell::create();
  // A reused cell still holds the card of the row it showed before. The fill methods only add
  // children, so without this the old words and button would lie under the new ones.
  cell->removeAllChildren();
  // List indexes start at 0 but kinds and types at 1: index 0 is item 1 or can type 1, and this
  // number becomes the button's tag.
  const int row = int(idx) + 1;
  if (sellMode) cellForCan(*cell, row);
  else cellForItem(*cell, row);
  return cell;
}

void ShopOverview::addListButton(jb::TableViewCell& cell, bool enabled, const char* normal, const char* pressed,
                                 const char* disabled, int row) {
  auto button = jb::Button::create(normal, pressed, disabled);
  button->setAnchorPoint({1, 0.5f});
  button->setPosition(visibleSize.width - 18, 40);
  button->setTag(row);
  // Two separate switches: this one says whether the row can be traded at all, the touch switch
  // below whether the popup lets the list react. setListButtonsTouchable() changes only the
  // second, so a row that cannot be traded stays disabled.
  button->setEnabled(enabled);
  // A button made while the popup closes waits, like the others, for the popup to be gone.
  button->setTouchEnabled(!busy);
  auto weak = weakSelf();
  button->addTouchEventListener([weak](jb::Button* sender, jb::TouchEventType type) {
    if (auto self = weak.lock()) self->touchEvent1(sender, type);
  });
  cell.addChild(button);
}

void ShopOverview::fillCell(jb::TableViewCell& cell, const ListRow& look) {
  auto background = jb::Sprite::create("bg_listcell.png");
  background->setAnchorPoint({0, 0});
  background->setPosition(8, 0);
  cell.addChild(background);

  addListButton(cell, look.enabled, look.button, look.buttonPressed, look.buttonDisabled, look.row);

  auto picture = jb::Sprite::create(look.picture);
  picture->setAnchorPoint({0, 0});
  picture->setPosition(look.pictureAt);
  // The scale given is for pictures of the size it was set for; ours is held to the card's
  // picture place: under its top edge and left of the name at 70.
  const jb::Size drawn = picture->getContentSize();
  // For a can at x 10 the width left is 70 - 10 - 2 = 58. If the height allows it, a picture 50
  // wide is drawn at 58 / 50 = 1.16 instead of the 1.2 asked for, while one 40 wide keeps 1.2. The
  // scale is never raised above the given one.
  const float roomUp = background->getContentSize().height - look.pictureAt.y - kCardMargin;
  const float roomRight = kNameX - look.pictureAt.x - kCardMargin;
  float scale = look.pictureScale;
  // A picture without a size skips these tests, which would otherwise divide by zero.
  if (drawn.height > 0) scale = std::min(scale, roomUp / drawn.height);
  if (drawn.width > 0) scale = std::min(scale, roomRight / drawn.width);
  picture->setScale(scale);
  cell.addChild(picture);

  auto name = gameLabel(look.nameLine, 20, jb::Color3B::black(), jb::TextHAlignment::Left);
  name->setScale(0.8f);
  name->setAnchorPoint({0, 1});
  name->setPosition(kNameX, look.nameTop);
  cell.addChild(name);

  // The price line under the name.
  const float priceY = look.nameTop - 30;
  auto coin = jb::Sprite::create("money.png");
  coin->setAnchorPoint({0, 0.5f});
  coin->setPosition(70, priceY);
  cell.addChild(coin);
  auto priceLabel = gameLabel(yen(look.price), 20, jb::Color3B::black(), jb::TextHAlignment::Left);
  priceLabel->setScale(0.7f);
  priceLabel->setAnchorPoint({0, 0.5f});
  priceLabel->setPosition(94, priceY);
  cell.addChild(priceLabel);

  // Can rows set no description and end at the price line. For an item, whose name starts at 76,
  // the price is centred at 46 and the description hangs from 32.
  if (!look.description.empty()) {
    auto description = gameLabel(look.description, 20, {128, 128, 128}, jb::TextHAlignment::Left);
    description->setScale(0.7f);
    description->setAnchorPoint({0, 1});
    description->setPosition(70, priceY - 14);
    cell.addChild(description);
  }
  // Each row is a card: what it shows stays on it, the can and the coin clear of the words.
  jarbloom::NodeGroup onCard(cell.getChildren().begin(), cell.getChildren().end());
  jarbloom::declareDialog(background, {&onCard});
  jb::layout::markPiece(*picture);
  jb::layout::markPiece(*coin);
}

void ShopOverview::cellForItem(jb::TableViewCell& cell, int kind) {
  ListRow look;
  look.row = kind;
  look.price = itemPrice(kind);
  // The button is live when one single unit could be bought: the money covers it and the stock can
  // still take it. A trade reloads the list, so this is judged again with the new amounts.
  look.enabled =
      RoomLayer::amountMoney >= look.price && jarbloom::roomFor(RoomLayer::amountItem[size_t(kind)]) > 0;
  look.button = "buy.png";
  look.buttonPressed = "buy_tap.png";
  look.buttonDisabled = "buy_disable.png";
  look.picture = kItems[kind].picture;
  look.pictureAt = {20, 17.5f};
  look.nameLine = jarbloom::trf("name.count", jarbloom::shown::itemName(kind), RoomLayer::amountItem[size_t(kind)]);
  look.nameTop = 76;
  look.description = jarbloom::tr(kItems[kind].description);
  fillCell(cell, look);
}

// A type with no cans keeps its row, showing a count of 0 and a disabled button, so a row's number
// is the type whatever the player holds.
void ShopOverview::cellForCan(jb::TableViewCell& cell, int type) {
  const int stock = RoomLayer::amountCan[size_t(type)];
  ListRow look;
  look.row = type;
  look.price = canPrice(type);
  look.enabled = stock > 0;
  look.button = "sale.png";
  look.buttonPressed = "sale_tap.png";
  look.buttonDisabled = "sale_disable.png";
  look.picture = canPictureOf(type, unlockcans[size_t(type)]);
  look.pictureAt = {10, 10};
  look.pictureScale = 1.2f;
  look.nameLine = jarbloom::trf("name.count", jarbloom::shown::girlName(type, RoomLayer::girlsname[size_t(type)]), stock);
  look.nameTop = 66;  // 10 lower than an item's: the can picture is taller
  fillCell(cell, look);
}

void ShopOverview::setListButtonsTouchable(bool on) {
  if (!table) return;
  // Only cells now on screen are reached. A cell filled later takes its state from busy in
  // addListButton(), so the two places have to agree.
  for (const auto& cell : table->visibleCells())
    for (const auto& child : cell->getChildren())
      if (auto button = std::dynamic_pointer_cast<jb::Button>(child)) button->setTouchEnabled(on);
}

void ShopOverview::touchEvent1(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || busy || !sender) return;
  const int row = sender->getTag();
  // The tag goes on to index the stock arrays and kItems, and the limit depends on the tab: a tag
  // of 5 is a can type but no item.
  if (sellMode ? !validType(row) : !validItem(row)) return;
  jb::Audio::shared().playEffect("select.mp3");
  createFrame(sellMode, row);
  if (!sellMode) Analytics::SendEvent("商店页面", "点击道具", kItems[row].eventLabel, 1);
}

void ShopOverview::showTab(bool sell) {
  // The tab pictures are also state: onTouchEnded() compares their names to learn which tab is
  // unselected. A renamed picture has to be changed there too.
  itemTab->setTexture(sell ? "buy_item_unselected.png" : "buy_item_selected.png");
  canTab->setTexture(sell ? "sale_unopencan_selected.png" : "sale_unopencan_unselected.png");
  // Set before the rebuild, because the row count and the cells are chosen by this mode while the
  // list loads.
  sellMode = sell;
  createTableview();
}

// ============================================================================================
// The quantity popup
// ============================================================================================

void ShopOverview::createFrame(bool sell, int row) {
  if (popup.isOpen()) return;
  table->stopAnimatedScroll();
  table->setTouchEnabled(false);
  // From here until destroyFrame() the list buttons, the tabs and the way back to the room all
  // ignore touches, which covers both animations as well as the open popup.
  busy = true;
  dimLayer->setVisible(true);
  setListButtonsTouchable(false);

  popup.row = row;
  popup.quantity = 1;
  popup.confirmHeld = false;
  // The price is taken once for the whole popup, so the figure shown, the limit on the quantity
  // and the sum traded all come from the same number.
  popup.unitPrice = sell ? canPrice(row) : itemPrice(row);
  const float cx = visibleSize.width / 2, cy = visibleSize.height / 2;

  // Pieces start hidden unless told otherwise, which also keeps them from reacting until
  // visiblePopUp(). The background must be added first, as the animations and
  // hideAllButBackground() take the front piece for it; the others go one z higher to lie over it.
  auto add = [this](const std::shared_ptr<jb::Node>& piece, int tag, jb::Vec2 at, bool hidden = true) {
    piece->setTag(tag);
    piece->setPosition(at);
    piece->setVisible(!hidden);
    addChild(piece, tag == QuantityPopup::kBackground ? kPopupZ : kPopupZ + 1);
    popup.pieces.push_back(piece);
  };

  auto background = jb::Sprite::create("popupbg_227-127.png");
  background->setScale(0.1f);
  add(background, QuantityPopup::kBackground, {cx, cy}, false);
  // This size does not follow the scale of 0.1 set above, so the pieces are laid out for the popup
  // at its full size.
  const jb::Size bs = background->getContentSize();

  add(jb::Sprite::create("money.png"), QuantityPopup::kPrice, {cx - 20, cy + 35});
  auto price = gameLabel(yen(popup.unitPrice), 17, jb::Color3B::black(), jb::TextHAlignment::Left);
  price->setAnchorPoint({0, 0.5f});
  add(price, QuantityPopup::kPrice, {cx - 8, cy + 35});

  auto box = jb::Sprite::create("bg_itemnumber.png");
  add(box, QuantityPopup::kQuantity, {cx + 5, cy - 10});
  // Kept in a member of its own because the arrows rewrite it and picture() would not find it:
  // that lookup returns sprites only, and the box has the same tag. Its right edge is fixed 8
  // inside the box, so longer text grows to the left.
  popup.quantityLabel = gameLabel(jarbloom::trf("shop.quantity", popup.quantity), 20, jb::Color3B::black(), jb::TextHAlignment::Right);
  popup.quantityLabel->setAnchorPoint({1, 0.5f});
  add(popup.quantityLabel, QuantityPopup::kQuantity, {cx + 5 + box->getContentSize().width / 2 - 8, cy - 10});

  auto picture = jb::Sprite::create(sell ? canPictureOf(row, unlockcans[size_t(row)]) : kItems[row].picture);
  picture->setScale(1.3f);
  // The tag -1 matches no named piece and lies below kConfirm, so the picture of the goods never
  // takes a touch.
  add(picture, -1, {sell ? 80.0f : 90.0f, cy});

  const jb::Vec2 confirmAt{cx + 80, cy - 10};
  add(jb::Sprite::create(sell ? "sale_halfround.png" : "buy_halfround.png"), QuantityPopup::kConfirm, confirmAt);
  // The arrows stand 24 above and 24 below the quantity row at cy - 10, so they stay centred on
  // it.
  add(jb::Sprite::create("up.png"), QuantityPopup::kUp, {confirmAt.x - 60, cy + 14});
  add(jb::Sprite::create("down.png"), QuantityPopup::kDown, {confirmAt.x - 60, cy - 34});
  // Has to be the last piece added: the edge rule below reaches it as pieces.back().
  add(jb::Sprite::create("close_yellow.png"), QuantityPopup::kClose, {cx + bs.width / 2, cy + bs.height / 2});

  // The popup's sprites are its buttons and what it sells; the close button sits on the corner.
  jarbloom::declareDialog(background, {&popup.pieces});
  for (const auto& piece : popup.pieces)
    if (piece != background && piece != box && !dynamic_cast<jb::Label*>(piece.get())) jb::layout::markPiece(*piece);
  jb::layout::onEdgeOf(*popup.pieces.back(), background);

  PopupAnimetion();
}

void ShopOverview::PopupAnimetion() {
  if (!popup.isOpen()) return;
  auto weak = weakSelf();
  // The other pieces are shown only when the background has finished growing, since they are
  // placed for its full size and do not scale with it.
  popup.pieces.front()->runAction(jarbloom::popupOpening([weak] {
    if (auto self = weak.lock()) self->visiblePopUp();
  }));
}

void ShopOverview::visiblePopUp() {
  for (const auto& piece : popup.pieces) piece->setVisible(true);
}

// Starts the shrinking and leaves the rest to destroyFrame() at its end. Until then the popup
// still counts as open and busy stays set, so no new popup can start over the closing one.
void ShopOverview::PopupAnimetionClose() {
  if (!popup.isOpen()) return;
  auto weak = weakSelf();
  auto& background = popup.pieces.front();
  // Ends an opening that may still be running: its last step would show the pieces again on a
  // popup that is going away.
  background->stopAllActions();
  background->runAction(jarbloom::popupClosing([weak] {
    if (auto self = weak.lock()) self->destroyFrame();
  }));
  // Hidden pieces are skipped by the hit test, so a second press during the shrinking can neither
  // trade nor close again.
  popup.hideAllButBackground();
  popup.confirmHeld = false;
  setListButtonsTouchable(true);
}

void ShopOverview::destroyFrame() {
  if (table) table->setTouchEnabled(true);
  // The list reloaded after a trade made its buttons while the popup was still closing.
  setListButtonsTouchable(true);
  // Released only now, after the animation, which is when the tabs, the list buttons and the close
  // button answer again.
  busy = false;
  popup.clear();
  dimLayer->setVisible(false);
}

// Arrows and close act at once on the press, while confirm only arms itself and waits for the
// release. Every path returns true, because the tabs and the trade are handled in onTouchEnded(),
// which follows only a touch that was accepted here.
bool ShopOverview::onTouchBegan(jb::Touch& touch) {
  if (!popup.isOpen()) return true;
  auto piece = popup.reactingPieceAt(touch.getLocation());
  if (!piece) return true;
  auto& audio = jb::Audio::shared();
  // The number held means different things by mode: cans that can be given away when selling,
  // items that already fill the stock when buying. canRaise() reads it accordingly.
  const int stock = sellMode ? RoomLayer::amountCan[size_t(popup.row)] : RoomLayer::amountItem[size_t(popup.row)];
  switch (piece->getTag()) {
    case QuantityPopup::kClose:
      audio.playEffect("select.mp3");
      PopupAnimetionClose();
      break;
    case QuantityPopup::kConfirm:
      audio.playEffect("se_maoudamashii_system46.mp3");
      piece->setTexture(sellMode ? "sale_halfround_tap.png" : "buy_halfround_tap.png");
      popup.confirmHeld = true;
      break;
    case QuantityPopup::kUp:
      audio.playEffect("select.mp3");
      // At the limit the sound plays but neither the number nor the arrow changes: with 3 cans
      // held and 3 chosen, a fourth is refused.
      if (QuantityPopup::canRaise(sellMode, popup.quantity, stock, RoomLayer::amountMoney, popup.unitPrice)) {
        ++popup.quantity;
        piece->setTexture("up_tap.png");
        popup.quantityLabel->setString(jarbloom::trf("shop.quantity", popup.quantity));
      }
      break;
    case QuantityPopup::kDown:
      // One is the least that can be traded; at that point the arrow does nothing and stays
      // silent.
      if (popup.quantity != 1) {
        audio.playEffect("select.mp3");
        piece->setTexture("down_tap.png");
        --popup.quantity;
        popup.quantityLabel->setString(jarbloom::trf("shop.quantity", popup.quantity));
      }
      break;
    default:
      break;
  }
  return true;
}

void ShopOverview::onTouchEnded(jb::Touch& touch) {
  const jb::Vec2 at = touch.getLocation();
  if (popup.isOpen()) {
    // Both arrows are put back whichever was pressed, as the finger may have slid away before it
    // was lifted.
    if (auto up = popup.picture(QuantityPopup::kUp)) up->setTexture("up.png");
    if (auto down = popup.picture(QuantityPopup::kDown)) down->setTexture("down.png");
    if (popup.confirmHeld) {
      popup.confirmHeld = false;
      auto confirm = popup.picture(QuantityPopup::kConfirm);
      if (confirm) confirm->setTexture(sellMode ? "sale_halfround.png" : "buy_halfround.png");
      // Only a press that is also released on the confirm piece trades.
      if (confirm && popup.reactingPieceAt(at) == confirm) trade();
    }
  }
  // A release that has just traded or closed the popup stops here too, since busy lasts through
  // the shrinking; otherwise the same touch could also switch a tab lying behind.
  if (busy) return;
  // Only the unselected tab answers. A tap on the open one would rebuild the list and lose its
  // scroll position for nothing.
  if (jarbloom::rectForSprite(*itemTab).containsPoint(at) && itemTab->pictureName() == "buy_item_unselected.png") {
    showTab(false);
  } else if (jarbloom::rectForSprite(*canTab).containsPoint(at) &&
             canTab->pictureName() == "sale_unopencan_unselected.png") {
    showTab(true);
    Analytics::SendEvent("商店页面", "卖出键", "点击", 1);
  }
}

void ShopOverview::trade() {
  const int row = popup.row;
  // Widened before multiplying: 50000 units at 50000 each make 2500000000, more than an int can
  // hold.
  const long long total = static_cast<long long>(popup.unitPrice) * popup.quantity;
  {
    // Money and stock are changed and written within one scope, which ends before the screen is
    // redrawn. The checks come ahead of any change, so a refused trade leaves both as they were
    // and the popup open.
    jarbloom::SaveTransaction save;
    if (sellMode) {
      if (!validType(row) || popup.quantity > RoomLayer::amountCan[size_t(row)]) return;
      // An edited save can hold more than an int of money: it stops at the largest, never wraps.
      RoomLayer::amountMoney = jarbloom::addCapped(RoomLayer::amountMoney, total);
      Amountdata::amountMoneySave(RoomLayer::amountMoney);
      RoomLayer::amountCan[size_t(row)] -= popup.quantity;
      Amountdata::amountCanSave(row, RoomLayer::amountCan[size_t(row)]);
    } else {
      // Items the stock could not take are not sold: the money stays.
      if (!validItem(row) || static_cast<long long>(RoomLayer::amountMoney) < total ||
          popup.quantity > jarbloom::roomFor(RoomLayer::amountItem[size_t(row)])) {
        jb::Audio::shared().playEffect("cancel.mp3");
        return;
      }
      RoomLayer::amountItem[size_t(row)] = jarbloom::addCapped(RoomLayer::amountItem[size_t(row)], popup.quantity);
      Amountdata::amountItemSave(row, RoomLayer::amountItem[size_t(row)]);
      // The test above has made sure that the total is no more than the money held, so the result
      // cannot fall below zero.
      RoomLayer::amountMoney = int(RoomLayer::amountMoney - total);
      Amountdata::amountMoneySave(RoomLayer::amountMoney);
    }
  }
  PopupAnimetionClose();
  // createMoneyLabel() only adds digits and commas, so the old ones must leave the screen before
  // their lists are emptied; afterwards nothing here could reach them.
  for (const auto& digit : moneyDigits) digit->removeFromParent();
  for (const auto& comma : moneyCommas) comma->removeFromParent();
  moneyDigits.clear();
  moneyCommas.clear();
  // createMoneyLabel() shifts the icon from wherever it stands. Without this return to its home,
  // each trade would push it further left.
  moneyIcon->setPosition(moneyIconHome());
  createMoneyLabel();
  // The same list is filled again, so names show the new counts, and buttons go dead for items the
  // money no longer covers or cans that have run out.
  table->reloadData();
}

// ============================================================================================
// Money display and the way back
// ============================================================================================

jb::Vec2 ShopOverview::moneyIconHome() const {
  const float height = moneyIcon ? moneyIcon->getContentSize().height : 0;
  return {visibleSize.width / 2 + 30, visibleSize.height - height - 30};
}

void ShopOverview::createMoneyLabel() {
  const float W = visibleSize.width, H = visibleSize.height;
  const std::string text = IntToString(RoomLayer::amountMoney);
  const auto groups = RoomLayer::digitGroups(text);
  // Each character of the amount moves the icon 22 to the left to make room: 12345 has five, so it
  // ends 110 left of its home. The commas are not counted.
  moneyIcon->setPosition(moneyIcon->getPositionX() - 22.0f * float(text.size()),
                         H - 30 - moneyIcon->getContentSize().height);
  for (size_t g = 0; g < groups.size(); ++g) {
    auto label = jb::LabelAtlas::create(groups[g], "yellownumber.png", kDigitWidth, kDigitHeight, kFirstDigitChar);
    label->setScale(0.5f);
    label->setAnchorPoint({1, 0.5f});
    // Group 0 is drawn furthest right and each following group 65 further left. The anchor is on
    // the right edge, so a short leading group stays against its neighbour.
    label->setPosition(W / 2 + 50 - 65 * float(g), H - 40);
    addChild(label);
    moneyDigits.push_back(label);
  }
  const float commaX[2] = {145, 80};
  for (int i = 0; i < 2; ++i) {
    auto comma = jb::Sprite::create("comma_yellow.png");
    comma->setAnchorPoint({0, 0});
    comma->setPosition(commaX[i], H - 50);
    comma->setTag(i);
    // A comma shows only when there is a group on its left: two groups show the first comma alone,
    // three show both. Both are made every time, so the lists can be cleared the same way after
    // any trade.
    comma->setVisible(size_t(i) + 1 < groups.size());
    addChild(comma);
    moneyCommas.push_back(comma);
  }
}

void ShopOverview::touchEventClose(jb::Button*, jb::TouchEventType type) {
  // The popup covers the screen: leaving is for when it is closed.
  if (type != jb::TouchEventType::Ended || busy) return;
  jb::Audio::shared().playEffect("select.mp3");
  {
    // This scope ends before the next scene is made, so the count is written by the time the room
    // is built.
    jarbloom::SaveTransaction save;
    keys::addToInt(keys::modalinter, {}, 1);
  }
  // The room is built anew rather than returned to, and this screen is dropped; callbacks that
  // outlive it find their weak pointer empty and do nothing.
  jb::Director::shared().replaceScene(jb::transitionProgressVertical(0.25f, TopScroll::createScene()));
}
