// Buying the next, larger room: the yes/no popup the extension buttons open, its price from the
// item table, "钱不够" when the money is short, and a bought extension built as a new main screen
// at the next room level.
#include "game/room/dialogs/RoomExtension.h"

#include <algorithm>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Transition.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/data/Amountdata.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveTransaction.h"
#include "game/host/Multi.h"
#include "game/room/RoomLayer.h"
#include "game/room/RoomPieces.h"
#include "game/room/TopScroll.h"
#include "game/widgets/DialogPlacement.h"
#include "game/widgets/PopupAnimation.h"
#include "game/text/Strings.h"

using jarbloom::gameLabel;
using jarbloom::emptyGroup;
using jarbloom::setScreenTouch;

namespace {

constexpr int kTopLevel = 4;  // the full grid: nothing left to buy
constexpr float kToNewRoomSeconds = 0.5f;

void playSound(const char* file) { jb::Audio::shared().playEffect(file, false, 1.0f, 0.0f, 1.0f); }


// Row 4 + n of the item table is the extension that follows room level n.
int extensionPrice() { return GetCSVdata::itemPlice(TopScroll::roomlevel + 4, "ITEMPLICE1"); }

std::string priceLine(int price) { return jarbloom::trf("room.extend.price", price); }

}  // namespace

void RoomExtension::showContents(bool on) {
  for (auto& label : labels) label->setVisible(on);
  for (auto& node : buttons) {
    node->setVisible(on);
    if (auto button = std::dynamic_pointer_cast<jb::Button>(node)) button->setTouchEnabled(on);
  }
}

void RoomLayer::touchEventRoomExtension(jb::Button* sender, jb::TouchEventType type) {
  // Also while the last popup is still shrinking away: its pieces are not gone yet.
  if (type != jb::TouchEventType::Ended || cover.dialogOpen || extension->isOpen()) return;
  playSound("select.mp3");
  const bool ours = std::any_of(extension->extensionButtons.begin(), extension->extensionButtons.end(),
                                [sender](const auto& button) { return button.get() == sender; });
  if (ours && TopScroll::roomlevel < kTopLevel) createRoomFrame();
}

void RoomLayer::createRoomFrame() {
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  for (auto& button : extension->extensionButtons) button->setTouchEnabled(false);
  closeGirlPopup();

  cover.dialogOpen = true;
  setScreenTouch(false);
  jarbloom::showScreenDim(true);
  // No banner over a dialog: it would lie on the question and take the taps meant for it.
  Multi::destroyNazimaseAD();
  if (cover.adFrame) cover.adFrame->setVisible(false);

  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  auto background = jarbloom::addPopupBackground(*screen, "popupbg_227-127.png", {W / 2, H / 2}, extension->sprites, 1);
  const jb::Vec2 at = background->getPosition();

  auto price = gameLabel(priceLine(extensionPrice()), 15, jb::Color3B::black());
  price->setPosition(at.x, H / 2 + 30);
  price->setTag(0);
  auto question = gameLabel(jarbloom::tr("room.extend.question"), 15, jb::Color3B::black());
  question->setPosition(at.x, H / 2 + 10);
  question->setTag(1);
  for (auto& label : {price, question}) {
    label->setAnchorPoint({0.5f, 0.5f});
    screen->addChild(label, 1);
    extension->labels.push_back(label);
  }

  // Side by side under the question, each its own width from the middle (as the sale's are).
  auto yes = jb::Button::create("yes.png");
  yes->setPosition(at.x - yes->getContentSize().width / 2 - 5, at.y - 30);
  yes->setTag(1);
  auto no = jb::Button::create("no.png");
  no->setPosition(at.x + no->getContentSize().width / 2 + 5, at.y - 30);
  no->setTag(2);
  for (auto& button : {yes, no}) {
    button->addTouchEventListener(buttonHandler(&RoomLayer::touchEventCreateRoomYesNo));
    screen->addChild(button, 1);
    extension->buttons.push_back(button);
  }
  extension->showContents(false);
  jarbloom::keepInside({&extension->sprites, &extension->labels, &extension->buttons}, jarbloom::roomDialogArea(),
                       background.get(), 1);
  jarbloom::declareDialog(background, {&extension->labels, &extension->buttons});

  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  background->runAction(jarbloom::popupOpening([weak] {
    if (auto room = weak.lock()) room->extension->showContents(true);
  }));
}

void RoomLayer::touchEventCreateRoomYesNo(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || !sender || !extension->isOpen()) return;
  if (sender->getTag() == 1) {
    const int price = extensionPrice();
    if (amountMoney < price) {
      playSound("cancel.mp3");
      for (auto& node : extension->labels) {
        auto label = std::dynamic_pointer_cast<jb::Label>(node);
        if (!label) continue;
        if (label->getTag() == 0) label->setString(jarbloom::tr("room.extend.short"));
        else label->setVisible(false);
      }
      return;
    }
    playSound("select.mp3");
    // This screen's touches come back before the next one is made: the statics then name it.
    setScreenTouch(true);
    jarbloom::showScreenDim(false);
    cover.dialogOpen = false;
    jb::ScenePtr next;
    {
      // The purchase and the rebuild that moves the cans with the grid are one commit: a room
      // whose level was raised without its cans being moved would stand them in the wrong places.
      jarbloom::SaveTransaction save;
      amountMoney -= price;
      Amountdata::amountMoneySave(amountMoney);
      TopScroll::roomlevel += 1;
      Amountdata::stagelevelSave(TopScroll::roomlevel);
      ChangeMYroom = true;
      next = TopScroll::createScene();
    }
    jb::Director::shared().replaceScene(jb::transitionFadeTR(kToNewRoomSeconds, next));
    return;
  }
  if (sender->getTag() == 2) {
    playSound("select.mp3");
    Multi::showNazimaseAD(true);
    if (cover.adFrame) cover.adFrame->setVisible(true);
    setScreenTouch(true);
    jarbloom::showScreenDim(false);
    cover.dialogOpen = false;
    extension->showContents(false);
    std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
    auto done = [weak] {
      if (auto room = weak.lock()) room->extension->clear();
    };
    extension->sprites.front()->runAction(jarbloom::popupClosing(done));
  }
}
