// Can handling by touch: selecting a can or girl, picking her up with a long press, carrying her
// with the room scrolling at the screen's edges, putting her down on a zone, the bath, a capsule,
// the turtle or the robot cleaner (or sending her back). The new can from the workshop or the can
// list is carried the same way; where it is put down is RoomPlacing.cpp's.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/system/GameClock.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/data/Amountdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/host/Multi.h"
#include "game/room/RoomLayer.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/RoomTutorial.h"
#include "game/room/dialogs/TutorialPieces.h"
#include "game/room/TopScroll.h"
#include "game/room/PutDownPlaces.h"
#include "game/room/RoomPieces.h"

namespace keys = jarbloom::keys;
using jarbloom::canPicture;
using jarbloom::setScrollTouch;
using jarbloom::firstNamed;
using jarbloom::holderFor;
using jarbloom::isInsideZone;
using jarbloom::kHolders;
using jarbloom::Holder;

namespace {

// Screen bands (design points) where a held sprite makes the room scroll, the scroll step per
// frame, the radii in room units, and the hold that picks a girl up.
constexpr float kLeftBand = 50, kRightBand = 270, kTopBand = 458, kBottomBand = 150;
constexpr float kScrollStep = 5;
constexpr float kTapRadius = 50, kFollowRadius = 150;
constexpr float kLongPress = 0.5f;
}  // namespace

// ============================================================================================
// Small helpers
// ============================================================================================

int RoomLayer::firstFreeSlot() {
  // A true emptyCan entry is a taken slot, so the first false one is free. The result 0 means the
  // room is full, which works because slots start at 1.
  for (int slot = 1; slot <= kSlots; ++slot)
    if (!emptyCan[size_t(slot)]) return slot;
  return 0;
}

std::shared_ptr<jb::Sprite> RoomLayer::overlayOf(int slot) const {
  for (const auto& sprite : sprites.overlaySprites)
    if (sprite && sprite->getTag() == slot) return sprite;
  return nullptr;
}

std::vector<std::shared_ptr<jb::Sprite>> RoomLayer::partsOf(int slot) const {
  std::vector<std::shared_ptr<jb::Sprite>> parts;
  for (const auto* group : {&sprites.overlaySprites, &sprites.mouthSprites, &sprites.eyeSprites})
    for (const auto& sprite : *group)
      if (sprite && sprite->getTag() == slot) parts.push_back(sprite);
  return parts;
}

jb::Vec2 RoomLayer::partPlacement(int slot, const jb::Sprite& main, const jb::Sprite&, jb::Vec2 at) const {
  // A slot out of range counts as level 1, so its parts stay exactly at the given place.
  const int level = slot >= 1 && slot <= kSlots ? putCanLevel[size_t(slot)] : 1;
  if (level < 4) return at;
  // The face parts share the body's place, so the body's own height sets the offset for all.
  auto body = overlayOf(slot);
  const float h = body ? body->getContentSize().height : 0;
  // From level 4 the parts move left by a fifth of the main sprite's width and up by a sixteenth
  // of the body's height. A main sprite 100 wide with a body 320 high at (500, 400) puts them at
  // (480, 420).
  return {at.x - main.getContentSize().width / 5, at.y + h / 16};
}

void RoomLayer::showPlaceHints(bool show, bool withTiles) {
  auto apply = [show](jb::Sprite* sprite) {
    if (!sprite) return;
    sprite->stopAllActions();
    if (show) {
      sprite->setVisible(true);
      sprite->runAction(jb::Blink::create(float(jarbloom::kPlaceHintBlinks), jarbloom::kPlaceHintBlinks));
    } else {
      sprite->setVisible(false);
    }
  };
  if (withTiles)
    for (auto& tile : geometry.placeTiles) apply(tile.get());
  apply(decorations.turtleShadow.get());
  apply(decorations.runbaShadow.get());
}

void RoomLayer::clampToBorder(jb::Vec2& position) const {
  auto scroll = TopScroll::pScrollView.lock();
  if (!scroll) return;
  const float s = getScale();
  const jb::Size view = scroll->getViewSize();
  const float lowestX = std::min(0.0f, view.width - geometry.roomSize.width * s);
  const float lowestY = std::min(0.0f, view.height - geometry.roomSize.height * s);
  position.x = std::clamp(position.x, lowestX, 0.0f);
  position.y = std::clamp(position.y, lowestY, 0.0f);
}

// ============================================================================================
// Touch down
// ============================================================================================

bool RoomLayer::onTouchBegan(jb::Touch& touch) {
  cover.videoFlag = false;
  // The player is back in the room: a video asked for is over, watched or not.
  roomDontBackGround = false;
  if (cover.dialogOpen || !progress.tutorial2) return true;
  auto& t = canTouch;
  const jb::Vec2 p = convertToNodeSpace(touch.getLocation());

  // The placing can.
  for (auto& can : canTouch.placingCans) {
    if (can->getName() == "destroy") continue;
    if (can->getPosition().distance(p) >= can->getScale() * kTapRadius) continue;
    if (cover.dimLayer) cover.dimLayer->setVisible(false);
    can->setPosition(p);
    can->setOpacity(200);
    can->setLocalZOrder(1000);
    can->setScale(1.5f);
    can->setAnchorPoint({0.5f, 0});
    can->setName("ontouch");
    t.pickUp = true;
    setScrollTouch(false);
    return true;
  }

  // The slots.
  if (canTouch.placingCans.empty()) {
    const bool allDone = progress.tutorialDoneThrough(6);
    for (auto main : sprites.mainSprites) {
      const int slot = main->getTag();
      const float d1 = main->getPosition().distance(p);
      float d2 = d1;
      auto overlay = overlayOf(slot);
      if (allDone && overlay) {
        const jb::Vec2 body(overlay->getPositionX(), overlay->getPositionY() + overlay->getContentSize().height / 3);
        d2 = body.distance(p);
      }
      const std::string& name = main->getName();
      if (!(d1 < kTapRadius || d2 < kTapRadius) || name == "ontouch2" || name == "ontouch3" || t.pickUp) continue;

      selectSlot(main, overlay);
      return true;
    }
  }

  // Nothing hit.
  if (progress.tutorialDoneThrough(6) && girlPopup->isOpen()) closeGirlPopup();
  if (cover.adFrame && !cover.adFrame->isVisible() && !girlPopup->isOpen()) {
    cover.adFrame->setVisible(true);
    Multi::showNazimaseAD(true);
  }
  return true;
}

// A tap on a slot's sprite selects her: a grown girl speaks, the popup opens, her bubble goes,
// and every fifth selection brings an interstitial.
void RoomLayer::selectSlot(const std::shared_ptr<jb::Sprite>& main, const std::shared_ptr<jb::Sprite>& overlay) {
  auto& t = canTouch;
  const int slot = main->getTag();
  const std::string name = main->getName();
  const bool allDone = progress.tutorialDoneThrough(6);
  // A selection is one player action: the counter, the bubble gone.
  jarbloom::SaveTransaction save;
  const size_t i = size_t(slot);
  if (putCanType[i] < 30 && putCanLevel[i] == 4 && allDone && !timers.revealFlag)
    playVoice(slot, std::atoi(name.c_str()));
  if (allDone) {
    if (keys::addToInt(keys::bijointer, {}, 1) > 4) {
      keys::writeInt(keys::bijointer, {}, 0);
      Multi::showInterAD();
    }
  }
  jb::Audio::shared().playEffect("select.mp3");
  t.startPosition = main->getPosition();
  if (overlay) t.startOverlayPosition = overlay->getPosition();
  setScrollTouch(false);
  t.pickUp = true;
  t.selectedSlot = slot;
  t.selectedType = name;
  main->setName("ontouch");
  for (auto& part : partsOf(slot)) part->setName("ontouch");
  sendsprite = main;
  ontapBijoCreateFrame(main.get());
  for (auto it = sprites.bubbleSprites.begin(); it != sprites.bubbleSprites.end(); ++it) {
    if ((*it)->getTag() != slot) continue;
    (*it)->removeFromParent();
    sprites.bubbleSprites.erase(it);
    break;
  }
  if (progress.openSpriteAlive[i]) {
    progress.openSpriteAlive[i] = false;
    keys::writeBool(keys::openSpriteAlive, {slot}, false);
  }
}


// ============================================================================================
// Touch move
// ============================================================================================

void RoomLayer::onTouchMoved(jb::Touch& touch) {
  if (cover.dialogOpen || !progress.tutorial2) return;
  auto& t = canTouch;
  const jb::Vec2 screen = touch.getLocation();
  const jb::Vec2 p = convertToNodeSpace(screen);
  auto setEdges = [&] {
    t.edge.left = screen.x < kLeftBand;
    if (t.edge.left) t.limit.right = false;
    t.edge.right = screen.x > kRightBand;
    if (t.edge.right) t.limit.left = false;
    t.edge.top = screen.y > kTopBand;
    if (t.edge.top) t.limit.bottom = false;
    t.edge.bottom = screen.y < kBottomBand;
    if (t.edge.bottom) t.limit.top = false;
  };

  for (auto& main : sprites.mainSprites) {
    if (main->getName() != "ontouch2" || main->getPosition().distance(p) >= kFollowRadius) continue;
    main->setPosition(p);
    setEdges();
    main->setAnchorPoint({main->getAnchorPoint().x, 0});
    for (auto& part : partsOf(main->getTag())) {
      part->setScale(main->getScaleX(), main->getScaleY());
      part->setAnchorPoint(main->getAnchorPoint());
      part->setPosition(main->getPosition());
    }
    break;
  }

  for (auto& can : canTouch.placingCans) {
    if (can->getName() != "ontouch" || can->getPosition().distance(p) >= kFollowRadius) continue;
    can->setPosition(p);
    if (progress.tutorial5) setEdges();
    can->setAnchorPoint({can->getAnchorPoint().x, t.edge.top ? 1.0f : 0.0f});
    break;
  }
}

// ============================================================================================
// The per-frame parts: edge scrolling, the long press
// ============================================================================================

namespace {

// Scrolls the room under a held sprite while the finger is in an edge band, and keeps the sprite
// inside the room. The room never scrolls past its border: where it cannot move any further the
// limit flag is set, and only the opposite band clears it.
void edgeScroll(RoomLayer& room, jb::Sprite& sprite) {
  auto& t = room.canTouch;
  const float s = room.getScale();
  if (s <= 0) return;
  const jb::Size r = room.geometry.roomSize;
  jb::Vec2 pos = room.getPosition();
  float x = sprite.getPositionX(), y = sprite.getPositionY();
  const jb::Size size = sprite.getContentSize();

  // Moves the room by `delta` (screen points) as far as its border allows, and the sprite the
  // other way by the same distance in room units, so it stays under the finger.
  auto scroll = [&](jb::Vec2 delta, bool& limit) {
    jb::Vec2 wanted = pos + delta;
    room.clampToBorder(wanted);
    const jb::Vec2 moved = wanted - pos;
    if (moved.x == 0 && moved.y == 0) {
      limit = true;
      return;
    }
    pos = wanted;
    x -= moved.x / s;
    y -= moved.y / s;
  };

  if (t.edge.left && !t.limit.left) {
    if (x > 20 / s) {
      if (pos.x < 20 - size.width / 2) scroll({kScrollStep, 0}, t.limit.left);
    } else {
      t.limit.left = true;
    }
  } else if (t.edge.right && !t.limit.right) {
    if (x < r.width - 20 / s - 25 / s) scroll({-kScrollStep, 0}, t.limit.right);
    else t.limit.right = true;
  }
  if (t.edge.top && !t.limit.top) {
    if (y < r.height - 50 / s) scroll({0, -kScrollStep}, t.limit.top);
    else t.limit.top = true;
  } else if (t.edge.bottom && !t.limit.bottom) {
    if (y > 20 / s) {
      if (pos.y < 20 - size.height / 2) scroll({0, kScrollStep}, t.limit.bottom);
    } else {
      t.limit.bottom = true;
    }
  }
  room.setPosition(pos);
  x = std::clamp(x, 20 / s, std::max(20 / s, r.width - 20 / s));
  y = std::clamp(y, 20 / s, std::max(20 / s, r.height - 50 / s));
  sprite.setPosition(x, y);
}

// The slot's body, eyes and mouth keep to the carried can.
void followParts(RoomLayer& room, const jb::Sprite& main) {
  for (auto& part : room.partsOf(main.getTag())) {
    // This is the scale the part had before this call, because setScale comes further down. A zero
    // scale is replaced by 1, as it divides below.
    const float scale = part->getScaleX() != 0 ? part->getScaleX() : 1;
    // With a main sprite 120 wide and a part 90 high at scale 1.5, the part sits 10 to the left
    // and 45 up.
    part->setPosition(main.getPositionX() - (main.getContentSize().width * 0.125f) / scale,
                      main.getPositionY() + (part->getContentSize().height / 3) * scale);
    part->setOpacity(main.getOpacity());
    part->setScale(main.getScaleX(), main.getScaleY());
    part->setAnchorPoint(main.getAnchorPoint());
    part->setLocalZOrder(main.getLocalZOrder());
  }
}

}  // namespace

void RoomLayer::carriedSpriteStep(float) {
  if (auto main = firstNamed(sprites.mainSprites, {"ontouch2", "ontouch3"})) {
    edgeScroll(*this, *main);
    followParts(*this, *main);
  }
}

void RoomLayer::longPressStep(float dt) {
  if (!progress.tutorial5) return;
  auto& t = canTouch;
  auto main = firstNamed(sprites.mainSprites, {"ontouch"});
  if (!main) return;
  t.holdTimer += dt;
  if (t.holdTimer <= kLongPress) return;
  closeGirlPopup();
  sendsprite.reset();
  t.holdTimer = 0;
  main->setOpacity(200);
  main->setLocalZOrder(2);
  main->setScale(1.5f);
  main->setAnchorPoint({0.5f, 0});
  main->setName("ontouch2");
  for (auto& part : partsOf(main->getTag())) {
    part->stopAllActions();
    part->setScale(1);
    part->setName("ontouch2");
  }
  followParts(*this, *main);
  showPlaceHints(true, true);
}

void RoomLayer::placingCanStep(float) {
  if (auto can = firstNamed(canTouch.placingCans, {"ontouch"})) edgeScroll(*this, *can);
}

// ============================================================================================
// Touch up
// ============================================================================================

void RoomLayer::onTouchEnded(jb::Touch&) {
  if (cover.dialogOpen || !progress.tutorial2) return;
  // A put-down (or a placement) is one player action: every key it writes commits together.
  jarbloom::SaveTransaction save;
  // Copy: a put-down may start actions that touch the group, never while this loop runs.
  const auto mains = sprites.mainSprites;
  for (auto& main : mains) {
    if (main->getName() == "ontouch2") putDownCarried(*main);
    else if (main->getName() == "ontouch") letGoHeld(*main);
  }
  if (auto can = firstNamed(canTouch.placingCans, {"ontouch"})) putDownPlacingCan(*can);
}

namespace {

// A carried sprite let go over a free carrier rides it: the slot becomes its rider.
bool boardCarrier(const jb::Sprite& main, const std::shared_ptr<jb::Sprite>& carrier, bool& swich,
                  std::array<bool, RoomLayer::kSlots + 1>& riders, const keys::KeySpec& swichKey,
                  const keys::KeySpec& riderKey) {
  if (swich || !jarbloom::overlaps(main, carrier)) return false;
  const int slot = main.getTag();
  riders[size_t(slot)] = true;
  keys::writeBool(riderKey, {slot}, true);
  swich = true;
  keys::writeBool(swichKey, {}, true);
  return true;
}

// A carrier none of whose riders is on it any more is free again, and its riders are forgotten.
void releaseEmptyCarrier(const RoomLayer& room, const std::shared_ptr<jb::Sprite>& carrier, bool& swich,
                         std::array<bool, RoomLayer::kSlots + 1>& riders, const keys::KeySpec& swichKey,
                         const keys::KeySpec& riderKey) {
  if (!swich || !carrier) return;
  for (int s = 1; s <= RoomLayer::kSlots; ++s) {
    if (!riders[size_t(s)]) continue;
    auto rider = room.mainSpriteOf(s);
    if (rider && jarbloom::overlaps(*rider, carrier)) return;
  }
  for (int s = 1; s <= RoomLayer::kSlots; ++s) {
    if (riders[size_t(s)]) keys::writeBool(riderKey, {s}, false);
    riders[size_t(s)] = false;
  }
  swich = false;
  keys::writeBool(swichKey, {}, false);
}

bool anyMainSpriteIn(const RoomLayer& room, const jb::Rect& area) {
  for (auto& main : room.sprites.mainSprites)
    if (area.intersectsRect(RoomLayer::rectForSprite(*main))) return true;
  return false;
}

// The machine runs while anyone stands in its zone.
void refreshMachine(RoomLayer& room) {
  auto& machine = room.decorations.machine;
  if (!machine || room.zoneCount() < 65) return;
  machine->stopAllActions();
  if (anyMainSpriteIn(room, room.zoneRect(65))) machine->runAction(room.machineAnime());
}

// A holder is free again once nobody is in it. (Clearing it whenever this one was put elsewhere
// would let a second girl into a bath that still holds one.)
void freeEmptyHolders(RoomLayer& room) {
  for (const auto& h : kHolders) {
    if (room.zoneCount() < h.zone) continue;
    if (!anyMainSpriteIn(room, room.zoneRect(h.zone)) && keys::readBool(*h.flag)) keys::writeBool(*h.flag, {}, false);
  }
}

}  // namespace

void RoomLayer::letGoHeld(jb::Sprite& main) {
  auto& t = canTouch;
  t.endHold();
  main.setName(t.selectedType);
  for (auto& part : partsOf(main.getTag())) part->setName(t.selectedType);
  if (t.pickUp && progress.tutorial5) {
    setScrollTouch(true);
    t.pickUp = false;
  }
}

void RoomLayer::putDownCarried(jb::Sprite& main) {
  main.setVisible(true);
  const bool onZone = settleOnZone(main);
  const bool onTurtle = boardCarrier(main, decorations.turtle, decorations.turtleSwich, decorations.putTurtle,
                                     keys::turtleSwich, keys::putTurtle);
  const bool onRunba = boardCarrier(main, decorations.runba, decorations.runbaSwich, decorations.putRunba,
                                    keys::runbaSwich, keys::putRunba);
  if (!onZone && !onTurtle && !onRunba) {
    sendBack(main);
    return;
  }
  refreshMachine(*this);
  freeEmptyHolders(*this);
  releaseEmptyCarrier(*this, decorations.turtle, decorations.turtleSwich, decorations.putTurtle, keys::turtleSwich,
                      keys::putTurtle);
  releaseEmptyCarrier(*this, decorations.runba, decorations.runbaSwich, decorations.putRunba, keys::runbaSwich,
                      keys::putRunba);
  showPlaceHints(false, progress.tutorial5);
  settleWhereDropped(main);
}

bool RoomLayer::settleOnZone(jb::Sprite& main) {
  const int level = putCanLevel[size_t(main.getTag())];
  const int zone = zoneAt(main);
  if (zone == 65 && decorations.machine) {
    decorations.machine->stopAllActions();
    decorations.machine->runAction(machineAnime());
  }
  if ((level == 4 || level == 5) && isInsideZone(zone)) main.setVisible(false);
  const Holder* h = holderFor(zone);
  if (!h) return zone != 0;
  if (keys::readBool(*h->flag)) {
    main.setVisible(true);
    return false;  // occupied: as if put down nowhere
  }
  keys::writeBool(*h->flag, {}, true);
  main.setPosition(h->x, h->y - geometry.roomYOffset);
  return true;
}

void RoomLayer::sendBack(jb::Sprite& main) {
  showPlaceHints(false, progress.tutorial5);
  main.setName("ontouch3");
  auto parts = partsOf(main.getTag());
  for (auto& part : parts) {
    part->setName("ontouch3");
    part->runAction(canAnimetion(true, false, true));
  }
  main.runAction(canAnimetion(true, true, parts.empty()));
  main.setScale(1);
  main.setOpacity(255);
  canTouch.endHold();
}

void RoomLayer::settleWhereDropped(jb::Sprite& main) {
  auto& t = canTouch;
  const int slot = main.getTag();
  Amountdata::canPositionXSave(slot, main.getPositionX());
  Amountdata::canPositionYSave(slot, main.getPositionY());
  main.setName(t.selectedType);
  main.setLocalZOrder(-int(main.getPositionY()));
  main.setScale(1);
  main.setAnchorPoint({0.5f, 0.5f});
  main.setOpacity(255);
  const int r = jb::random::between(0, 4);
  const int type = std::atoi(t.selectedType.c_str());
  const bool grown = putCanLevel[size_t(slot)] == 4;
  for (auto& part : partsOf(slot)) {
    part->setName(t.selectedType);
    part->setPosition(partPlacement(slot, main, *part, main.getPosition()));
    part->setOpacity(main.getOpacity());
    part->setScale(1);
    part->setLocalZOrder(main.getLocalZOrder());
    part->setAnchorPoint({0.5f, 0});
    part->setVisible(main.isVisible());
    part->stopAllActions();
    part->runAction(bijoAnimatinForever(r));
    // The blink stopped at the pick-up starts again with her.
    if (grown && std::find(sprites.eyeSprites.begin(), sprites.eyeSprites.end(), part) != sprites.eyeSprites.end())
      part->runAction(eyeAnimation(type));
  }
  if (t.pickUp) {
    setScrollTouch(true);
    t.pickUp = false;
  }
  t.endHold();
}

// ============================================================================================
// The return of a sprite put down nowhere
// ============================================================================================

jb::ActionPtr RoomLayer::canAnimetion(bool animate, bool back, bool wiggle) {
  std::vector<jb::ActionPtr> steps;
  if (animate && wiggle) {
    // Four turns of 0.1 s, three times over, make 1.2 s, the same as the delay below, so wiggling
    // and waiting sprites finish together.
    steps.push_back(jb::Repeat::create(jb::Sequence::create(jb::RotateTo::create(0.1f, 45), jb::RotateTo::create(0.1f, 0),
                                                            jb::RotateTo::create(0.1f, -45), jb::RotateTo::create(0.1f, 0)),
                                       3));
  } else {
    steps.push_back(jb::DelayTime::create(1.2f));
  }
  if (back) {
    // The room owns the sprite that runs this action, so a strong pointer in the callback would
    // keep the room alive through itself.
    std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
    steps.push_back(jb::CallFunc::create([weak] {
      if (auto room = weak.lock()) room->returnHoshibin();
    }));
  }
  return jb::Sequence::create(std::move(steps));
}

void RoomLayer::returnHoshibin() {
  auto& t = canTouch;
  auto main = firstNamed(sprites.mainSprites, {"ontouch3"});
  if (!main) return;
  const int slot = main->getTag();
  main->setAnchorPoint({0.5f, 0.5f});
  main->setLocalZOrder(-int(t.startPosition.y));
  main->setName(t.selectedType);
  const int r = jb::random::between(0, 4);
  const int type = std::atoi(t.selectedType.c_str());
  for (auto& part : partsOf(slot)) {
    part->setName(t.selectedType);
    part->stopAllActions();
    part->setRotation(0);
    part->setPosition(partPlacement(slot, *main, *part, main->getPosition()));
    part->setOpacity(main->getOpacity());
    part->setScale(main->getScaleX(), main->getScaleY());
    part->setLocalZOrder(main->getLocalZOrder());
    part->setAnchorPoint({0.5f, 0});
    const bool blinks = putCanLevel[size_t(slot)] == 4 &&
                        std::find(sprites.eyeSprites.begin(), sprites.eyeSprites.end(), part) != sprites.eyeSprites.end();
    std::weak_ptr<jb::Sprite> weakPart = part;
    std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
    part->runAction(jb::Sequence::create(
        jb::MoveTo::create(0.25f, partPlacement(slot, *main, *part, t.startPosition)),
        jb::CallFunc::create([weak, weakPart, r, blinks, type] {
          auto room = weak.lock();
          auto p = weakPart.lock();
          if (!room || !p) return;
          p->runAction(room->bijoAnimatinForever(r));
          if (blinks) p->runAction(room->eyeAnimation(type));
        })));
  }
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  main->setRotation(0);
  main->runAction(jb::Sequence::create(jb::MoveTo::create(0.25f, t.startPosition), jb::CallFunc::create([weak] {
                                         if (auto room = weak.lock()) room->returnHoshibin2();
                                       })));
}

void RoomLayer::returnHoshibin2() {
  auto& t = canTouch;
  if (t.pickUp) {
    setScrollTouch(true);
    t.pickUp = false;
  }
  for (auto& main : sprites.mainSprites) {
    if (main->isVisible()) continue;
    main->setVisible(true);
    for (auto& part : partsOf(main->getTag())) part->setVisible(true);
  }
  hideGirlsInZones();
}
