// The new can from the workshop or the can list: it waits at the middle of the view until it is
// carried to a free place, where it fills the first free slot at level 1; put down anywhere else
// it goes back to the middle. The tutorial's can goes on its marker.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "game/data/Amountdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SavedCount.h"
#include "game/data/SaveTransaction.h"
#include "game/room/PutDownPlaces.h"
#include "game/room/RoomLayer.h"
#include "game/room/RoomPieces.h"
#include "game/room/TopScroll.h"
#include "game/room/dialogs/RoomTutorial.h"
#include "game/room/dialogs/TutorialPieces.h"
#include "game/text/Strings.h"

namespace keys = jarbloom::keys;
using jarbloom::canPicture;
using jarbloom::overlaps;
using jarbloom::setScrollTouch;

void RoomLayer::putDownPlacingCan(jb::Sprite& can) {
  // What the can is over, before anything is changed: an invalid put-down changes nothing.
  can.setVisible(true);
  const int zone = zoneAt(can);
  const bool onTurtle = !decorations.turtleSwich && overlaps(can, decorations.turtle);
  const bool onRunba = !decorations.runbaSwich && overlaps(can, decorations.runba);
  const bool onMarker = overlaps(can, tutorialPieces->tutorialPlace);
  const bool valid = progress.tutorial5 ? (zone != 0 || onTurtle || onRunba) : (onMarker || onTurtle || onRunba);
  if (!valid || firstFreeSlot() == 0) {
    refusePlacingCan(can, valid);
    return;
  }
  settlePlacingCan(can, zone, onTurtle, onRunba);
  if (onMarker) endTutorialPut();
  else takeCanFromStock();
  destroyCan(true);
}

// Back to the middle of the screen, waiting to be carried again. A full room has no slot for it:
// the can is refused the same way, with the refusal sound.
void RoomLayer::refusePlacingCan(jb::Sprite& can, bool wasValidPlace) {
  if (wasValidPlace) {
    jb::Audio::shared().stopAllEffects();
    jb::Audio::shared().playEffect("cancel.mp3");
  }
  if (cover.dimLayer) cover.dimLayer->setVisible(true);
  canTouch.pickUp = false;
  setScrollTouch(true);
  can.setOpacity(255);
  const float s = getScale();
  const jb::Size W = geometry.visibleSize;
  can.setPosition(-getPositionX() / s + W.width / 2 / s, -getPositionY() / s + W.height / 2 / s);
  can.setScale((1 / (s * 0.5f)) * 0.75f);
  can.setName("offtouch");
  can.setAnchorPoint({0.25f, 1});
  canTouch.endHold();
}

// The can stays where it was let go (a holder takes it to its point; a carrier takes it on once
// it is a slot's), ready for destroyCan.
void RoomLayer::settlePlacingCan(jb::Sprite& can, int zone, bool onTurtle, bool onRunba) {
  auto& t = canTouch;
  if (zone == 65 && decorations.machine) {
    decorations.machine->stopAllActions();
    decorations.machine->runAction(machineAnime());
  }
  if (const jarbloom::Holder* h = jarbloom::holderFor(zone)) {
    if (!keys::readBool(*h->flag)) {
      keys::writeBool(*h->flag, {}, true);
      can.setPosition(h->x, h->y - geometry.roomYOffset);
    }
  }
  if (onTurtle) {
    t.pendingTurtlePut = true;
    decorations.turtleSwich = true;
    keys::writeBool(keys::turtleSwich, {}, true);
  }
  if (onRunba) {
    t.pendingRunbaPut = true;
    decorations.runbaSwich = true;
    keys::writeBool(keys::runbaSwich, {}, true);
  }
  can.setLocalZOrder(-int(can.getPositionY()));
  can.setScale(1);
  can.setAnchorPoint({0.5f, 0.5f});
  can.setOpacity(255);
  can.setName("destroy");
  t.placingMode = false;
  showPlaceHints(false, progress.tutorial5);
  t.endHold();
}

// The tutorial's own can, put on its marker: it was never taken from the stock, and the item
// step follows.
void RoomLayer::endTutorialPut() {
  tutorialPieces->clear();
  progress.tutorial3 = progress.tutorial4 = true;
  keys::writeBool(keys::tutorial3, {}, true);
  keys::writeBool(keys::tutorial4, {}, true);
  progress.putCanNow = jarbloom::addCapped(progress.putCanNow, 1);
  Amountdata::putCanNowSave(progress.putCanNow);
  roomTutorial->step = 5;
  showItemStep(true);
  if (auto& marker = tutorialPieces->tutorialPlace) {
    marker->stopAllActions();  // first: a stopped blink puts back the visibility it found
    marker->setVisible(false);
  }
}

void RoomLayer::takeCanFromStock() {
  const size_t type = size_t(canTouch.placingType);
  if (type >= 1 && type <= size_t(kGirlTypes)) {
    amountCan[type] = std::max(0, amountCan[type] - 1);
    Amountdata::amountCanSave(int(type), amountCan[type]);
  }
  progress.putCanNow = jarbloom::addCapped(progress.putCanNow, 1);
  Amountdata::putCanNowSave(progress.putCanNow);
}

bool RoomLayer::destroyCan(bool place) {
  if (!place || canTouch.placingCans.empty()) return false;
  const int n = firstFreeSlot();
  if (n == 0) return false;
  auto& t = canTouch;
  jarbloom::SaveTransaction save;
  auto can = canTouch.placingCans.front();
  const size_t i = size_t(n);

  emptyCan[i] = true;
  Amountdata::emptyCanSave(n, true);
  progress.amountPutCan = jarbloom::addCapped(progress.amountPutCan, 1);
  Amountdata::amountPutCanSave(progress.amountPutCan);
  refreshMoneyLabel(false);

  putCanLevel[i] = 1;
  Amountdata::putCanLevelSave(n, 1);
  putCanType[i] = t.placingType;
  Amountdata::putcantypesave(n, t.placingType);
  Amountdata::canPositionXSave(n, can->getPositionX());
  Amountdata::canPositionYSave(n, can->getPositionY());
  // A slot freed by a sale may still hold the uses and timers of the girl who stood there.
  progress.itemusing[i] = 0;
  Amountdata::itemusingSave(n, 0);
  busutimer[i] = babatimer[i] = 0;
  keys::writeFloat(keys::busutimer, {n}, 0);
  keys::writeFloat(keys::babatimer, {n}, 0);

  auto main = jb::Sprite::create(can->pictureName());
  main->setAnchorPoint({0.5f, 0.5f});
  main->setPosition(can->getPosition());
  main->setName(IntToString(t.placingType));
  main->setTag(n);
  addChild(main, -int(can->getPositionY()));
  sprites.mainSprites.push_back(main);
  can->removeFromParent();

  t.pickUp = false;
  if (progress.tutorial5) setScrollTouch(true);
  if (t.pendingRunbaPut) {
    decorations.putRunba[i] = true;
    keys::writeBool(keys::putRunba, {n}, true);
    t.pendingRunbaPut = false;
  }
  if (t.pendingTurtlePut) {
    decorations.putTurtle[i] = true;
    keys::writeBool(keys::putTurtle, {n}, true);
    t.pendingTurtlePut = false;
  }

  auto bubble = jb::Sprite::create("open.png");
  bubble->setAnchorPoint(main->getAnchorPoint());
  bubble->setPosition(main->getPositionX(), main->getPositionY() + bubble->getContentSize().height);
  bubble->setTag(n);
  addChild(bubble, main->getLocalZOrder());
  bubble->runAction(jarbloom::pulseForever());
  sprites.bubbleSprites.push_back(bubble);
  progress.openSpriteAlive[i] = true;
  keys::writeBool(keys::openSpriteAlive, {n}, true);

  canTouch.placingCans.clear();
  return true;
}

void RoomLayer::putcanimmyde(float) {
  const int type = putcanimmydetype;
  if (type < 1 || type > kGirlTypes) {
    jb::logWarning("the can sent to the room has no girl type (" + std::to_string(type) + "); none is placed");
    return;
  }
  auto can = createPlacingCan(type);
  const float W = geometry.visibleSize.width;
  if (!progress.tutorial4) {
    auto screen = TopScroll::selfnode.lock();
    if (screen) {
      for (auto [text, y] : {std::pair{"room.place.hold", 160.0f}, std::pair{"room.place.table", 130.0f}}) {
        auto label = jarbloom::gameLabel(jarbloom::tr(text), 20, jb::Color3B{255, 255, 255}, jb::TextHAlignment::Left);
        label->setScale(0.8f);
        label->setPosition(W / 2, y);
        screen->addChild(label, 1);
        tutorialPieces->labels.push_back(label);
      }
    }
    auto finger = jb::Sprite::create("tutorialfinger.png");
    finger->setRotation(-45);
    const jb::Size size = can->getContentSize();
    const jb::Vec2 from(can->getPositionX() + 2 * size.width, can->getPositionY() - size.height);
    finger->setPosition(from);
    addChild(finger, 1002);
    tutorialPieces->sprites.push_back(finger);
    if (tutorialPieces->tutorialPlace) {
      finger->runAction(jb::RepeatForever::create(
          jb::Sequence::create(jb::MoveTo::create(2, tutorialPieces->tutorialPlace->getPosition()), jb::MoveTo::create(0, from))));
      tutorialPieces->tutorialPlace->setVisible(true);
      tutorialPieces->tutorialPlace->runAction(jb::Blink::create(float(jarbloom::kPlaceHintBlinks), jarbloom::kPlaceHintBlinks));
    }
  }
}

std::shared_ptr<jb::Sprite> RoomLayer::createPlacingCan(int type) {
  auto& t = canTouch;
  const float s = getScale() > 0 ? getScale() : 1;
  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  auto can = jb::Sprite::create(canPicture(type));
  can->setPosition(-getPositionX() / s + W / 2 / s, -getPositionY() / s + H / 2 / s);
  can->setScale((can->getScale() / (s * 0.5f)) * 0.75f);
  can->setName("offtouch");
  can->setAnchorPoint({0.25f, 1});
  addChild(can, 1001);
  canTouch.placingCans.push_back(can);

  showPlaceHints(true, progress.tutorial5);
  if (cover.dimLayer) cover.dimLayer->setVisible(true);
  t.placingMode = true;
  t.placingType = type;
  return can;
}
