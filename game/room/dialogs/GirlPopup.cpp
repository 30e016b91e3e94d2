// The girl popup: the item of the slot's level with its stock, the growth bar or the beauty gauge,
// preservative, the sale with its confirmation and the coin that flies to the money counter, and
// the video button that opens the restore of an old woman.
#include "game/room/dialogs/GirlPopup.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteBatchNode.h"
#include "engine/scene/Layer.h"
#include "engine/system/GameClock.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/data/Amountdata.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SavedCount.h"
#include "game/data/SaveTransaction.h"
#include "game/host/Multi.h"
#include "game/room/RoomLayer.h"
#include "game/room/dialogs/TutorialPieces.h"
#include "game/room/TopScroll.h"
#include "game/room/RoomPieces.h"
#include "game/widgets/DialogPlacement.h"
#include "game/text/Strings.h"
#include "game/text/TableTexts.h"

namespace keys = jarbloom::keys;
using jarbloom::gameLabel;
using jarbloom::emptyGroup;
using jarbloom::setScrollTouch;

namespace {

using Group = std::vector<std::shared_ptr<jb::Node>>;


}  // namespace

// Runs the popup of a tapped girl or can, from opening it to selling her. ontapBijoCreateFrame
// works out a PopupPlace, adds the pieces that suit her level and the tutorial, then scales them
// for the zoom and moves them into the free area. Each piece is a child of the room and also sits
// in a GirlPopup group, where it is found by tag and removed on closing. A sale runs from
// openSaleConfirmation through touchEventGirlsFrame2 to sellSlot, which saves it at once;
// removeBijo, removeBijo2 and removeBijo3 then play it out on screen.
void GirlPopup::close() {
  for (auto* group : {&sprites, &labels, &bars, &buttons, &beautySprites, &beautyBars}) emptyGroup(*group);
}

// Kept apart from close so that answering no can drop the question while the popup's own pieces,
// only hidden, come back.
void GirlPopup::closeConfirmation() {
  for (auto* group : {&confirmSprites, &confirmLabels, &confirmButtons}) emptyGroup(*group);
}

// Only the touch state changes; the buttons stay visible. Nodes in the group that are not buttons
// are passed over.
void GirlPopup::setButtonsTouchable(bool on) {
  for (auto& node : buttons)
    if (auto button = std::dynamic_pointer_cast<jb::Button>(node)) button->setTouchEnabled(on);
}

// Returns the first match, or null. Tags have a meaning only within one group: 1 is the item among
// the buttons but the sale's caption among the labels.
std::shared_ptr<jb::Node> GirlPopup::byTag(const std::vector<std::shared_ptr<jb::Node>>& group, int tag) {
  for (auto& node : group)
    if (node && node->getTag() == tag) return node;
  return nullptr;
}

// The confirmation and a coin in flight are left alone; closeConfirmation and removeBijo3 clear
// those.
void RoomLayer::closeGirlPopup() { girlPopup->close(); }

namespace {

// Above every slot (slots sit at -y) and the placing can; the confirmation above the dim layer.
constexpr int kPopupZ = 3000;
// The popup's own pieces reach 3003 with the stock count, so the confirmation at 3010 and 3011
// covers them.
constexpr int kConfirmZ = 3010;

// The name is more than a label: touchEventGirlsFrame picks the item's action by it.
struct ItemLook {
  const char* picture;
  const char* name;
  int kind;  // its row of the item table, whose name is its caption
};
// The default serves level 4. Level 5 has no item, and addItemButton turns it away before asking
// here.
ItemLook itemFor(int level) {
  switch (level) {
    case 1: return {"canopener.png", "canopener", 1};
    case 2: return {"handcream.png", "handcream", 2};
    case 3: return {"pancake.png", "pancake", 3};
    default: return {"preservative.png", "preservative", 4};
  }
}

// Full at timer 0 and empty once the timer reaches the threshold: with a threshold of 900, a timer
// of 225 leaves 75 percent. A threshold of zero or less gives 0 instead of a division by zero.
float beautyPercent(float babatimer, int threshold) {
  if (threshold <= 0) return 0;
  return std::clamp(100.0f - babatimer / float(threshold) * 100.0f, 0.0f, 100.0f);
}

// Compares addresses only, so the node itself is not read.
bool isMember(const Group& group, const jb::Node* node) {
  return std::any_of(group.begin(), group.end(), [node](const auto& n) { return n.get() == node; });
}

}  // namespace

// ============================================================================================
// Opening
// ============================================================================================

// Where the popup of a tapped sprite goes and what it offers, worked out once for its pieces.
struct PopupPlace {
  int slot = 0, level = 0, type = 0;
  jb::Vec2 tapped;     // the tapped sprite's position ...
  jb::Size tappedSize; // ... and size
  jb::Vec2 at;         // the background's centre
  jb::Size size;       // the background's size
  bool below = false;  // high in the room: the popup opens below her, flipped
  float rowY = 0;      // the buttons' row
  // Level 5 with a video loaded when the popup opened: the restore button is added and the wide
  // background is used.
  bool oldWithVideo = false;
  bool oneBlock = false;  // only the sale and the close button
};

namespace {

// Adds the label to the room and records it in the popup's labels; without the second step close
// would leave it on screen. It is drawn one step above the buttons.
std::shared_ptr<jb::Label> addPopupLabel(RoomLayer& room, const std::string& text, float size, int tag, jb::Vec2 p) {
  auto label = gameLabel(text, size, jb::Color3B::black());
  label->setPosition(p);
  label->setTag(tag);
  room.addChild(label, kPopupZ + 2);
  room.girlPopup->labels.push_back(label);
  return label;
}

// Records the button as well as showing it. The handlers check the sender against this group, so
// an unrecorded button would be ignored when tapped.
std::shared_ptr<jb::Button> addPopupButton(RoomLayer& room, std::shared_ptr<jb::Button> button, int tag, jb::Vec2 p,
                                           RoomLayer::ButtonHandler handler) {
  button->setTag(tag);
  button->setPosition(p);
  button->addTouchEventListener(room.buttonHandler(handler));
  room.addChild(button, kPopupZ + 1);
  room.girlPopup->buttons.push_back(button);
  return button;
}

}  // namespace

// With the tutorial done, a tap while the popup is open only closes it, whichever sprite was
// tapped. During the tutorial the same tap builds the popup anew. The scaling and the move into
// the free area come last, because they work on the finished set of pieces.
void RoomLayer::ontapBijoCreateFrame(jb::Node* tapped) {
  if (progress.tutorialDoneThrough(6) && girlPopup->isOpen()) {
    closeGirlPopup();
    // The ad and its frame were hidden on opening, so they come back only if the frame is still
    // hidden.
    if (cover.adFrame && !cover.adFrame->isVisible()) {
      cover.adFrame->setVisible(true);
      Multi::showNazimaseAD(true);
    }
    return;
  }
  if (!tapped) return;
  // Clears a popup left open during the tutorial, whose pieces would otherwise stand twice.
  closeGirlPopup();
  const int slot = tapped->getTag();
  if (slot < 1 || slot > kSlots) return;

  const PopupPlace place = openPopupBackground(*tapped);
  auto itemButton = addItemButton(place);
  // Until tutorial5 is set there is neither a sale nor a close button, which leaves the item as
  // the popup's only button.
  if (progress.tutorial5) addSaleAndClose(place);
  else pointTutorialAtItem();
  if (itemButton) addItemStock(place, *itemButton);
  if (place.level == 4) addBeautyGauge(place);
  fitGirlPopupToZoom(place);
  keepGirlPopupOnScreen(itemButton);

  Multi::destroyNazimaseAD();
  if (cover.adFrame) cover.adFrame->setVisible(false);
}

// Reads the slot's level and type once, so that the later steps agree on them, and puts up the
// background that the other pieces are placed from.
PopupPlace RoomLayer::openPopupBackground(const jb::Node& tapped) {
  PopupPlace place;
  place.slot = tapped.getTag();
  place.level = putCanLevel[size_t(place.slot)];
  place.type = putCanType[size_t(place.slot)];
  place.tapped = tapped.getPosition();
  place.tappedSize = tapped.getContentSize();
  const int level = place.level, type = place.type;
  const jb::Vec2 g = place.tapped;
  const jb::Size gs = place.tappedSize;

  const int roomLevel = TopScroll::roomlevel;
  // The height from which the popup opens downwards depends on the room level: at level 2 or 3 a
  // sprite at y 950 gets it below, one at 949 above.
  const float high = roomLevel == 1 ? 750.0f : (roomLevel == 2 || roomLevel == 3) ? 950.0f : 1400.0f;
  place.below = g.y >= high;
  place.oldWithVideo = level == 5 && Multi::finishLoadVideo(1);
  // Old women without a video and plain-looking girls have only the sale and the close button.
  place.oneBlock = (level == 5 || type > 33) && !place.oldWithVideo;
  // The wide picture is for two buttons. Before tutorial5 the popup holds the item alone, so the
  // single-block picture is used even though oneBlock may be false.
  const char* picture = (level == 5 || type > 33 || !progress.tutorial5)
                            ? (place.oldWithVideo ? "popupbg_option.png" : "popupbg_option_1block.png")
                            : "popupbg_option.png";
  auto background = jb::Sprite::create(picture);
  jb::Vec2 at;
  // Below her, a level 1 can uses a fixed 100, other levels four sprite heights: a sprite 40 high
  // at y 1000 puts the centre at 840 before the overlay's height is added.
  if (place.below) at = level == 1 ? jb::Vec2(g.x, g.y - 100) : jb::Vec2(g.x, g.y - 4 * gs.height);
  else at = level == 2 ? jb::Vec2(g.x, g.y + gs.height / 3) : jb::Vec2(g.x, g.y + gs.height);
  if (auto overlay = overlayOf(place.slot)) at.y += overlay->getContentSize().height;
  background->setFlippedY(place.below);
  background->setPosition(at);
  background->setTag(0);
  addChild(background, kPopupZ);
  girlPopup->sprites.push_back(background);
  place.at = at;
  place.size = background->getContentSize();
  place.rowY = place.below ? at.y : at.y + 15;
  return place;
}

// The item of her level, for cans, babies and girls of the ordinary types.
std::shared_ptr<jb::Button> RoomLayer::addItemButton(const PopupPlace& place) {
  // Null means that there is no item, and the caller then skips the stock and the growth bar.
  if (place.level == 5 || place.type > kGirlTypes) return nullptr;
  const ItemLook item = itemFor(place.level);
  // Alone before tutorial5, the item stands in the middle; later it moves 50 left and the sale
  // button takes the place 50 to the right.
  auto button = addPopupButton(*this, jb::Button::create(item.picture), 1,
                               {progress.tutorial5 ? place.at.x - 50 : place.at.x, place.rowY},
                               &RoomLayer::touchEventGirlsFrame);
  button->setName(item.name);
  return button;
}

// The sale button with its caption, the restore video for an old woman when one is ready, and
// the close button.
void RoomLayer::addSaleAndClose(const PopupPlace& place) {
  // The sale button is centred when it is the only choice.
  const jb::Vec2 at = place.at;
  auto sale = addPopupButton(*this, jb::Button::create("sale_can.png"), 2,
                             {place.oneBlock ? at.x : at.x + 50, place.rowY}, &RoomLayer::touchEventGirlsFrame);
  sale->setName("sale_can");
  if (place.oldWithVideo) {
    // Together with the 50 above this makes 80 to the right, mirroring the video button 80 to the
    // left.
    sale->setPositionX(sale->getPositionX() + 30);
    auto video = addPopupButton(*this, jb::Button::create("movie2_normal.png", "movie2_tap.png"), 100,
                                {at.x - 80, place.rowY}, &RoomLayer::touchEventRestoreVideo);
    // The caption has the same tag as its button, 100, and keepGirlPopupOnScreen pairs the two by
    // it.
    addPopupLabel(*this, jarbloom::tr("room.popup.restore"), 12, 100, {video->getPositionX(), video->getPositionY() - 38});
  }
  addPopupButton(*this, jb::Button::create("close_yellow.png", "close_yellow_tap.png"), 3,
                 {at.x + place.size.width / 2 - (place.oneBlock ? 20 : 0),
                  at.y + place.size.height / 2 - (place.below ? 10 : 0)},
                 &RoomLayer::touchEventGirlsFrame);
  // Placed from the sale button, so it has to follow the shift made for the video.
  addPopupLabel(*this, jarbloom::tr("room.popup.sell"), 12, 1, {sale->getPositionX(), sale->getPositionY() - 30});
}

// During the item step the popup holds only the item: the tutorial's line says to tap it.
void RoomLayer::pointTutorialAtItem() {
  // Only the tutorial label tagged 2 is rewritten; the others keep their text.
  for (auto& label : tutorialPieces->labels) {
    if (label->getTag() != 2) continue;
    if (auto text = std::dynamic_pointer_cast<jb::Label>(label)) text->setString(jarbloom::tr("room.tutorial.tap.item"));
    label->setPositionX(label->getPositionX() + 20);
  }
}

// The item's caption and stock, and below a can or baby the growth bar of her level.
void RoomLayer::addItemStock(const PopupPlace& place, const jb::Button& itemButton) {
  const int level = place.level;
  const ItemLook item = itemFor(level);
  addPopupLabel(*this, jarbloom::shown::itemName(item.kind), 12, 0,
                {itemButton.getPositionX() + (level == 2 && !progress.tutorial5 ? 15 : 0), itemButton.getPositionY() - 30});
  auto badge = jb::Sprite::create("tag_number3.png");
  badge->setPosition(itemButton.getPositionX() + 20, itemButton.getPositionY() - 10);
  // keepGirlPopupOnScreen finds the badge by this tag to tie it to the item and the count to it.
  badge->setTag(4);
  addChild(badge, kPopupZ + 2);
  girlPopup->sprites.push_back(badge);
  // Tag 2 marks the stock count: bofuzai rewrites it after each use and fitGirlPopupToZoom gives
  // it a smaller scale than the captions.
  auto count = addPopupLabel(*this, std::to_string(amountItem[size_t(level)]), 19, 2, badge->getPosition());
  // addPopupLabel puts labels at the badge's own height, so the count is raised one step to stay
  // in front.
  count->setLocalZOrder(kPopupZ + 3);
  // A grown girl's item fills no growth bar; addBeautyGauge shows her state instead.
  if (level == 4) return;

  auto frame = jb::Sprite::create("levelup.png");
  frame->setPosition(place.tapped.x, place.tapped.y - place.tappedSize.height / 2);
  addChild(frame, kPopupZ);
  girlPopup->sprites.push_back(frame);
  auto fill = jb::ProgressTimer::create(jb::Sprite::create("levelup_value.png"));
  fill->setType(jb::ProgressTimer::Type::Bar);
  // A midpoint at the left edge and a change along x only make the bar fill from left to right at
  // full height.
  fill->setMidpoint({0, 0.5f});
  fill->setBarChangeRate({1, 0});
  fill->setPosition(frame->getPosition());
  // atoi gives 0 for empty or non-numeric text, such as a touch word, and the slot's own type is
  // used then.
  const int selectedType = std::atoi(canTouch.selectedType.c_str());
  const int needed = GetCSVdata::needlevelupitemcout(selectedType > 0 ? selectedType : place.type,
                                                     "NEEDLEVELUPITEM" + std::to_string(level));
  // Three uses out of twelve needed show as 25 percent. A need of zero or less shows an empty bar
  // and avoids dividing by it.
  fill->setPercentage(needed > 0 ? float(progress.itemusing[size_t(place.slot)]) / float(needed) * 100.0f : 0.0f);
  addChild(fill, kPopupZ + 1);
  girlPopup->bars.push_back(fill);
}

// A grown girl's beauty gauge: how much of her time before she turns old is left.
void RoomLayer::addBeautyGauge(const PopupPlace& place) {
  auto frame = jb::Sprite::create("bbalimit_bg.png");
  frame->setPosition(place.tapped.x - 1.5f * place.tappedSize.width, place.tapped.y + 3 * place.tappedSize.height);
  addChild(frame, kPopupZ);
  // The frame has to go in before the title: keepGirlPopupOnScreen takes element 0 as the frame
  // and element 1 as the title lying on it.
  girlPopup->beautySprites.push_back(frame);
  auto fill = jb::ProgressTimer::create(jb::Sprite::create("bbalimit_fill.png"));
  fill->setType(jb::ProgressTimer::Type::Radial);
  fill->setPosition(frame->getPosition());
  fill->setPercentage(beautyPercent(babatimer[size_t(place.slot)], progress.BABATIMER));
  addChild(fill, kPopupZ + 1);
  // Kept apart from the growth bars, so bofuzai can refresh the gauge by going through this group
  // alone.
  girlPopup->beautyBars.push_back(fill);
  auto title = jb::Sprite::create("text_bba.png");
  title->setPosition(frame->getPositionX(), frame->getPositionY() + frame->getContentSize().height);
  addChild(title, kPopupZ + 1);
  girlPopup->beautySprites.push_back(title);
}

// Whatever the zoom, the popup keeps a readable size on screen.
void RoomLayer::fitGirlPopupToZoom(const PopupPlace& place) {
  // The popup is a child of the room and shrinks with it, so its pieces are scaled by 2 - s to
  // make up for part of that. At zoom 0.5 they get 1.5 and show at 0.75 of their size instead of
  // 0.5; at zoom 1 nothing changes.
  const float s = getScale() > 0 ? getScale() : 1;
  for (auto* group : {&girlPopup->sprites, &girlPopup->bars, &girlPopup->buttons, &girlPopup->beautySprites,
                      &girlPopup->beautyBars})
    for (auto& node : *group) node->setScale(2 - s);
  // The stock count is kept smaller to fit its badge: at zoom 0.5 it gets 1.0 where the captions
  // get 1.5.
  for (auto& label : girlPopup->labels) label->setScale(label->getTag() == 2 ? 1.5f - s : 2 - s);
  // Grown pieces would overlap at their old distances, so they also move apart. At zoom 0.5 k is
  // 0.5, and the close button goes 50 right and 25 up.
  const float k = 1 - s;
  auto moveBy = [](const std::shared_ptr<jb::Node>& node, float dx, float dy) {
    if (node) node->setPosition(node->getPositionX() + dx, node->getPositionY() + dy);
  };
  moveBy(GirlPopup::byTag(girlPopup->buttons, 3), k * 100, k * 50);
  // Without an item there is no pair to spread, so only the captions drop to clear the grown
  // buttons.
  if (place.level == 5 || place.type > kGirlTypes) {
    for (auto& label : girlPopup->labels)
      if (label->getTag() == 0 || label->getTag() == 1) moveBy(label, 0, -k * 20);
  } else {
    // Item and sale part by the same amount, 25 each at zoom 0.5, and each caption follows its
    // button sideways while dropping a little.
    moveBy(GirlPopup::byTag(girlPopup->buttons, 1), -k * 50, 0);
    moveBy(GirlPopup::byTag(girlPopup->buttons, 2), k * 50, 0);
    moveBy(GirlPopup::byTag(girlPopup->labels, 0), -k * 50, -k * 20);
    moveBy(GirlPopup::byTag(girlPopup->labels, 1), k * 50, -k * 20);
  }
}

// ============================================================================================
// Popup buttons
// ============================================================================================

jb::ActionPtr RoomLayer::buttonScaleup() {
  // Swells to 1.2 times the resting size and ends at 2 - s, the scale fitGirlPopupToZoom gave the
  // button. The two must agree, or a tap would leave the button at another size.
  const float s = getScale();
  return jb::Sequence::create(jb::ScaleTo::create(0.1f, (2 - s) * 1.2f), jb::ScaleTo::create(0.1f, 2 - s));
}

// Placed by the girl, the popup may stand partly off the free area between the header and the
// menu bar (a girl by the edge, or high in the room): all of it moves in by the least amount.
// The growth bar stays under her can.
void RoomLayer::keepGirlPopupOnScreen(const std::shared_ptr<jb::Button>& itemButton) {
  // Tag 0 in this group is the background, which is added first; without it no popup is open and
  // there is nothing to move.
  auto background = GirlPopup::byTag(girlPopup->sprites, 0);
  if (!background) return;
  // The pieces go into one group so that they move by the same amount and keep their places
  // relative to each other. The growth bar's frame is left out by its picture name, and its fill
  // is in bars, which is not gathered.
  jarbloom::NodeGroup popupPieces;
  for (auto* group : {&girlPopup->sprites, &girlPopup->labels, &girlPopup->buttons})
    for (auto& node : *group)
      if (node->pictureName() != "levelup.png") popupPieces.push_back(node);
  const jb::Rect area = jarbloom::roomDialogArea();
  // Comes before the gauge is placed, because that step goes by where the background ends up.
  jarbloom::keepInside({&popupPieces}, area);
  // The beauty gauge stands beside the popup by her head, never under it: with our pictures its
  // place by the can falls on the popup's item button, so it steps out to the popup's side.
  jarbloom::besideFrame({&girlPopup->beautySprites, &girlPopup->beautyBars}, *background, area);

  // The popup as the layout check reads it: the badge on its item, the count on the badge, the
  // close button across the corner; the growth bar stays with the can, outside the popup.
  jarbloom::declareDialog(background, {&girlPopup->sprites, &girlPopup->labels, &girlPopup->buttons});
  // The declaration above took in the whole sprites group, so the growth bar's frame is released
  // from the dialog afterwards.
  for (auto& bar : girlPopup->sprites)
    if (bar->pictureName() == "levelup.png") jb::layout::belongsTo(*bar, nullptr);
  if (auto badge = GirlPopup::byTag(girlPopup->sprites, 4)) {
    jb::layout::markPiece(*badge);
    jb::layout::liesOn(*badge, itemButton);
    if (auto count = GirlPopup::byTag(girlPopup->labels, 2)) jb::layout::liesOn(*count, badge);
  }
  if (auto close = GirlPopup::byTag(girlPopup->buttons, 3)) jb::layout::onEdgeOf(*close, background);
  // Each caption names the button it stands under.
  for (auto [caption, button] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{100, 100}})
    if (auto label = GirlPopup::byTag(girlPopup->labels, caption))
      jb::layout::liesOn(*label, GirlPopup::byTag(girlPopup->buttons, button));
  for (auto& piece : girlPopup->beautySprites) jb::layout::markPiece(*piece);
  // The group has two sprites only for a grown girl and is empty at other levels.
  if (girlPopup->beautySprites.size() == 2) jb::layout::liesOn(*girlPopup->beautySprites[1], girlPopup->beautySprites[0]);
}

// Serves the item, sale and close buttons, told apart by tags 1, 2 and 3. The membership check
// drops an event from a button that a closed popup no longer holds.
void RoomLayer::touchEventGirlsFrame(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || !sender || !isMember(girlPopup->buttons, sender)) return;
  auto& audio = jb::Audio::shared();
  audio.playEffect("select.mp3");
  switch (sender->getTag()) {
    case 1: {
      sender->runAction(buttonScaleup());
      const std::string name = sender->getName();
      // The item's name decides which growth step is tried. The preservative has no comparison of
      // its own: any other name reaches the last two branches, where an empty stock only plays the
      // cancel sound.
      if (name == "canopener") levelUP(1, false);
      else if (name == "handcream") levelUP(2, false);
      else if (name == "pancake") levelUP(3, false);
      else if (amountItem[4] != 0) bofuzai();
      else {
        // Cuts off the select sound started above, so that only the refusal is heard.
        audio.stopAllEffects();
        audio.playEffect("cancel.mp3");
      }
      return;
    }
    case 2: openSaleConfirmation(); return;
    case 3: {
      Multi::showNazimaseAD(true);
      if (cover.adFrame) cover.adFrame->setVisible(true);
      closeGirlPopup();
      sendsprite.reset();
      const int slot = canTouch.selectedSlot;
      // Main and overlay get the girl type back as their name, in case a touch word stands there.
      // The remaining parts are renamed too, except at level 5.
      if (auto main = mainSpriteOf(slot)) main->setName(canTouch.selectedType);
      if (auto overlay = overlayOf(slot)) overlay->setName(canTouch.selectedType);
      if (slot >= 1 && slot <= kSlots && putCanLevel[size_t(slot)] != 5)
        for (auto& part : partsOf(slot)) part->setName(canTouch.selectedType);
      return;
    }
    default: return;
  }
}

// ============================================================================================
// Preservative
// ============================================================================================

void RoomLayer::bofuzai() {
  // The last use's sparkles are cleared before the checks, so this happens even when the new use
  // is refused.
  for (auto& sparkle : timers.sparkles)
    if (sparkle) sparkle->removeFromParent();
  timers.sparkles.clear();
  timers.sparkleTimer = 0;
  timers.sparkleCounter = 0;

  const int n = canTouch.selectedSlot;
  // The slot indexes the level and timer arrays below, so a selection outside 1 to kSlots must end
  // here.
  if (n < 1 || n > kSlots) return;
  const size_t i = size_t(n);
  auto& audio = jb::Audio::shared();
  // Only a grown girl ages; and a girl as young as this gains nothing from it.
  if (putCanLevel[i] != 4 || babatimer[i] <= 60) {
    audio.stopAllEffects();
    audio.playEffect("cancel.mp3");
    return;
  }
  // The check above leaves only level 4, so this is 4, which is also the preservative's place in
  // the stock.
  const int kind = putCanLevel[i];
  if (amountItem[size_t(kind)] <= 0) {
    audio.stopAllEffects();
    audio.playEffect("cancel.mp3");
    return;
  }

  auto overlay = overlayOf(n);
  if (overlay) {
    const jb::Vec2 head(overlay->getPositionX(), overlay->getPositionY() + overlay->getContentSize().height);
    if (auto effect = jb::ParticleSystem::create("bofuzai.plist")) {
      effect->setPosition(head);
      effect->setScale(0.5f);
      effect->setAutoRemoveOnFinish(true);
      addChild(effect, overlay->getLocalZOrder() + 1);
    }
    if (timers.sparkleLayer) {
      // The layer takes the overlay's own height, and the particle effect added above lies one
      // step over it.
      timers.sparkleLayer->setLocalZOrder(overlay->getLocalZOrder());
      for (int tag = 0; tag < 50; ++tag) {
        // Spreads the 50 sparkles up to 49 to either side and up to 149 down from the overlay's
        // top. They start hidden and carry tags 0 to 49.
        const bool negative = jb::random::next() % 2 == 0;
        const float dx = float(jb::random::next() % 50) * (negative ? -1.0f : 1.0f);
        const float dy = float(jb::random::next() % 150);
        auto sparkle = jb::Sprite::create("kirakira.png");
        sparkle->setTag(tag);
        sparkle->setVisible(false);
        sparkle->setPosition(overlay->getPositionX() + dx, overlay->getPositionY() - dy + overlay->getContentSize().height);
        timers.sparkleLayer->addChild(sparkle);
        timers.sparkles.push_back(sparkle);
      }
    }
  }

  // One preservative is one player action.
  jarbloom::SaveTransaction save;
  // Takes a third of the threshold off her timer, stopping at 0. With a threshold of 900 a timer
  // of 700 becomes 400, and the gauge rises from about 22 to 56 percent; a timer of 200 becomes 0.
  babatimer[i] = std::max(0.0f, babatimer[i] - float(progress.BABATIMER / 3));
  keys::writeFloat(keys::babatimer, {n}, babatimer[i]);
  --amountItem[size_t(kind)];
  Amountdata::amountItemSave(kind, amountItem[size_t(kind)]);

  // The popup stays open, so its gauge and stock count are brought up to date in place.
  const float percent = beautyPercent(babatimer[i], progress.BABATIMER);
  for (auto& bar : girlPopup->beautyBars)
    if (auto fill = std::dynamic_pointer_cast<jb::ProgressTimer>(bar)) fill->setPercentage(percent);
  for (auto& label : girlPopup->labels)
    if (label->getTag() == 2)
      if (auto text = std::dynamic_pointer_cast<jb::Label>(label)) text->setString(std::to_string(amountItem[size_t(kind)]));
}

// ============================================================================================
// Sale
// ============================================================================================

int RoomLayer::salePrice(int slot) const {
  // Only a grown girl of an ordinary type is worth money. Anything else gives 0: the confirmation
  // shows that amount and sellSlot then pays nothing.
  if (slot < 1 || slot > kSlots) return 0;
  const int type = putCanType[size_t(slot)];
  if (putCanLevel[size_t(slot)] != 4 || type < 1 || type > kGirlTypes) return 0;
  const int price = GetCSVdata::salesPlice(type, "SALEPLICE");
  // The half is a whole number rounded down: 501 becomes 250.
  return keys::readBool(keys::bijohalf, {slot}) ? price / 2 : price;
}

void RoomLayer::openSaleConfirmation() {
  // The confirmation stands where the popup's background is, so it needs an open popup; the second
  // check stops another tap from stacking a second question.
  auto popupBackground = GirlPopup::byTag(girlPopup->sprites, 0);
  if (!popupBackground || girlPopup->isConfirming()) return;
  // Together with the dim layer and the stopped scrolling this leaves yes and no as the choices.
  // Every way out of touchEventGirlsFrame2 has to undo the dialog flag, the dimming and the scroll
  // stop.
  girlPopup->setButtonsTouchable(false);
  cover.dialogOpen = true;
  if (cover.dimLayer) cover.dimLayer->setVisible(true);
  setScrollTouch(false);

  const float s = getScale() > 0 ? getScale() : 1;
  auto background = jb::Sprite::create("popupbg_227-127.png");
  background->setPosition(popupBackground->getPosition());
  background->setTag(0);
  addChild(background, kConfirmZ);
  girlPopup->confirmSprites.push_back(background);
  // Hidden rather than removed, because answering no shows the same pieces again.
  for (auto* group : {&girlPopup->sprites, &girlPopup->labels, &girlPopup->bars})
    for (auto& node : *group) node->setVisible(false);

  const jb::Vec2 b = background->getPosition();
  const jb::Size bs = background->getContentSize();
  auto handler = buttonHandler(&RoomLayer::touchEventGirlsFrame2);
  // Yes and no stand on either side of the centre with 10 between them, whatever their pictures'
  // widths.
  auto yes = jb::Button::create("yes.png");
  yes->setPosition(b.x - yes->getContentSize().width / 2 - 5, b.y - 20);
  yes->setTag(1);
  auto no = jb::Button::create("no.png");
  no->setPosition(b.x + no->getContentSize().width / 2 + 5, b.y - 20);
  no->setTag(2);
  for (auto& button : {yes, no}) {
    button->addTouchEventListener(handler);
    addChild(button, kConfirmZ + 1);
    girlPopup->confirmButtons.push_back(button);
  }

  auto question = gameLabel(jarbloom::tr("room.sale.question"), 15, jb::Color3B::black());
  question->setTag(0);
  question->setPosition(b.x, b.y + bs.height / 2 - 20);
  // The same function prices the sale in sellSlot, so the amount shown is the amount paid as long
  // as the slot does not change in between.
  auto price = gameLabel(jarbloom::trf("money.yen", salePrice(canTouch.selectedSlot)), 20, jb::Color3B::black());
  price->setTag(1);
  price->setPosition(b.x, b.y + 15);
  for (auto& label : {question, price}) {
    addChild(label, kConfirmZ + 1);
    girlPopup->confirmLabels.push_back(label);
  }
  auto money = jb::Sprite::create("money.png");
  money->setTag(3);
  money->setPosition(price->getPositionX() - price->getContentSize().width - 5, b.y + 15);
  addChild(money, kConfirmZ + 1);
  girlPopup->confirmSprites.push_back(money);

  for (auto* group : {&girlPopup->confirmSprites, &girlPopup->confirmLabels, &girlPopup->confirmButtons})
    for (auto& node : *group) node->setScale(2 - s);
  // The scaled buttons would run into each other, so each moves outwards and down: 25 both ways at
  // zoom 0.5. The question moves up by 10.
  const float k = 1 - s;
  yes->setPosition(yes->getPositionX() - k * 50, yes->getPositionY() - k * 50);
  no->setPosition(no->getPositionX() + k * 50, no->getPositionY() - k * 50);
  question->setPositionY(question->getPositionY() + k * 20);
  // The coin was set by the price's width before both grew with the zoom: a short price ("0円")
  // would then lie under it. It steps left until it stands clear.
  {
    // At scale 1.5 a price 20 wide reaches 15 left of its centre. A coin 30 wide, set 25 left of
    // that centre, ends at 2.5 left and covers it. It moves 17.5 further and ends at 20 left,
    // which leaves the gap of 5.
    const float coinRight = money->getPositionX() + money->getContentSize().width * money->getScaleX() / 2;
    const float priceLeft = price->getPositionX() - price->getContentSize().width * price->getScaleX() / 2;
    constexpr float kGap = 5;  // as the price's width was meant to leave
    if (coinRight > priceLeft - kGap) money->setPositionX(money->getPositionX() - (coinRight - priceLeft + kGap));
  }

  // Runs once all sizes and places are final; a later move could push a piece out of the area
  // again.
  jarbloom::keepInside({&girlPopup->confirmSprites, &girlPopup->confirmLabels, &girlPopup->confirmButtons},
                       jarbloom::roomDialogArea());
  jarbloom::declareDialog(background, {&girlPopup->confirmSprites, &girlPopup->confirmLabels,
                                       &girlPopup->confirmButtons});
  jb::layout::markPiece(*money);
}

void RoomLayer::touchEventGirlsFrame2(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || !sender || !isMember(girlPopup->confirmButtons, sender)) return;
  jb::Audio::shared().playEffect("select.mp3");
  // No undoes openSaleConfirmation step by step: buttons, hidden pieces, dialog flag, dimming and
  // scrolling. Nothing has been written to the save by then.
  if (sender->getTag() == 2) {
    girlPopup->setButtonsTouchable(true);
    girlPopup->closeConfirmation();
    for (auto* group : {&girlPopup->sprites, &girlPopup->labels, &girlPopup->bars})
      for (auto& node : *group) node->setVisible(true);
    cover.dialogOpen = false;
    if (cover.dimLayer) cover.dimLayer->setVisible(false);
    setScrollTouch(true);
    return;
  }
  if (sender->getTag() != 1) return;

  const int n = canTouch.selectedSlot;
  girlPopup->closeConfirmation();
  closeGirlPopup();
  sendsprite.reset();
  // Despite its name, emptyCan is true while the slot is occupied, and sellSlot sets it to false.
  // A slot with nothing in it only gets the screen released, with no payment.
  if (n < 1 || n > kSlots || !emptyCan[size_t(n)]) {
    cover.dialogOpen = false;
    if (cover.dimLayer) cover.dimLayer->setVisible(false);
    setScrollTouch(true);
    return;
  }
  // The sale is saved before the animations start, so it does not depend on their finishing. The
  // money label is refreshed here and once more in removeBijo3 when the coin arrives.
  sellSlot(n);
  refreshMoneyLabel(false);
  cover.dialogOpen = false;
  if (cover.dimLayer) cover.dimLayer->setVisible(false);
  setScrollTouch(true);

  // The parts only shrink. The main sprite's action also carries the call that clears the slot, so
  // the clearing is hung on one sprite instead of on each part.
  for (auto& part : partsOf(n)) {
    part->stopAllActions();
    part->runAction(removeBijo(true, n));
  }
  if (auto main = mainSpriteOf(n)) {
    main->stopAllActions();
    main->runAction(removeBijo(false, n));
  } else {
    // With no main sprite there is no action to make the call, so the slot is cleared directly.
    removeBijo2(n);
  }
}

// The sale's writes: the price paid, the slot emptied with its counts, timers and uses, and the
// places she held (the turtle, the robot, the bath or a capsule) free again.
void RoomLayer::sellSlot(int n) {
  const size_t i = size_t(n);
  // The sale is one player action: the money, the emptied slot and the counts together.
  jarbloom::SaveTransaction save;
  // The price has to be read before the half-price mark is cleared below: a girl worth 500 at half
  // price brings 250 here, but would bring 500 afterwards.
  const int price = salePrice(n);
  if (price > 0) {
    amountMoney = jarbloom::addCapped(amountMoney, price);
    Amountdata::amountMoneySave(amountMoney);
  }
  keys::writeBool(keys::bijohalf, {n}, false);
  // Held at 0, so a stored count that is already too low does not turn negative.
  progress.amountPutCan = std::max(0, progress.amountPutCan - 1);
  progress.putCanNow = std::max(0, progress.putCanNow - 1);
  Amountdata::amountPutCanSave(progress.amountPutCan);
  Amountdata::putCanNowSave(progress.putCanNow);
  // Only the stored level goes back to 1. The one in memory keeps its value until removeBijo2,
  // which needs to see 4 there to send the coin.
  Amountdata::putCanLevelSave(n, 1);
  busutimer[i] = 0;
  babatimer[i] = 0;
  keys::writeFloat(keys::busutimer, {n}, 0);
  keys::writeFloat(keys::babatimer, {n}, 0);
  emptyCan[i] = false;
  Amountdata::emptyCanSave(n, false);
  progress.itemusing[i] = 0;
  Amountdata::itemusingSave(n, 0);

  // A sold girl leaves the turtle, the robot, the bath or a capsule free: left set, the place
  // would stay taken for good, and the next can in this slot would ride the turtle.
  if (decorations.putTurtle[i]) {
    // The slot's mark and the turtle's own switch are cleared together, in memory and in the save;
    // the robot below is handled the same way.
    decorations.putTurtle[i] = false;
    keys::writeBool(keys::putTurtle, {n}, false);
    decorations.turtleSwich = false;
    keys::writeBool(keys::turtleSwich, {}, false);
  }
  if (decorations.putRunba[i]) {
    decorations.putRunba[i] = false;
    keys::writeBool(keys::putRunba, {n}, false);
    decorations.runbaSwich = false;
    keys::writeBool(keys::runbaSwich, {}, false);
  }
  // The bath and the capsules are recognised by where she stands, so this needs her main sprite,
  // which removeBijo2 takes away only later.
  if (auto main = mainSpriteOf(n)) {
    const int zone = zoneAt(*main);
    if (zone == 2) keys::writeBool(keys::bathswich, {}, false);
    else if (zone == 64) keys::writeBool(keys::cap1, {}, false);
    else if (zone == 74) keys::writeBool(keys::cap2, {}, false);
  }
}

// With true the action is the bare shrink; with false the shrink is followed by removeBijo2 for
// the slot.
jb::ActionPtr RoomLayer::removeBijo(bool last, int slot) {
  auto shrink = jb::ScaleTo::create(0.25f, 0.1f);
  if (last) return shrink;
  // The action may run after the room is gone; the call then does nothing.
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  return jb::Sequence::create(shrink, jb::CallFunc::create([weak, slot] {
                                if (auto room = weak.lock()) room->removeBijo2(slot);
                              }));
}

// Clears the slot from the screen after the shrink. A grown girl first sends a coin to the money
// counter, and removeBijo3 follows on its arrival. Lower levels and old women have no coin, so
// removeBijo3 is not called for them.
void RoomLayer::removeBijo2(int slot) {
  if (slot < 1 || slot > kSlots) return;
  if (putCanLevel[size_t(slot)] == 4) {
    auto overlay = overlayOf(slot);
    auto coin = jb::ParticleSystem::create("Particle0.plist");
    if (coin && overlay) {
      coin->setPosition(overlay->getPosition());
      addChild(coin, 1001);
      girlPopup->coinParticles.push_back(coin);
      // Without a money icon the coin stays where it is for the quarter second, and removeBijo3
      // still follows.
      jb::Vec2 target = coin->getPosition();
      if (counters.moneyIcon && counters.moneyIcon->getParent()) {
        const jb::Vec2 iconTop(counters.moneyIcon->getPositionX() + counters.moneyIcon->getContentSize().width / 2, counters.moneyIcon->getPositionY());
        // The coin is a child of the room, which is zoomed and moved, while the icon has its own
        // parent. The point therefore goes through world space into the room's coordinates.
        target = convertToNodeSpace(counters.moneyIcon->getParent()->convertToWorldSpace(iconTop));
      }
      std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
      coin->runAction(jb::Sequence::create(jb::MoveTo::create(0.25f, target), jb::CallFunc::create([weak] {
                                             if (auto room = weak.lock()) room->removeBijo3();
                                           })));
    } else {
      // With no particle or no overlay to start from, the money counter is still refreshed, only
      // without the flight.
      removeBijo3();
    }
  }
  // Takes the slot's sprites off the scene and out of their group. erase returns the next element,
  // so the iterator steps on only when nothing was erased. It runs after the coin was placed,
  // which needs the overlay still in its group.
  auto drop = [slot](auto& group) {
    for (auto it = group.begin(); it != group.end();) {
      if (*it && (*it)->getTag() == slot) {
        (*it)->removeFromParent();
        it = group.erase(it);
      } else {
        ++it;
      }
    }
  };
  drop(sprites.mainSprites);
  drop(sprites.overlaySprites);
  drop(sprites.eyeSprites);
  drop(sprites.mouthSprites);
  cover.dialogOpen = false;
  // Comes last because the coin depends on the old level; memory now agrees with the 1 that
  // sellSlot stored.
  putCanLevel[size_t(slot)] = 1;
}

// Ends the sale on screen: the counter is refreshed and its icon pulses.
void RoomLayer::removeBijo3() {
  refreshMoneyLabel(true);
  if (counters.moneyIcon) {
    // Stops a pulse still running from an earlier sale, so that the two do not work on the scale
    // together; the new one ends at exactly 1.0.
    counters.moneyIcon->stopAllActions();
    counters.moneyIcon->runAction(jb::Sequence::create(jb::ScaleTo::create(0.25f, 1.2f), jb::ScaleTo::create(0.25f, 1.0f)));
  }
  // Empties the whole group, so a coin still flying from another sale goes with this one.
  emptyGroup(girlPopup->coinParticles);
}
