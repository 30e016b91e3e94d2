// The room's clock: the aging timers and how time away is made up at each build, the aging
// transitions a build applies, when the timers are saved, and the per-frame step (voices with
// the mouth, the turtle and the robot cleaner with their riders, the old women's faces, aging,
// sparkles and the depth order).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/data/Amountdata.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/GameClock.h"
#include "engine/ui/Button.h"
#include "game/room/RoomLayer.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/RoomExtension.h"
#include "game/room/TopScroll.h"
#include "game/room/dialogs/PhotoShare.h"
#include "game/data/SaveTransaction.h"

namespace keys = jarbloom::keys;
using jarbloom::store;

namespace {

// A sprite's name holds its slot's girl type, or one of these words while a finger handles it.
bool isTouchWord(const std::string& name) {
  return name == "ontouch" || name == "ontouch2" || name == "ontouch3" || name == "offtouch" ||
         name == "destroy";
}

bool isCarriedWord(const std::string& name) {
  return name == "ontouch" || name == "ontouch2" || name == "ontouch3";
}

template <class Group>
std::shared_ptr<jb::Sprite> findByTag(const Group& group, int tag) {
  for (const auto& sprite : group)
    if (sprite && sprite->getTag() == tag) return sprite;
  return nullptr;
}

}  // namespace

// ============================================================================================
// Time away and the build-time transitions
// ============================================================================================

int RoomLayer::timeAway() {
  auto& kv = store();
  // A store that never recorded when its timers were saved has no time away to make up: counting
  // from the epoch would turn every baby and girl at once.
  if (!kv.has(keys::key(keys::gametimer))) return 0;
  long long elapsed = (long long)jb::clock::now() - kv.getInt(keys::key(keys::gametimer));
  // A clock set back must not wind the timers back below what the girls have already lived.
  return int(std::clamp<long long>(elapsed, 0, 0x7fffffff));
}

void RoomLayer::catchUpAging(int slot, int elapsed) {
  if (slot < 1 || slot > kSlots || noBababaTimerPlus || elapsed <= 0) return;
  auto& kv = store();
  if (putCanLevel[slot] == 3) {
    busutimer[slot] += float(elapsed);
    kv.setFloat(keys::key(keys::busutimer, slot), busutimer[slot]);
  } else if (putCanLevel[slot] == 4) {
    babatimer[slot] += float(elapsed);
    kv.setFloat(keys::key(keys::babatimer, slot), babatimer[slot]);
  }
}

void RoomLayer::saveCatchUpTime() {
  // The caught-up timers and the time they were caught up to are committed together (the build's
  // transaction): a process killed in between would otherwise count the same time away again.
  keys::writeInt(keys::gametimer, {}, int32_t(jb::clock::now()));
}

void RoomLayer::applyBuildAging(int slot) {
  if (slot < 1 || slot > kSlots || !emptyCan[slot] || !progress.tutorial5) return;
  auto& kv = store();
  if (putCanLevel[slot] == 3 && busutimer[slot] > float(progress.BUSUTIMER)) {
    busutimer[slot] = 0;
    kv.setFloat(keys::key(keys::busutimer, slot), 0.0f);
    long look;
    do {
      look = jb::random::next() % 7;
    } while (look < 4);
    Amountdata::pastBijoNumberSave(slot, putCanType[slot]);
    putCanLevel[slot] = 4;
    Amountdata::putCanLevelSave(slot, 4);
    putCanType[slot] = 30 + int(look);
    Amountdata::putcantypesave(slot, putCanType[slot]);
  }
  if (putCanLevel[slot] == 4 && babatimer[slot] > float(progress.BABATIMER)) {
    babatimer[slot] = 0;
    kv.setFloat(keys::key(keys::babatimer, slot), 0.0f);
    long look;
    do {
      look = jb::random::next() % 4;
    } while (look < 1);
    // A plain-looking girl keeps the type she had as a baby: that is who a restore brings back.
    if (putCanType[slot] < 34 || putCanType[slot] > 36) Amountdata::pastBijoNumberSave(slot, putCanType[slot]);
    putCanType[slot] = 40 + int(look);
    Amountdata::putcantypesave(slot, putCanType[slot]);
    putCanLevel[slot] = 5;
    Amountdata::putCanLevelSave(slot, 5);
  }
}

// ============================================================================================
// Saving the timers
// ============================================================================================

void RoomLayer::saveTimersOnLeave() {
  jarbloom::SaveTransaction save;
  auto& kv = store();
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (putCanLevel[slot] == 3) kv.setFloat(keys::key(keys::busutimer, slot), busutimer[slot]);
    if (putCanLevel[slot] == 4) kv.setFloat(keys::key(keys::babatimer, slot), babatimer[slot]);
  }
  kv.setInt(keys::key(keys::gametimer), int32_t(jb::clock::now()));
}

// ============================================================================================
// Voices
// ============================================================================================

void RoomLayer::playVoice(int slot, int type) {
  if (type < 1 || type > kGirlTypes) return;
  auto& audio = jb::Audio::shared();
  audio.stopAllEffects();
  int k = int(jb::random::next() % 3);
  char file[32];
  std::snprintf(file, sizeof file, "bijo%d_%d.mp3", type, k);
  audio.playEffect(file, false, 1.0f, 0.0f, 1.0f);

  auto mouth = findByTag(sprites.mouthSprites, slot);
  if (!mouth) return;
  // Only the line that plays now moves her mouth: the one started last on this slot stops.
  for (auto it = timers.mouthAnimations.rbegin(); it != timers.mouthAnimations.rend(); ++it) {
    if (it->slot != slot) continue;
    if (auto running = it->action.lock()) mouth->stopAction(running.get());
    break;
  }
  std::erase_if(timers.mouthAnimations, [slot](const RoomTimers::MouthAnimation& m) { return m.slot == slot || m.action.expired(); });
  int n = GetCSVdata::soundSystem(k + 1, "GIRL" + std::to_string(type));
  auto action = mouthAnimation(type, n);
  if (!action) return;
  action->setTag(slot);
  mouth->runAction(action);
  timers.mouthAnimations.push_back({slot, action});
}

void RoomLayer::voiceStep(float dt) {
  if (!progress.tutorialDoneThrough(6) || timers.revealFlag || cover.videoFlag) return;
  timers.voiceTimer += dt;
  if (timers.voiceTimer <= 10.0f) return;
  timers.voiceTimer = 0;
  std::vector<int> speakers;
  for (int slot = 1; slot <= kSlots; ++slot)
    if (emptyCan[slot] && putCanLevel[slot] == 4 && putCanType[slot] < 30) speakers.push_back(slot);
  if (speakers.empty()) return;
  int slot = speakers[size_t(jb::random::next() % long(speakers.size()))];
  playVoice(slot, putCanType[slot]);
}

// ============================================================================================
// The turtle, the robot cleaner and their riders
// ============================================================================================

void RoomLayer::turnCarrier(jb::Sprite& carrier, jb::Vec2& velocity, float left, float right, float bottom,
                            float top, bool flips) {
  float x = carrier.getPositionX(), y = carrier.getPositionY();
  if (x > right) {
    velocity.x = -float(jb::random::between(2, 4)) / 10.0f;
    if (flips) carrier.setFlippedX(false);
  } else if (x < left) {
    velocity.x = float(jb::random::between(2, 4)) / 10.0f;
    if (flips) carrier.setFlippedX(true);
  }
  if (y > top)
    velocity.y = -float(jb::random::between(2, 4)) / 10.0f;
  else if (y < bottom)
    velocity.y = float(jb::random::between(2, 4)) / 10.0f;
}

void RoomLayer::moveCarrier(jb::Sprite& carrier, jb::Sprite* shadow, jb::Vec2 velocity) {
  // Everything stands still while the girl popup is open.
  if (girlPopup->isOpen()) return;
  carrier.setPosition(carrier.getPosition() + velocity);
  carrier.setLocalZOrder(-int(carrier.getPositionY()));
  if (shadow) {
    shadow->setPosition(carrier.getPosition());
    shadow->setLocalZOrder(carrier.getLocalZOrder());
  }
}

void RoomLayer::carryRiders(const jb::Sprite& carrier, const std::array<bool, kSlots + 1>& riders) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (!riders[slot]) continue;
    std::shared_ptr<jb::Sprite> main;
    for (const auto& sprite : sprites.mainSprites)
      if (sprite && sprite->getTag() == slot && !isCarriedWord(sprite->getName())) {
        main = sprite;
        break;
      }
    if (!main) continue;
    main->setPosition(carrier.getPositionX(), carrier.getPositionY() + 20);
    main->setLocalZOrder(carrier.getLocalZOrder() + 1);
    for (auto* group : {&sprites.overlaySprites, &sprites.eyeSprites, &sprites.mouthSprites})
      for (const auto& part : *group)
        if (part && part->getTag() == slot) {
          part->setPosition(main->getPosition());
          part->setLocalZOrder(main->getLocalZOrder());
        }
    if (progress.openSpriteAlive[slot])
      if (auto bubble = findByTag(sprites.bubbleSprites, slot))
        bubble->setPosition(main->getPositionX(), main->getPositionY() + bubble->getContentSize().height);
  }
}

// ============================================================================================
// The per-frame step
// ============================================================================================

void RoomLayer::extensionButtonStep() {
  if (!progress.tutorialDoneThrough(5)) return;
  float s = getScale();
  if (s <= 0) return;
  float px = getPositionX(), py = getPositionY();
  float w = jb::Director::shared().getVisibleSize().width;
  if (px / s - w / s <= -geometry.roomSize.width && TopScroll::roomlevel != 3) {
    createRoom(false);
  } else if (py / s >= -1 && TopScroll::roomlevel == 3) {
    createRoom(true);
  } else {
    for (const auto& button : extension->extensionButtons)
      if (button) {
        button->setVisible(false);
        button->setTouchEnabled(false);
      }
  }
}

void RoomLayer::oldWomanStep(float dt) {
  for (const auto& body : sprites.overlaySprites) {
    if (!body) continue;
    int slot = body->getTag();
    if (slot < 1 || slot > kSlots || putCanLevel[slot] != 5 || isTouchWord(body->getName())) continue;
    // An old woman inside the bath or a capsule fidgets out of sight: her face must not reappear.
    if (!body->isVisible()) continue;
    timers.babaAnimeTimer[slot] += dt;
    if (timers.babaAnimeTimer[slot] < timers.babaAnimePeriod[slot]) continue;
    timers.babaAnimeTimer[slot] = 0;
    auto face = findByTag(sprites.eyeSprites, slot);
    if (!face) continue;
    int type = std::atoi(body->getName().c_str());
    char name[40];
    auto picture = [&](const char* pattern) {
      std::snprintf(name, sizeof name, pattern, type);
      return std::string(name);
    };
    const std::string& now = face->pictureName();
    if (!face->isVisible()) {
      face->setVisible(true);
      face->setTexture(picture("bba%d_parts01.png"));
      body->setTexture(picture("bba%d_base2.png"));
    } else if (now == picture("bba%d_parts01.png")) {
      face->setTexture(picture("bba%d_parts02.png"));
    } else if (now == picture("bba%d_parts02.png")) {
      face->setTexture(picture("bba%d_parts03.png"));
    } else if (now == picture("bba%d_parts03.png")) {
      face->setTexture(picture("bba%d_parts04.png"));
    } else {
      // The fourth face (or one this step does not know) ends the round: the whole-face body
      // shows alone for one period.
      face->setVisible(false);
      body->setTexture(picture("bba%d_base.png"));
    }
  }
}

void RoomLayer::agingStep(float dt) {
  if (!progress.tutorial5) return;
  for (const auto& overlay : sprites.overlaySprites) {
    if (!overlay) continue;
    int slot = overlay->getTag();
    if (slot < 1 || slot > kSlots) continue;
    if (putCanLevel[slot] == 3)
      busutimer[slot] += dt;
    else if (putCanLevel[slot] == 4)
      babatimer[slot] += dt;
  }
}

void RoomLayer::sparkleStep(float dt) {
  for (auto it = timers.sparkles.begin(); it != timers.sparkles.end(); ++it) {
    auto& sparkle = *it;
    if (!sparkle) continue;
    timers.sparkleTimer += dt;
    if (timers.sparkleTimer > 0.25f) {
      timers.sparkleTimer = 0;
      if (sparkle->getTag() == timers.sparkleCounter) {
        sparkle->setVisible(true);
        ++timers.sparkleCounter;
      }
    }
    if (!sparkle->isVisible()) continue;
    int opacity = std::max(0, int(sparkle->getOpacity()) - 5);
    sparkle->setOpacity(uint8_t(opacity));
    if (opacity < 50) {
      sparkle->removeFromParent();
      timers.sparkles.erase(it);
      return;  // the group changed under the loop; the others go on next frame
    }
  }
}

void RoomLayer::depthStep() {
  for (const auto& main : sprites.mainSprites) {
    if (!main) continue;
    int slot = main->getTag(), z = main->getLocalZOrder();
    for (auto* group : {&sprites.eyeSprites, &sprites.mouthSprites})
      for (const auto& part : *group)
        if (part && part->getTag() == slot && part->getLocalZOrder() != z) part->setLocalZOrder(z);
  }
}

void RoomLayer::update(float dt) {
  voiceStep(dt);
  extensionButtonStep();
  // The camera and the extension buttons stand over the room's view: the girl popup (in the room)
  // and the photo popup (beside them on the screen) would lie under them, their pieces covered
  // and their taps taken, so the buttons wait until these close. Other dialogs dim them.
  if (girlPopup->isOpen() || photo->popup != PhotoShare::Popup::Hidden) {
    if (photo->cameraButton) photo->cameraButton->setVisible(false);
    for (const auto& button : extension->extensionButtons)
      if (button) button->setVisible(false);
  } else if (photo->cameraButton) {
    photo->cameraButton->setVisible(true);
  }

  float yOffset = geometry.roomYOffset;
  if (decorations.turtle) {
    turnCarrier(*decorations.turtle, decorations.turtleVelocity, 1950, 2150, 650 - yOffset, 1100 - yOffset, true);
    moveCarrier(*decorations.turtle, decorations.turtleShadow.get(), decorations.turtleVelocity);
    carryRiders(*decorations.turtle, decorations.putTurtle);
  }
  if (decorations.runba) {
    turnCarrier(*decorations.runba, decorations.runbaVelocity, 180, 670, 900 - yOffset, 1000 - yOffset, false);
    moveCarrier(*decorations.runba, decorations.runbaShadow.get(), decorations.runbaVelocity);
    carryRiders(*decorations.runba, decorations.putRunba);
  }

  oldWomanStep(dt);
  agingStep(dt);
  sparkleStep(dt);
  depthStep();

  carriedSpriteStep(dt);
  if (progress.tutorial5) longPressStep(dt);
  placingCanStep(dt);
}

