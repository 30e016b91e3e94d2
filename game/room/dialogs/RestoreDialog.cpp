// Restoring an old woman by a rewarded video: the confirmation with its warning over the girl
// popup, the video asked for, and, once it has been watched, the girl she was at half her value
// behind a white fade and a new main screen.
#include "game/room/dialogs/RestoreDialog.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/app/ScreenLifecycle.h"
#include "game/data/Amountdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/host/MovieReward.h"
#include "game/host/Multi.h"
#include "game/room/RoomLayer.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/TopScroll.h"
#include "game/widgets/DialogPlacement.h"
#include "game/widgets/PopupAnimation.h"
#include "game/room/RoomPieces.h"
#include "game/widgets/TextColours.h"
#include "game/text/Strings.h"

namespace keys = jarbloom::keys;
using jarbloom::emptyGroup;
using jarbloom::setScreenTouch;

// Acts only on the finished tap, and not while a confirmation exists. That includes one still
// shrinking away, because its background stays in the sprites group until the closing animation
// has ended.
void RoomLayer::touchEventRestoreVideo(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || !sender || restore->isOpen()) return;
  openRestoreConfirmation();
}

// Builds the confirmation hidden and untouchable, then lets the background's opening animation
// reveal it. The screen is checked before touches are turned off, so a failed opening leaves the
// room usable.
void RoomLayer::openRestoreConfirmation() {
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  jb::Audio::shared().playEffect("select.mp3");
  setScreenTouch(false);
  jarbloom::showScreenDim(true);

  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  auto background = jarbloom::addPopupBackground(*screen, "popupbg_227-127.png", {W / 2, H / 2}, restore->sprites);

  // The animation and its callback can outlast the room, so they hold it weakly and do nothing
  // once it is gone.
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  auto handler = buttonHandler(&RoomLayer::touchEventRestoreFrame);
  // Side by side under the question, each its own width from the middle (as the sale's are).
  auto yes = jb::Button::create("yes.png");
  // Half the button's own width plus 5 keeps the pair clear of the middle whatever the image size:
  // with W = 320 and buttons 60 wide, yes goes to x = 125 and no to x = 195.
  yes->setPosition(W / 2 - yes->getContentSize().width / 2 - 5, H / 2 - 30);
  yes->setTag(1);
  auto no = jb::Button::create("no.png");
  no->setPosition(W / 2 + no->getContentSize().width / 2 + 5, H / 2 - 30);
  no->setTag(2);
  for (auto& button : {yes, no}) {
    button->setVisible(false);
    button->setTouchEnabled(false);
    button->addTouchEventListener(handler);
    screen->addChild(button, 1);
    restore->buttons.push_back(button);
  }

  auto question = jb::Label::createWithTTF(jarbloom::tr("room.restore.question"), jarbloom::kGameFont, 12, {}, jb::TextHAlignment::Center);
  question->setTextColor(jb::Color3B::black());
  question->setPosition(W / 2, H / 2 + 30);
  auto warning = jb::Label::createWithTTF(jarbloom::tr("room.restore.warning"), jarbloom::kGameFont, 10, {}, jb::TextHAlignment::Center);
  warning->setTextColor(jarbloom::kAlertRed);
  warning->setPosition(W / 2, H / 2 + 5);
  for (auto& label : {question, warning}) {
    label->setVisible(false);
    screen->addChild(label, 1);
    restore->labels.push_back(label);
  }

  // The girl popup stays visible underneath, so its buttons are switched off here and come back
  // only when the confirmation has finished closing.
  girlPopup->setButtonsTouchable(false);
  // The three groups must be filled by now, since the placement works on the pieces they hold.
  jarbloom::keepInside({&restore->sprites, &restore->labels, &restore->buttons}, jarbloom::roomDialogArea(),
                       background.get(), 1);
  jarbloom::declareDialog(background, {&restore->labels, &restore->buttons});

  background->runAction(jarbloom::popupOpening([weak] {
    auto room = weak.lock();
    if (!room) return;
    for (auto& label : room->restore->labels) label->setVisible(true);
    for (auto& node : room->restore->buttons) {
      node->setVisible(true);
      if (auto button = std::dynamic_pointer_cast<jb::Button>(node)) button->setTouchEnabled(true);
    }
  }));
}

// Yes asks for the video and leaves the confirmation standing; it goes away when the reward
// arrives in returnBabaatoBijo, or when the player taps no.
void RoomLayer::touchEventRestoreFrame(jb::Button* sender, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || !sender || !restore->isOpen()) return;
  jb::Audio::shared().playEffect("select.mp3");
  if (sender->getTag() == 1) {
    const int n = canTouch.selectedSlot;
    // Slots count from 1 and level 5 is the old woman. The range is tested before the array is
    // read, and a refusal here comes before any state is changed or a video requested.
    if (n < 1 || n > kSlots || putCanLevel[size_t(n)] != 5) return;
    cover.videoFlag = true;
    jb::Audio::shared().stopAllEffects();
    timers.voiceTimer = 0;
    // Remembered separately from the selection, so the reward goes to the slot the video was asked
    // for even if another one is selected by then.
    restore->slot = n;
    roomDontBackGround = true;
    MovieReward::videoNumber(true, MovieReward::kRestore);
    Multi::showVideo(1);
    jb::Audio::shared().stopBackgroundMusic();
    return;
  }
  if (sender->getTag() == 2) {
    // The confirmation answers again: a video closed early left nothing to wait for.
    roomDontBackGround = false;
    closeRestoreConfirmation();
  }
}

// The texts and buttons vanish at once and only the background shrinks. The pieces are dropped,
// and touches given back, in the callback at the end, so nothing else can be tapped in between.
void RoomLayer::closeRestoreConfirmation() {
  for (auto& label : restore->labels) label->setVisible(false);
  for (auto& node : restore->buttons) {
    node->setVisible(false);
    if (auto button = std::dynamic_pointer_cast<jb::Button>(node)) button->setTouchEnabled(false);
  }
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  auto done = [weak] {
    auto room = weak.lock();
    if (!room) return;
    room->restore->clear();
    room->girlPopup->setButtonsTouchable(true);
    setScreenTouch(true);
    jarbloom::showScreenDim(false);
  };
  // Only the first sprite carries the callback, so the cleanup runs once however many sprites
  // there are. With no sprites it would not run at all; the caller's isOpen check rules that out.
  bool first = true;
  for (auto& sprite : restore->sprites) {
    sprite->runAction(first ? jarbloom::popupClosing(done) : jarbloom::popupClosing());
    first = false;
  }
}

// Applies the reward in a fixed order: check the slot, save the changed girl, then fade to a new
// screen. With no running room it returns before changing anything.
void RoomLayer::returnBabaatoBijo() {
  auto room = jarbloom::runningOnly(roomlayernode);
  if (!room) return;
  roomDontBackGround = false;
  // The remembered slot wins and the current selection is the fallback. It is zeroed before the
  // check below, so a refused reward leaves no stale slot behind.
  const int n = room->restore->slot ? room->restore->slot : room->canTouch.selectedSlot;
  room->restore->slot = 0;
  // Only an old woman can be restored: a late reward for a slot sold or changed meanwhile would
  // otherwise turn a can or a girl into something she never was.
  if (n < 1 || n > kSlots || !emptyCan[size_t(n)] || putCanLevel[size_t(n)] != 5) {
    jb::logWarning("the old woman's restore arrived for a slot that holds no old woman; nothing changes");
    return;
  }
  const size_t i = size_t(n);
  auto& audio = jb::Audio::shared();
  {
    // The restore is one player action.
    jarbloom::SaveTransaction save;
    // The check above let only level 5 through, so this gives 4. Each array entry is saved right
    // after it changes, keeping memory and save in step for the rebuild.
    putCanLevel[i] -= 1;
    Amountdata::putCanLevelSave(n, putCanLevel[i]);
    putCanType[i] = Amountdata::pastBijoNumber(n);
    Amountdata::putcantypesave(n, putCanType[i]);
    babatimer[i] = float(room->progress.BABATIMER / 2);
    keys::writeFloat(keys::babatimer, {n}, babatimer[i]);
    keys::writeBool(keys::bijohalf, {n}, true);
    // The other girls' clocks as they run now: the next build adds no time away.
    saveTimersOnLeave();
    noBababaTimerPlus = true;
    // This room is about to be replaced, so its scroll position and scale are saved along with the
    // girl.
    Amountdata::myPositionXSave(room->getPositionX());
    Amountdata::myPositionYSave(room->getPositionY());
    Amountdata::myScaleSave(room->getScale());
  }
  audio.stopAllEffects();
  audio.playEffect("growup.mp3");

  setScreenTouch(false);
  // Cleared directly rather than through closeRestoreConfirmation, whose callback would turn
  // touches back on during the fade.
  room->restore->clear();
  room->closeGirlPopup();
  Multi::destroyNazimaseAD();
  if (room->cover.adFrame) room->cover.adFrame->setVisible(false);

  auto screen = TopScroll::selfnode.lock();
  // Without a screen there is nothing to lay the white over, so the switch happens at once; the
  // restore is already saved.
  if (!screen) {
    returnBabatoBijoCreateScene();
    return;
  }
  // Starts fully transparent and reaches full white in 2 seconds, at order 3, above the dialog
  // pieces added at 1. The scene is replaced only after that, so the swap is hidden.
  auto white = jb::LayerColor::create({255, 255, 255, 0}, room->geometry.visibleSize.width, room->geometry.visibleSize.height);
  white->setAnchorPoint({0, 0});
  white->setPosition(0, 0);
  screen->addChild(white, 3);
  white->runAction(jb::Sequence::create(jb::FadeTo::create(2, 255), jb::CallFunc::create([] {
                                          returnBabatoBijoCreateScene();
                                        })));
}

// Uses no room object, so the fade's callback can call it without capturing one.
void RoomLayer::returnBabatoBijoCreateScene() { jb::Director::shared().replaceScene(TopScroll::createScene()); }
