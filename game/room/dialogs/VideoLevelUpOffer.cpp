// The video level-up offer: after a can has grown a baby, a rewarded video finishes her at once.
// Declining it for a girl type ("moviebijo%d") stops the offer for that type for good.
#include "game/room/dialogs/VideoLevelUpOffer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/app/ScreenLifecycle.h"
#include "game/data/Amountdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/host/Analytics.h"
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
using jarbloom::setScrollTouch;

void RoomLayer::directMovie(int) {
  auto screen = TopScroll::selfnode.lock();
  if (!screen || movieOffer->isOpen()) return;
  const int type = std::atoi(canTouch.selectedType.c_str());
  if (type < 1 || type > kGirlTypes) return;
  auto& audio = jb::Audio::shared();
  Multi::destroyNazimaseAD();
  if (cover.adFrame) cover.adFrame->setVisible(false);
  audio.stopAllEffects();
  audio.playEffect("level3.mp3", true);
  if (auto black = TopScroll::blacklayer.lock()) black->setVisible(true);
  cover.dialogOpen = true;
  setScrollTouch(false);
  // The baby's popup was just built again underneath: its item buttons wait until the offer
  // closes (which turns them back on), or a tap on them would finish her behind the offer.
  girlPopup->setButtonsTouchable(false);
  movieOffer->slot = canTouch.selectedSlot;
  movieOffer->type = type;

  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  auto background = jarbloom::addPopupBackground(*screen, "popupbg_300-328.png", {W / 2, H / 2}, movieOffer->sprites, 0);
  const jb::Vec2 b = background->getPosition();
  auto shine = jb::Sprite::create("shine_mini.png");
  shine->setPosition(b.x, b.y + 45);
  shine->setTag(1);
  char silhouette[32];
  std::snprintf(silhouette, sizeof silhouette, "bijo%d_sil.png", type);
  auto sil = jb::Sprite::create(silhouette);
  sil->setPosition(shine->getPositionX(), shine->getPositionY() + 40);
  sil->setTag(2);
  for (auto& sprite : {shine, sil}) {
    sprite->setVisible(false);
    screen->addChild(sprite, 1);
    movieOffer->sprites.push_back(sprite);
  }

  auto line = [&](const std::string& text, jb::Color3B colour) {
    auto label = jarbloom::gameLabel(text, 15, colour);
    label->setVisible(false);
    screen->addChild(label, 1);
    movieOffer->labels.push_back(label);
    return label;
  };
  // The rows under the first line hang from the heights given (their tops), each under the one
  // above it: hung from their middles, the lines and the buttons would lie on one another.
  auto first = line(jarbloom::tr("room.video.almost"), jb::Color3B::black());
  first->setPosition(b.x, b.y - 50);
  const float secondY = b.y - 60 - first->getContentSize().height + 15;
  auto second = line(jarbloom::tr("room.video.offer"), jb::Color3B::black());
  second->setPosition(b.x, secondY);
  // The red call to watch has words of its own, not the black line's: laid over it, the two read
  // as one smudge, so it takes the row under it.
  auto third = line(jarbloom::tr("room.video.button"), jarbloom::kAlertRed);
  third->setPosition(b.x, secondY - second->getContentSize().height);
  for (auto& label : {second, third}) label->setAnchorPoint({0.5f, 1});

  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  auto handler = buttonHandler(&RoomLayer::touchEventMovieFrame);
  auto watch = jb::Button::create("movielevelup_normal.png", "movielevelup_tap.png");
  watch->setTag(0);
  watch->setPosition(b.x, third->getPositionY() - third->getContentSize().height - 5);
  auto keep = jb::Button::create("continue_grow_normal.png", "continue_grow_tap.png");
  keep->setTag(1);
  keep->setPosition(b.x, watch->getPositionY() - watch->getContentSize().height - 5);
  for (auto& button : {watch, keep}) {
    button->setAnchorPoint({0.5f, 1});
    button->setVisible(false);
    button->setTouchEnabled(false);
    button->addTouchEventListener(handler);
    screen->addChild(button, 1);
    movieOffer->buttons.push_back(button);
  }

  jarbloom::keepInside({&movieOffer->sprites, &movieOffer->labels, &movieOffer->buttons}, jarbloom::roomDialogArea(),
                       background.get(), 1);
  jarbloom::declareDialog(background, {&movieOffer->sprites, &movieOffer->labels, &movieOffer->buttons});

  background->runAction(jarbloom::popupOpening([weak] {
    auto room = weak.lock();
    if (!room) return;
    for (auto& sprite : room->movieOffer->sprites) sprite->setVisible(true);
    for (auto& label : room->movieOffer->labels) label->setVisible(true);
    for (auto& node : room->movieOffer->buttons) {
      node->setVisible(true);
      if (auto button = std::dynamic_pointer_cast<jb::Button>(node)) button->setTouchEnabled(true);
    }
  }));
}

void RoomLayer::touchEventMovieFrame(jb::Button* sender, jb::TouchEventType event) {
  if (event != jb::TouchEventType::Ended || !sender || !movieOffer->isOpen()) return;
  auto& audio = jb::Audio::shared();
  audio.playEffect("select.mp3");
  if (sender->getTag() == 0) {
    cover.videoFlag = true;
    audio.stopAllEffects();
    timers.voiceTimer = 0;
    roomDontBackGround = true;
    MovieReward::videoNumber(true, MovieReward::kLevelUp);
    Multi::showVideo(1);
    audio.stopBackgroundMusic();
    Analytics::SendEvent("标题滚动画面", "美女进化动画", "点击", 1);
    closeMovieOffer();
    return;
  }
  if (sender->getTag() != 1) return;
  audio.stopAllEffects();
  const int type = movieOffer->type;
  // Declined: no reward is coming for her.
  movieOffer->slot = 0;
  movieOffer->type = 0;
  closeMovieOffer();
  Multi::showNazimaseAD(true);
  if (cover.adFrame) cover.adFrame->setVisible(true);
  if (type >= 1 && type <= kGirlTypes) {
    jarbloom::SaveTransaction save;
    keys::writeBool(keys::moviebijo, {type}, true);
  }
}

void RoomLayer::closeMovieOffer() {
  for (auto& sprite : movieOffer->sprites)
    if (sprite->getTag() != 0) sprite->setVisible(false);
  for (auto& label : movieOffer->labels) label->setVisible(false);
  for (auto& node : movieOffer->buttons) {
    node->setVisible(false);
    if (auto button = std::dynamic_pointer_cast<jb::Button>(node)) button->setTouchEnabled(false);
  }
  auto background = GirlPopup::byTag(movieOffer->sprites, 0);
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  auto done = [weak] {
    auto room = weak.lock();
    if (!room) return;
    // Only the pieces: the slot asked for stays until its reward comes.
    emptyGroup(room->movieOffer->sprites);
    emptyGroup(room->movieOffer->labels);
    emptyGroup(room->movieOffer->buttons);
    if (auto black = TopScroll::blacklayer.lock()) black->setVisible(false);
    room->cover.dialogOpen = false;
    setScrollTouch(true);
    room->girlPopup->setButtonsTouchable(true);
  };
  if (background) background->runAction(jarbloom::popupClosing(done));
  else done();
}

void RoomLayer::upGradeReward() {
  auto room = jarbloom::runningOnly(roomlayernode);
  if (!room) return;
  roomDontBackGround = false;
  auto& offer = *room->movieOffer;
  auto& t = room->canTouch;
  if (offer.slot != 0) {
    const int n = offer.slot;
    const int type = offer.type;
    offer.slot = 0;
    offer.type = 0;
    // The free level-up is for the baby the video was asked for; a late reward must not finish
    // whatever can happens to be selected now.
    if (!emptyCan[size_t(n)] || putCanLevel[size_t(n)] != 3 || putCanType[size_t(n)] != type) {
      jb::logWarning("the video level-up arrived for a slot that holds no baby of its type; nothing changes");
      return;
    }
    if (t.selectedSlot != n) {
      auto main = room->mainSpriteOf(n);
      if (!main) return;
      t.selectedSlot = n;
      t.selectedType = IntToString(type);
      t.startPosition = {Amountdata::canPositionX(n), Amountdata::canPositionY(n)};
      // The baby stands where her can stands.
      t.startOverlayPosition = t.startPosition;
    }
  }
  jb::Audio::shared().playBackgroundMusic("room.mp3", true);
  room->levelUP(3, true);
}
