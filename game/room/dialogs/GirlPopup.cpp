// The girl popup, as far as the level-up needs it: the background over the tapped can or girl, the
// item button of her level with its caption and stock, the growth bar and the close button. The
// sale side, the beauty gauge, the preservative and the video button come with the full popup.
#include "game/room/dialogs/GirlPopup.h"

#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/graphics/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/data/GetCSVdata.h"
#include "game/host/Multi.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"

void GirlPopup::close() {
  for (auto* group : {&sprites, &labels, &bars, &buttons, &beautySprites, &beautyBars}) {
    for (auto& node : *group)
      if (node) node->removeFromParent();
    group->clear();
  }
}

void RoomLayer::closeGirlPopup() { girlPopup.close(); }

namespace {

constexpr const char* kFont = "fonts/rounded-mplus-1c-heavy.ttf";
constexpr int kPopupZ = 3000;  // above every slot (slots sit at -y) and the dim layer

struct ItemLook {
  const char* picture;
  const char* name;
  const char* caption;
};
ItemLook itemFor(int level) {
  switch (level) {
    case 1: return {"canopener.png", "canopener", "开罐器"};
    case 2: return {"handcream.png", "handcream", "护手霜"};
    case 3: return {"pancake.png", "pancake", "化妆品"};
    default: return {"preservative.png", "preservative", "防腐剂"};
  }
}

}  // namespace

void RoomLayer::ontapBijoCreateFrame(jb::Node* tapped) {
  if (tutorialDoneThrough(6) && girlPopup.isOpen()) {
    closeGirlPopup();
    if (adFrame && !adFrame->isVisible()) {
      adFrame->setVisible(true);
      Multi::showNazimaseAD(true);
    }
    return;
  }
  if (!tapped) return;
  closeGirlPopup();
  const int slot = tapped->getTag();
  if (slot < 1 || slot > kSlots) return;
  const int level = putCanLevel[size_t(slot)];
  const int type = putCanType[size_t(slot)];
  const jb::Vec2 g = tapped->getPosition();
  const jb::Size gs = tapped->getContentSize();
  const float s = getScale() > 0 ? getScale() : 1;

  const int roomLevel = TopScroll::roomlevel;
  const float high = roomLevel == 1 ? 750.0f : (roomLevel == 2 || roomLevel == 3) ? 950.0f : 1400.0f;
  const bool below = g.y >= high;

  const bool videoReady = Multi::finishLoadVideo(1);
  const char* picture = (level == 5 || type > 33 || !tutorial5)
                            ? (level == 5 && videoReady ? "popupbg_option.png" : "popupbg_option_1block.png")
                            : "popupbg_option.png";
  auto background = jb::Sprite::create(picture);
  jb::Vec2 at;
  if (below) at = level == 1 ? jb::Vec2(g.x, g.y - 100) : jb::Vec2(g.x, g.y - 4 * gs.height);
  else at = level == 2 ? jb::Vec2(g.x, g.y + gs.height / 3) : jb::Vec2(g.x, g.y + gs.height);
  if (auto overlay = overlayOf(slot)) at.y += overlay->getContentSize().height;
  background->setFlippedY(below);
  background->setPosition(at);
  background->setTag(0);
  addChild(background, kPopupZ);
  girlPopup.sprites.push_back(background);

  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  auto handler = [weak](jb::Button* sender, jb::TouchEventType kind) {
    if (auto room = weak.lock()) room->touchEventGirlsFrame(sender, kind);
  };

  if (level != 5 && type <= kGirlTypes) {
    const ItemLook item = itemFor(level);
    auto button = jb::Button::create(item.picture);
    button->setName(item.name);
    button->setTag(1);
    button->setPosition(tutorial5 ? at.x - 50 : at.x, below ? at.y : at.y + 15);
    button->addTouchEventListener(handler);
    addChild(button, kPopupZ + 1);
    girlPopup.buttons.push_back(button);

    auto caption = jb::Label::createWithTTF(item.caption, kFont, 12);
    caption->setPosition(button->getPositionX() + (level == 2 && !tutorial5 ? 15 : 0), button->getPositionY() - 30);
    caption->setTag(0);
    addChild(caption, kPopupZ + 1);
    girlPopup.labels.push_back(caption);

    auto badge = jb::Sprite::create("tag_number3.png");
    badge->setPosition(button->getPositionX() + 20, button->getPositionY() - 10);
    badge->setTag(4);
    addChild(badge, kPopupZ + 2);
    girlPopup.sprites.push_back(badge);
    const int held = level >= 1 && level <= kItemKinds ? amountItem[size_t(level)] : 0;
    auto count = jb::Label::createWithTTF(std::to_string(held), kFont, 19);
    count->setPosition(badge->getPosition());
    count->setTag(2);
    addChild(count, kPopupZ + 3);
    girlPopup.labels.push_back(count);

    if (level != 4) {
      auto fill = jb::ProgressTimer::create(jb::Sprite::create("levelup_value.png"));
      fill->setType(jb::ProgressTimer::Type::Bar);
      fill->setMidpoint({0, 0.5f});
      fill->setBarChangeRate({1, 0});
      fill->setPosition(g.x, g.y - gs.height / 2);
      const int needed = GetCSVdata::needlevelupitemcout(type, "NEEDLEVELUPITEM" + std::to_string(level));
      fill->setPercentage(needed > 0 ? float(itemusing[size_t(slot)]) / float(needed) * 100.0f : 0.0f);
      auto frame = jb::Sprite::create("levelup.png");
      frame->setPosition(fill->getPosition());
      addChild(frame, kPopupZ);
      addChild(fill, kPopupZ + 1);
      // The fill first: the level-up sets the first bar of the group.
      girlPopup.bars.push_back(fill);
      girlPopup.bars.push_back(frame);
    }
  }

  if (tutorial5) {
    auto close = jb::Button::create("close_yellow.png", "close_yellow_tap.png");
    close->setTag(3);
    const jb::Size bs = background->getContentSize();
    close->setPosition(at.x + bs.width / 2, at.y + bs.height / 2 - (below ? 10 : 0));
    close->addTouchEventListener(handler);
    addChild(close, kPopupZ + 1);
    girlPopup.buttons.push_back(close);
  } else {
    for (auto& label : tutorialPieces.labels) {
      if (label->getTag() != 2) continue;
      if (auto text = std::dynamic_pointer_cast<jb::Label>(label)) text->setString("点击道具！");
      label->setPositionX(label->getPositionX() + 20);
    }
  }

  // Whatever the zoom, the popup keeps about the same size on screen.
  for (auto* group : {&girlPopup.sprites, &girlPopup.bars, &girlPopup.buttons})
    for (auto& node : *group) node->setScale(2 - s);
  for (auto& label : girlPopup.labels) label->setScale(label->getTag() == 2 ? 1.5f - s : 2 - s);

  Multi::destroyNazimaseAD();
  if (adFrame) adFrame->setVisible(false);
}

void RoomLayer::touchEventGirlsFrame(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || !sender) return;
  auto& audio = jb::Audio::shared();
  if (sender->getTag() == 1) {
    const std::string& name = sender->getName();
    if (name == "canopener") levelUP(1, false);
    else if (name == "handcream") levelUP(2, false);
    else if (name == "pancake") levelUP(3, false);
    else if (amountItem[4] == 0) {
      audio.stopAllEffects();
      audio.playEffect("cancel.mp3");
    }
    return;
  }
  if (sender->getTag() == 3) {
    Multi::showNazimaseAD(true);
    if (adFrame) adFrame->setVisible(true);
    closeGirlPopup();
    sendsprite.reset();
    const int slot = canTouch.selectedSlot;
    if (auto main = mainSpriteOf(slot)) main->setName(canTouch.selectedType);
    for (auto& part : partsOf(slot)) part->setName(canTouch.selectedType);
  }
}
