/*
 * Builds and runs the can workshop's screen: a list with one row per girl type, and popups for
 * stirring, for a girl's details and for the selling tip. Rows are built when the table asks for
 * them, kept in rows_ and rebuilt once rowsVersion_ has moved on. Opening the stirring or the
 * details sets busy, darkens the screen and turns the rows off, and whatever closes them has to
 * undo all three. Row buttons call their own listeners, while the sprites inside those two popups
 * are hit-tested by the screen's touch handlers.
 */
#include "game/workshop/CreateCanOverview.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/data/Amountdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/room/RoomLayer.h"
#include "game/room/RoomPieces.h"
#include "game/room/TopScroll.h"
#include "game/town/TownLayer.h"
#include "game/widgets/DialogPlacement.h"
#include "game/widgets/PopupAnimation.h"
#include "game/widgets/RectForSprite.h"
#include "game/widgets/ScrollBarView.h"
#include "game/workshop/CanRecipe.h"
#include "game/workshop/GeneOverview.h"
#include "game/workshop/WorkshopPieces.h"
#include "game/widgets/TextColours.h"
#include "game/widgets/Formatted.h"
#include "game/widgets/TutorialPointer.h"
#include "game/text/Strings.h"
#include "game/text/TableTexts.h"

using jarbloom::gameLabel;

namespace keys = jarbloom::keys;

// Picks where the close button leads: the room when true, the town when false. Being static it
// outlasts the screen, so whoever opens the workshop has to leave it set for the right way back.
bool CreateCanOverview::room = true;

using namespace workshop;

jb::ScenePtr CreateCanOverview::createScene() { return jb::Scene::createWith(create()); }

std::shared_ptr<CreateCanOverview> CreateCanOverview::create() { return jb::createNode<CreateCanOverview>(); }

// Adds the layer's own x to the rectangle, so that a hit test against a touch location still fits
// while the whole screen stands shifted sideways. Only x is corrected.
jb::Rect CreateCanOverview::rectForSprite(const jb::Node& node) const {
  jb::Rect r = jarbloom::rectForSprite(node);
  r.origin.x += getPositionX();
  return r;
}

// ============================================================================================
// Building the screen
// ============================================================================================

bool CreateCanOverview::init() {
  win_ = jb::Director::shared().getVisibleSize();
  const float W = win_.width, H = win_.height;
  stirring.resetCounts();
  busy = false;
  // Stays false until init ends. buildList already makes the table load, and its rows may be asked
  // for before lastDefinedType is known, so tableCellAtIndex must not judge the hint yet.
  hintChecked = false;

  auto listener = jb::TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](jb::Touch& t) { return onTouchBegan(t); };
  listener->onTouchMoved = [this](jb::Touch& t) { onTouchMoved(t); };
  listener->onTouchEnded = [this](jb::Touch& t) { onTouchEnded(t); };
  // A cancelled touch (a scene change, a second finger) is no release: it only lets go of the
  // pressed pictures.
  listener->onTouchCancelled = [this](jb::Touch&) { restorePressedPictures(); };
  addTouchListener(listener);

  auto background = jb::Sprite::create("bg_whitewall.png");
  background->setAnchorPoint({0, 0});
  background->setPosition(0, 0);
  addChild(background);
  // Read before buildList, because the rows choose their buttons by it and the list its scrolling.
  tutorialDone = keys::readBool(keys::tutorial3);
  sellTipPending = false;
  for (int t = 1; t <= kTypes; ++t) {
    // Both answers are copied once for the life of the screen, so building a row needs no read of
    // these from the save. makeCan updates createdOnce itself when a type is first made.
    unlocked[size_t(t)] = Amountdata::unlockgirls(t);
    createdOnce[size_t(t)] = keys::readBool(keys::firstCreate, {t});
  }

  hint = jb::Sprite::create("scroll_newcan.png");
  hint->setPosition(W / 2, hint->getContentSize().height / 2 + 110);
  hint->setTag(0);
  hint->setVisible(false);
  addChild(hint, kHintZ);
  buildList();
  buildHeader();

  geneFooter = GeneOverview::create();
  if (geneFooter) addChild(geneFooter);

  blackLayer = jb::LayerColor::create({0, 0, 0, 200});
  blackLayer->setVisible(false);
  addChild(blackLayer, kBlackZ);
  whiteLayer = jb::LayerColor::create({255, 255, 255, 255});
  // The white layer is transparent rather than hidden, since the flash in makeCan works on its
  // opacity alone.
  whiteLayer->setOpacity(0);
  addChild(whiteLayer, kWhiteZ);
  auto frame = jb::Sprite::create("photoframe2.png");
  frame->setAnchorPoint({0, 0});
  frame->setPosition(0, 0);
  addChild(frame, kFrameZ);

  if (!tutorialDone) {
    tutorialOverlay = jarbloom::tutorialShade("tutorialback4.png");
    addChild(tutorialOverlay, kTutorialZ);
    tutorialPointer = jarbloom::bobbingFinger({W - 120, H - 180}, 30, {-20, -20});
    addChild(tutorialPointer, kTutorialZ);
  }

  // The hint says some can is within reach of the genes held, wherever it is in the list.
  if (jarbloom::firstCoveredType() != 0) {
    hint->setVisible(true);
    // The same constant is the length in seconds and the number of blinks, which makes one blink a
    // second.
    hint->runAction(jb::Blink::create(float(kHintBlinks), kHintBlinks));
  }
  lastDefinedType = jarbloom::lastDefinedType();
  // In the tutorial the hint just started is stopped again, so that nothing competes with the
  // pointing finger.
  if (!tutorialDone) stopHint();
  hintChecked = true;
  return true;
}

// The list of girl types, one row per type, with its scroll bar.
void CreateCanOverview::buildList() {
  const float W = win_.width, H = win_.height;
  // This sprite is made just to be measured; the 10 added to its height is the gap between two
  // cards.
  rowSize_ = {W, jb::Sprite::create("bg_listcell.png")->getContentSize().height + 10};
  // The list starts at 110, above the gene footer, and ends at H - 60, below the header: 110 + (H
  // - 170). A change to the height has to go with one to the position.
  list = jb::TableView::create(this, {W, H - 170});
  list->setDirection(jb::ScrollView::Direction::Vertical);
  list->setVerticalFillOrder(jb::TableView::VerticalFillOrder::TopDown);
  list->setAnchorPoint({0, 0});
  list->setPosition(0, 110);
  list->setDelegate(this);
  addChild(list);
  scrollBar = ScrollBarView::create(list, ScrollBarView::BarType::VerticalIn);
  // The tutorial's list is still; its one usable button takes taps all the same.
  list->setTouchEnabled(tutorialDone);
  list->reloadData();
}

// The header with the screen's title and its close button.
void CreateCanOverview::buildHeader() {
  const float W = win_.width, H = win_.height;
  auto header = jb::Sprite::create("bg_header_yellow.png");
  header->setAnchorPoint({0, 0});
  header->setPosition(0, H - header->getContentSize().height);
  addChild(header);
  auto title = jb::Sprite::create("text_createcan.png");
  title->setAnchorPoint({0.5f, 0});
  title->setPosition(W / 2, H - 1.5f * title->getContentSize().height);
  addChild(title);
  closeButton = jb::Button::create("close_yellow.png", "close_yellow_tap.png");
  // The button's middle stands one whole button width in from the right edge, which leaves half a
  // width free beside it.
  closeButton->setPosition(W - closeButton->getContentSize().width,
                           H - closeButton->getContentSize().height / 2 - 12.5f);
  closeButton->addTouchEventListener([this](jb::Button* b, jb::TouchEventType e) { touchEventClose(b, e); });
  addChild(closeButton);
}

void CreateCanOverview::stopHint() {
  if (!hint) return;
  hint->stopAllActions();  // first: a stopped blink puts back the visibility it found
  hint->setVisible(false);
}

// Types count from 1 and rows_ from 0, so type 1 is rows_[0]. The result is null for a type out of
// range and also for a row the table has not asked for yet. The pointer leads into rows_ itself,
// so a rebuild changes what it shows.
const CreateCanOverview::Row* CreateCanOverview::row(int type) const {
  if (type < 1 || type > kTypes || !rows_[size_t(type - 1)].cell) return nullptr;
  return &rows_[size_t(type - 1)];
}

// Each index keeps a cell of its own rather than sharing cells that scroll out of view, so the
// button and label pointers in a Row stay tied to one type. An index out of range gets an empty
// cell.
jb::TableViewCellPtr CreateCanOverview::tableCellAtIndex(jb::TableView*, ssize_t idx) {
  if (idx < 0 || idx >= kRows) return jb::TableViewCell::create();
  Row& r = rows_[size_t(idx)];
  const int type = int(idx) + 1;
  // A row is built on first use and again when makeCan has raised rowsVersion_; scrolling alone
  // reuses it.
  if (!r.cell || r.builtFor != rowsVersion_) buildRow(r, type);
  // Scrolling down to the last type with a recipe means the player has seen the whole list.
  if (hintChecked && type == lastDefinedType) stopHint();
  return r.cell;
}

// Builds the row afresh inside the cell it already has, so a cell the table may still be showing
// stays the same object.
void CreateCanOverview::buildRow(Row& r, int type) {
  if (!r.cell) r.cell = jb::TableViewCell::create();
  r.cell->removeAllChildren();
  auto cell = r.cell;
  // Resetting the Row drops its pointers to the old children, among them the refusal label, which
  // touchEventRefused then makes anew. The cell is held aside first because the reset would clear
  // it too.
  r = Row{};
  r.cell = cell;
  r.builtFor = rowsVersion_;

  r.background = jb::Sprite::create("bg_listcell.png");
  r.background->setAnchorPoint({0, 0});
  r.background->setPosition(8, 0);
  r.cell->addChild(r.background);
  // A row past the last type stays blank: its card is hidden, and it gets no buttons or labels
  // that would index the type tables.
  if (type > kTypes) {
    r.background->setVisible(false);
    return;
  }
  addCreateButton(r, type);
  addPortrait(r, type);
  addNameAndRecipe(r, type);
  r.newBadge = jb::Sprite::create("new.png");
  r.newBadge->setPosition(r.newBadge->getContentSize().width / 2, 70);
  // The badge marks a can that was never made and can be paid right now, so a new type out of
  // reach does not carry it.
  r.newBadge->setVisible(!createdOnce[size_t(type)] && tutorialDone && r.enabled);
  r.cell->addChild(r.newBadge);
  applyRowTouch(r);
}

// The create button, taking taps only when the can can be paid (or is the tutorial's).
void CreateCanOverview::addCreateButton(Row& r, int type) {
  // In the tutorial type 1 is open without a check of genes or money, which fits makeCan taking no
  // payment then. Afterwards canPay decides, and the answer holds until the row is rebuilt.
  r.enabled = tutorialDone ? jarbloom::canPay(type) : type == 1;
  r.create = r.enabled ? jb::Button::create("create.png", "create_tap.png") : jb::Button::create("create_disable.png");
  r.create->setPosition(win_.width - r.create->getContentSize().width, 40);
  // The tag is how the listeners learn which type was tapped.
  r.create->setTag(type);
  if (r.enabled)
    r.create->addTouchEventListener([this](jb::Button* b, jb::TouchEventType e) { touchEvent1(b, e); });
  else
    r.create->addTouchEventListener([this](jb::Button* b, jb::TouchEventType e) { touchEventRefused(b, e); });
  r.cell->addChild(r.create);
}

// The girl's portrait with her eyes and mouth, or her silhouette while she is locked; tapped,
// it opens her details.
void CreateCanOverview::addPortrait(Row& r, int type) {
  const size_t t = size_t(type);
  const jb::Vec2 at(ajustmentPositionX(type), ajustmentPositionY(type));
  const float scale = ajustmentScale(type);
  r.portrait = jb::Button::create(unlocked[t] ? girlPicture(type, "_base.png") : jarbloom::formatted("bijo%d_sil.png", type));
  r.eyes = jb::Sprite::create(girlPicture(type, "_eye_01.png"));
  r.mouth = jb::Sprite::create(girlPicture(type, "_mouth_01.png"));
  // The three pictures get the same corner, place and scale, so that the eyes and mouth lie right
  // on the face.
  for (jb::Node* part : {static_cast<jb::Node*>(r.portrait.get()), static_cast<jb::Node*>(r.eyes.get()),
                         static_cast<jb::Node*>(r.mouth.get())}) {
    part->setAnchorPoint({0, 0});
    part->setPosition(at);
    part->setScale(scale);
    part->setTag(type);
  }
  // The eyes and mouth are siblings of the portrait, not its children, so a press effect on the
  // button alone would move the face away from under them.
  r.portrait->setPressedActionEnabled(false);
  r.portrait->addTouchEventListener([this](jb::Button* b, jb::TouchEventType e) { touchEvent2(b, e); });
  r.cell->addChild(r.portrait);
  r.cell->addChild(r.eyes);
  r.cell->addChild(r.mouth);
  r.detailBadge = jb::Sprite::create("view_detail.png");
  r.detailBadge->setPosition(50, 20);
  r.detailBadge->setTag(type);
  r.cell->addChild(r.detailBadge);
  // A silhouette has no face, so its parts are hidden rather than left out, and the Row's pointers
  // are set for locked girls too.
  if (!unlocked[t]) {
    r.detailBadge->setVisible(false);
    r.eyes->setVisible(false);
    r.mouth->setVisible(false);
  }
}

// Her name with the cans in stock, the genes her can takes, each with its count, and its price.
void CreateCanOverview::addNameAndRecipe(Row& r, int type) {
  const size_t t = size_t(type);
  const jb::Size bg = r.background->getContentSize();
  r.name = gameLabel(nameWithStock(type), 20, jb::Color3B::black());
  r.name->setScale(0.8f);
  r.name->setAnchorPoint({0, 0.5f});
  r.name->setPosition(70, bg.height - r.name->getContentSize().height * 0.5f - 10);
  r.name->setTag(type);
  r.cell->addChild(r.name);

  // The genes are laid out from where the price would stand beside the name; the price itself
  // goes on a line of its own under them, where the longest recipe still leaves it room.
  const jb::Vec2 genesAt(r.name->getPositionX() + 10, r.name->getPositionY() - 25);
  float x = float(int(genesAt.x));
  float genesBottom = genesAt.y;
  for (int k = 1; k <= jarbloom::kRecipeRows; ++k) {
    const int g = RoomLayer::needgene[size_t(k)][t];
    // Gene 0 means an unused recipe row. It is skipped without taking any width, unlike a row with
    // a gene but a count of 0, which is hidden below and still keeps its place.
    if (g == 0) continue;
    const int count = RoomLayer::needgenecount[size_t(k)][t];
    auto icon = jb::Sprite::create(jarbloom::formatted("geneicon%d.png", g));
    icon->setPosition(x, genesAt.y - icon->getContentSize().height + 20);
    r.cell->addChild(icon);
    // Tracks the lowest icon edge for placing the price. With no gene at all it keeps genesAt.y,
    // so the price still gets a sensible line.
    genesBottom = std::min(genesBottom, icon->getPositionY() - icon->getContentSize().height / 2);
    auto times = gameLabel(jarbloom::formatted("×%d", count), 20, jb::Color3B::black());
    times->setScale(0.5f);
    times->setPosition(icon->getPositionX() + 20, icon->getPositionY());
    r.cell->addChild(times);
    if (count == 0) {
      icon->setVisible(false);
      times->setVisible(false);
    }
    // Positions are cut to whole units. The first icon stands at 80, the name's 70 plus 10, and
    // after an icon 30 wide the next one stands at 130.
    x = float(int(x + icon->getContentSize().width + 20));
  }

  // Halfway between the gene icons and the card's lower border.
  const float priceY = (genesBottom + kCardBorder) / 2;
  r.priceIcon = jb::Sprite::create("money.png");
  r.priceIcon->setScale(kPriceScale);
  r.priceIcon->setPosition(genesAt.x, priceY);
  r.cell->addChild(r.priceIcon);
  r.price = gameLabel(jarbloom::trf("money.yen", RoomLayer::needmoney[t]), 20, jb::Color3B::black());
  r.price->setScale(kPriceScale);
  r.price->setAnchorPoint({0, 0.5f});
  // The icon is placed by its middle and the text by its left end, so half of the icon's scaled
  // width and a gap of 2 lie between them.
  r.price->setPosition(genesAt.x + r.priceIcon->getContentSize().width * kPriceScale / 2 + 2, priceY);
  r.cell->addChild(r.price);
}

// Works out the touch state from rowsTouchable_ and the row's own state instead of toggling it, so
// it can be called at any time. Rows not built yet have null buttons and are passed over.
void CreateCanOverview::applyRowTouch(Row& r) const {
  // The tutorial's still list keeps its one usable button.
  const bool on = rowsTouchable_;
  // A grey button says why it is grey, except in the tutorial, where only its one button works.
  if (r.create) r.create->setTouchEnabled(on && (r.enabled || tutorialDone));
  // The tag is checked before it indexes unlocked; a locked girl's silhouette takes no taps.
  if (r.portrait) r.portrait->setTouchEnabled(on && r.portrait->getTag() >= 1 &&
                                              unlocked[size_t(r.portrait->getTag())]);
}

void CreateCanOverview::setListTouchable(bool on) {
  // Kept as a field because rows can be built while a popup is open, as after makeCan's
  // reloadData, and buildRow must then leave them off as well.
  rowsTouchable_ = on;
  // The list scrolls only after the tutorial, while the rows' buttons follow the plain value, so
  // the tutorial's one button comes back without the scrolling.
  if (list) list->setTouchEnabled(on && tutorialDone);
  for (auto& r : rows_) applyRowTouch(r);
}

void CreateCanOverview::scrollViewDidScroll(jb::ScrollView*) {
  // The list can scroll before its bar exists, as buildList makes the bar after setting the
  // delegate.
  if (scrollBar) scrollBar->refresh();
}

// ============================================================================================
// The list's buttons
// ============================================================================================

void CreateCanOverview::touchEvent1(jb::Button* sender, jb::TouchEventType type) {
  // Only a finished tap counts, and busy turns away a second row's tap that arrives once a popup
  // is opening.
  if (type != jb::TouchEventType::Ended || busy || !sender) return;
  playSelect();
  if (!tutorialDone) {
    if (tutorialPointer) tutorialPointer->setVisible(false);
    if (tutorialOverlay) tutorialOverlay->setVisible(false);
  }
  // Set before the popup opens and read at its end by makeCan. onTapCreateButton resets the counts
  // in between, so that reset must leave the type alone.
  stirring.creatingType = sender->getTag();
  onTapCreateButton();
}

// Answers a tap on a grey button with the cancel sound and a short red reason beside the price.
// The tutorial stays silent, since its grey buttons say nothing about cost.
void CreateCanOverview::touchEventRefused(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || busy || !sender || !tutorialDone) return;
  const int t = sender->getTag();
  if (t < 1 || t > kTypes) return;
  jb::Audio::shared().stopAllEffects();
  jb::Audio::shared().playEffect("cancel.mp3");
  Row& r = rows_[size_t(t - 1)];
  // The message is placed by the price label, so a row without one cannot show it.
  if (!r.price) return;
  // One label per row is made on the first refusal and reused by later taps until the row is
  // rebuilt.
  if (!r.refusal) {
    r.refusal = gameLabel("", 20, jarbloom::kAlertRed);
    r.refusal->setScale(kPriceScale);
    r.refusal->setAnchorPoint({0, 0.5f});
    r.cell->addChild(r.refusal);
  }
  r.refusal->setString(refusalText(t));
  // The content size is unscaled, so the width has to be multiplied by the scale to find where the
  // price really ends.
  const float priceRight = r.price->getPositionX() + r.price->getContentSize().width * kPriceScale;
  r.refusal->setPosition(priceRight + 8, r.price->getPositionY());
  // Said once per tap: it stays long enough to read, then leaves the row as it was.
  r.refusal->stopAllActions();
  // The previous message ended transparent and hidden, so both have to be put back before the new
  // one can be seen.
  r.refusal->setOpacity(255);
  r.refusal->setVisible(true);
  r.refusal->runAction(jb::Sequence::create(jb::DelayTime::create(kRefusalSeconds), jb::FadeTo::create(0.3f, 0),
                                            jb::Hide::create()));
}

// Names the reason from the state at the moment of the tap, not from when the row was built.
// Missing genes and money together get a text of their own. The result is empty when the can could
// be paid after all.
std::string CreateCanOverview::refusalText(int type) {
  const bool genes = jarbloom::genesCover(type), money = jarbloom::moneyCovers(type);
  if (!genes && !money) return jarbloom::tr("workshop.short.both");
  if (!genes) return jarbloom::tr("workshop.short.genes");
  if (!money) return jarbloom::tr("workshop.short.money");
  // Covered but refused all the same: the type's stock can take no more cans.
  if (!jarbloom::canPay(type)) return jarbloom::tr("workshop.short.stock");
  return "";
}

// Opens the stirring popup. The tags given here are what the touch handlers search for: 1 is the
// can that onTouchMoved counts on, 0 the back button, and 2 the tutorial's finger, which takes no
// taps.
void CreateCanOverview::onTapCreateButton() {
  const float W = win_.width, H = win_.height;
  blackLayer->setVisible(true);
  busy = true;
  setListTouchable(false);
  // Leftovers of an earlier round go first; otherwise two cans could carry the same tag and old
  // moves would count towards the new can.
  stirring.close();
  stirring.resetCounts();

  auto can = jb::Sprite::create("tubo0.png");
  can->setName("tubo0");
  can->setTag(1);
  can->setPosition(W / 2, H / 2 + 60);
  addChild(can, kPopupZ);
  stirring.pieces.add(can);
  auto instruction = gameLabel(jarbloom::tr("workshop.stir"), 30, jb::Color3B::white());
  instruction->setPosition(W / 2, H / 2 - 80);
  addChild(instruction, kPopupZ);
  stirring.labels.add(instruction);

  // The tutorial gets no way back, so stirring to the end is the one way on.
  if (tutorialDone) {
    auto back = jb::Sprite::create("back.png");
    back->setTag(0);
    back->setPosition(W / 2, H / 2 - 150);
    addChild(back, kPopupZ);
    stirring.pieces.add(back);
  } else {
    const jb::Vec2 c = can->getPosition();
    const jb::Size s = can->getContentSize();
    const jb::Vec2 left(c.x - s.width / 2, c.y);
    auto pointer = jb::Sprite::create("tutorialfinger.png");
    pointer->setTag(2);
    pointer->setPosition(left);
    // The finger circles the can in four one-second moves and ends where it began, so the repeat
    // does not jump. For a can 80 by 120 at (160, 300) it goes from (120, 300) to (160, 330),
    // (200, 300), (160, 270) and back.
    pointer->runAction(jb::RepeatForever::create(jb::Sequence::create(
        jb::MoveTo::create(1, {c.x, c.y + s.height / 4}), jb::MoveTo::create(1, {c.x + s.width / 2, c.y}),
        jb::MoveTo::create(1, {c.x, c.y - s.height / 4}), jb::MoveTo::create(1, left))));
    addChild(pointer, kPopupZ + 1);
    stirring.pieces.add(pointer);
  }
}

void CreateCanOverview::touchEvent2(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || busy || !sender) return;
  const int t = sender->getTag();
  // Guards the unlocked index and turns away locked girls here too, apart from the button's own
  // touch state.
  if (t < 1 || t > kTypes || !unlocked[size_t(t)]) return;
  playSelect();
  onTapGirlsButton(t);
}

// Builds the whole detail popup at once but shows just its frame, shrunk to a tenth. The other
// parts wait hidden until the opening animation calls visiblePopUp, so they do not stand around a
// frame that is still growing.
void CreateCanOverview::onTapGirlsButton(int type) {
  const float W = win_.width, H = win_.height;
  blackLayer->setVisible(true);
  busy = true;
  setListTouchable(false);
  detail.close();

  auto base = jb::Sprite::create(girlPicture(type, "_base.png"));
  const float portraitScale = type > kTypes ? 1.2f : 1.5f;
  const jb::Vec2 at(W / 2, H / 2 + base->getContentSize().height / 2);
  // The tags count up from kBase through base, eyes and mouth, so the two values after kBase have
  // to stay free for them. The first round reuses the sprite already made for measuring.
  int tag = DetailPopup::kBase;
  for (const char* suffix : {"_base.png", "_eye_01.png", "_mouth_01.png"}) {
    auto part = tag == DetailPopup::kBase ? base : jb::Sprite::create(girlPicture(type, suffix));
    part->setPosition(at);
    part->setScale(portraitScale);
    part->setTag(tag++);
    part->setVisible(false);
    addChild(part, kPopupZ);
    detail.pieces.add(part);
  }

  auto frame = jb::Sprite::create("popupbg_300-127.png");
  const jb::Size fs = frame->getContentSize();
  frame->setPosition(W / 2, H / 2 - fs.height);
  frame->setTag(DetailPopup::kFrame);
  frame->setScale(0.1f);
  addChild(frame, kPopupZ);
  detail.pieces.add(frame);

  auto name = gameLabel(jarbloom::shown::girlName(type), 15, jb::Color3B::black());
  name->setAnchorPoint({0, 0.5f});
  name->setPosition(W / 2 - 70, H / 2 - 90);
  name->setVisible(false);
  addChild(name, kPopupZ + 1);
  detail.labels.add(name);
  // The text starts at W / 2 - 80 and is fs.width / 2 + 70 wide, so it ends 10 units inside the
  // frame's right edge.
  auto explain = jb::Label::createWithTTF(jarbloom::shown::girlExplain(type), jarbloom::kGameFont, 15,
                                          {fs.width / 2 + 70, 0});
  explain->setTextColor(jb::Color3B::black());
  // Anchored at its top left, so a longer story grows downwards and the first line stays put.
  explain->setAnchorPoint({0, 1});
  explain->setPosition(W / 2 - 80, H / 2 - 110);
  explain->setVisible(false);
  addChild(explain, kPopupZ + 1);
  detail.labels.add(explain);

  auto whole = jb::Sprite::create(jarbloom::canPicture(type));
  whole->setTag(DetailPopup::kWhole);
  whole->setPosition(50, frame->getPositionY());
  // Scale 1.5 was set for a smaller picture than ours: ours is held between the frame's left
  // edge and the first letter of her story, so that it covers neither.
  {
    const float frameLeft = W / 2 - fs.width / 2;
    // The nearer of the two neighbours sets half the width, less a gap of 2. With W 320 and a
    // frame 300 wide, the frame starts 40 to the left of x 50 and the story 30 to the right, which
    // leaves 28; a picture 40 wide then gets scale 56 / 40 = 1.4.
    const float half = std::min(50 - frameLeft, explain->getPositionX() - 50) - 2;
    const float width = whole->getContentSize().width;
    // A picture without width would mean dividing by zero, so it takes the upper limit instead.
    whole->setScale(width > 0 ? std::min(1.5f, 2 * half / width) : 1.5f);
  }
  whole->setVisible(false);
  addChild(whole, kPopupZ + 1);
  detail.pieces.add(whole);
  auto close = jb::Sprite::create("close_yellow.png");
  close->setTag(DetailPopup::kClose);
  close->setPosition(fs.width, frame->getPositionY() + fs.height / 2);
  close->setVisible(false);
  addChild(close, kPopupZ + 2);
  detail.pieces.add(close);
  // Her portrait stands above the frame; the can, her name and her story are in it.
  jarbloom::declareDialog(frame, {&detail.labels.members});
  jb::layout::belongsTo(*whole, frame);
  jb::layout::markPiece(*whole);
  jb::layout::onEdgeOf(*close, frame);
  jb::layout::markPiece(*close);

  frame->runAction(PopupAnimetion());
}

jb::ActionPtr CreateCanOverview::PopupAnimetion() {
  return jarbloom::popupOpening([this] { visiblePopUp(); });
}

jb::ActionPtr CreateCanOverview::PopupAnimetionClose() {
  return jarbloom::popupClosing([this] { destroyFrame(); });
}

// Called by the opening animation. It shows the groups as a whole, so a part added to them needs
// no line here.
void CreateCanOverview::visiblePopUp() {
  detail.pieces.setVisible(true);
  detail.labels.setVisible(true);
}

// Closes in two steps: the contents vanish at once and the frame shrinks alone, then destroyFrame
// clears the rest. busy falls already here, but the rows stay untouchable until that second step.
void CreateCanOverview::closeDetail() {
  busy = false;
  jb::Node* frame = detail.pieces.byTag(DetailPopup::kFrame);
  for (auto& node : detail.pieces.members)
    if (node.get() != frame) node->setVisible(false);
  detail.labels.setVisible(false);
  if (frame) {
    // The opening may still be running; left alone, its callback would show the contents again on
    // a closing popup.
    frame->stopAllActions();
    frame->runAction(PopupAnimetionClose());
  } else {
    // Without a frame there is no animation to wait for, so the clean-up runs directly; otherwise
    // the screen would stay dark and the list off.
    destroyFrame();
  }
}

// Undoes what onTapGirlsButton set up: the rows, busy, the pieces and the dark layer.
void CreateCanOverview::destroyFrame() {
  setListTouchable(true);
  busy = false;
  detail.close();
  blackLayer->setVisible(false);
}

// ============================================================================================
// The selling tip and closing
// ============================================================================================

void CreateCanOverview::tutorealPopup() {
  // Runs a second after makeCan's flash has ended. Until the tip is closed sellTipPending stays
  // true, which keeps the made can's buttons hidden and dead.
  const float W = win_.width, H = win_.height;
  sellTip.close();
  auto frame = jb::Sprite::create("tutorialpopup.png");
  frame->setTag(SellTip::kFrame);
  frame->setPosition(W / 2, H / 2 + 20);
  frame->setScale(0.1f);
  addChild(frame, kPopupZ + 10);
  sellTip.pieces.add(frame);
  const jb::Vec2 f = frame->getPosition();
  const jb::Size fs = frame->getContentSize();

  auto ok = jb::Button::create("ok.png", "ok_tap.png");
  ok->setPosition(W / 2, f.y - fs.height / 2);
  ok->setVisible(false);
  // Off as well as hidden, so the tip cannot be closed before its frame has opened; the callback
  // below switches both on.
  ok->setTouchEnabled(false);
  ok->addTouchEventListener([this](jb::Button* b, jb::TouchEventType e) { touchEventTutoreal(b, e); });
  addChild(ok, kPopupZ + 11);
  sellTip.okButton.add(ok);
  auto picture = jb::Sprite::create("img_sellcan.png");
  picture->setTag(SellTip::kPicture);
  picture->setPosition(W / 2, f.y + 20);
  picture->setVisible(false);
  addChild(picture, kPopupZ + 11);
  sellTip.pieces.add(picture);
  auto title = gameLabel(jarbloom::tr("workshop.sell.title"), 20, jarbloom::kDialogBrown);
  title->setPosition(W / 2, f.y + fs.height / 2 - 30);
  title->setVisible(false);
  addChild(title, kPopupZ + 11);
  sellTip.labels.add(title);
  auto text = gameLabel(jarbloom::tr("workshop.sell.text"), 15, jarbloom::kDialogBrown);
  text->setPosition(W / 2, f.y - 90);
  text->setVisible(false);
  addChild(text, kPopupZ + 11);
  sellTip.labels.add(text);
  jarbloom::declareDialog(frame, {&sellTip.labels.members});
  jb::layout::onEdgeOf(*ok, frame);

  frame->runAction(jarbloom::popupOpening([this] {
    sellTip.labels.setVisible(true);
    if (auto* picture = sellTip.pieces.byTag(SellTip::kPicture)) picture->setVisible(true);
    for (auto& node : sellTip.okButton.members) {
      node->setVisible(true);
      // The group holds plain nodes, and switching touches needs the button type.
      if (auto* button = dynamic_cast<jb::Button*>(node.get())) button->setTouchEnabled(true);
    }
  }));
}

void CreateCanOverview::touchEventTutoreal(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || !sender) return;
  // Switched off first, so a second tap during the closing animation cannot start it again.
  sender->setTouchEnabled(false);
  jb::Node* frame = sellTip.pieces.byTag(SellTip::kFrame);
  for (auto& node : sellTip.pieces.members)
    if (node.get() != frame) node->setVisible(false);
  sellTip.labels.setVisible(false);
  sellTip.okButton.setVisible(false);
  // Shared by the animated and the direct way out. The made can's buttons appear here because
  // canVisible held them back, and clearing sellTipPending lets the touch handlers accept them.
  auto finish = [this] {
    sellTip.close();
    made.pieces.setVisible(true);
    sellTipPending = false;
  };
  if (!frame) return finish();
  // Stops an opening still under way, whose callback would bring the contents and the button back.
  frame->stopAllActions();
  frame->runAction(jarbloom::popupClosing(finish));
}

void CreateCanOverview::touchEventClose(jb::Button*, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended) return;
  playSelect();
  {
    // The transaction ends with this block, before the next scene is created, so that scene is
    // built after the counter has been written.
    jarbloom::SaveTransaction save;
    keys::addToInt(keys::modalinter, {}, 1);
  }
  jb::ScenePtr next = room ? TopScroll::createScene() : TownLayer::createScene();
  jb::Director::shared().replaceScene(jb::transitionProgressVertical(kTransitionSeconds, next));
}
