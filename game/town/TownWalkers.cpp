// The women who walk through the town: making one (slot, kind, place, speed), the per-frame step
// that spawns, walks, times and removes them, and the spray walker's late start. Speeds are pixels
// per frame, as the town has always moved them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/graphics/Sprite.h"
#include "engine/system/GameClock.h"
#include "engine/system/Log.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/town/TownLayer.h"

namespace keys = jarbloom::keys;

namespace {

// The first whole number that a draw of `draw() % range` may give and the placement accepts, and
// the last; empty (first > last) when the picture is too large for the area.
struct Span {
  long first, last;
  bool empty() const { return first > last; }
};

}  // namespace

void TownLayer::girlscreate(bool inside, bool bySpray) { createWalker(inside, bySpray, -1); }

jb::ActionPtr TownLayer::girlsAnimation(const std::string& base, float delay) {
  const std::string stem = base.substr(0, base.empty() ? 0 : base.size() - 1);
  char first[64], second[64];
  std::snprintf(first, sizeof first, "%s%d.png", stem.c_str(), 1);
  std::snprintf(second, sizeof second, "%s%d.png", stem.c_str(), 2);
  auto animation = jb::Animation::create({first, second}, delay, 1);
  return jb::RepeatForever::create(jb::Animate::create(animation));
}

float TownLayer::newSpeed(int slot) {
  const float speed = float(jb::random::between(2, 9)) / 10.0f;
  walkers.slotSpeed[size_t(slot)] = speed;
  return speed;
}

void TownLayer::createWalker(bool inside, bool bySpray, int slot) {
  const int n = town;
  // A town none of whose kinds walks here gets no walker, and so takes no slot either.
  if (townKinds.empty()) return;

  // The slot: the fever's walkers take the first ten, however many the town holds.
  if (slot < 0) {
    const int last = feverActive ? TownWalkers::kFeverSlots : girlsCapacity;
    for (int s = 0; s < last; ++s) {
      if (!walkers.slotAlive[size_t(s)]) {
        slot = s;
        break;
      }
    }
    if (slot < 0) return;
  }
  const size_t s = size_t(slot);
  walkers.slotAlive[s] = true;
  // One walker, one commit: her slot and her kind are saved together.
  jarbloom::SaveTransaction save;

  // Her slot is kept for the next visit (not the tutorial's or the fever's walkers).
  if (townTutorialDone && !feverActive) keys::writeBool(keys::girlsalive, {slot, n}, true);

  // The kind, by the town's weights.
  int i = TownWalkers::drawKind(townKinds, kindWeights, [] { return jb::random::next(); });

  // A walker restored into her slot keeps the kind she had.
  if (inside && townTutorialDone) {
    const int saved = keys::readInt(keys::girlsrandom, {slot, n});
    if (saved != jarbloom::kNoWalker && !walkers.slotRestored[s]) {
      walkers.slotRestored[s] = true;
      if (saved >= 0 && saved < int(townKinds.size())) i = saved;
    }
  }

  // Her walk: slow while she walks, fast when she runs off.
  const int kind = townKinds[size_t(i)];
  const std::string base = TownWalkers::pictureBase(kind);
  const std::string file = base + ".png";
  auto walk = girlsAnimation(base, 0.25f);
  walk->setTag(slot);
  auto fast = girlsAnimation(base, 0.1f);
  fast->setTag(slot);
  walkers.fastAnimations.emplace_back(slot, fast);

  // Placed at an edge or inside, drawn by her depth.
  auto walker = jb::Sprite::create(file);
  placeWalker(*walker, inside, bySpray);
  walker->setScale(0.7f);
  walker->setTag(slot);
  walker->setName(file);
  addChild(walker, -int(walker->getPositionY()));
  walker->runAction(walk);

  // A spray's walker stands hidden until she appears; the others set off at once.
  if (bySpray) {
    walker->setVisible(false);
    walkers.slotSpeed[s] = walkers.slotVelX[s] = walkers.slotVelY[s] = 0;
    // Each spray walker has her own wait, so two called close together both start.
    static unsigned waits = 0;
    scheduleOnce([this](float dt) { girlsapperwait(dt); }, 0.75f, "girlsapperwait" + std::to_string(++waits));
  } else {
    const float speed = newSpeed(slot);
    walkers.slotVelY[s] = (jb::random::next() & 1) ? speed * speedFactor : -speed * speedFactor;
    const bool right = jb::random::next() & 1;
    walkers.slotVelX[s] = right ? speed * speedFactor : -speed * speedFactor;
    walker->setFlippedX(right);
  }

  // Listed, and her kind kept with her slot.
  walkers.list.push_back(walker);
  if (townTutorialDone) keys::writeInt(keys::girlsrandom, {slot, n}, i);
}

void TownLayer::placeWalker(jb::Sprite& walker, bool inside, bool bySpray) {
  const int W = int(visibleSize.width), H = int(visibleSize.height);
  const float w = walker.getContentSize().width, h = walker.getContentSize().height;
  if (!inside && !bySpray && !feverActive) {
    walker.setPosition((jb::random::next() & 1) ? float(W) + w : -w, float(H) / 2);
    return;
  }
  // Inside: w + 5 < x < W - w - 5 from x = random % W, and h + 100 <= y <= H/2 from
  // y = (random % H) / 2. A picture too large for that has no place to be drawn at; it stands in
  // the middle instead of being drawn for ever.
  const Span xs{long(w + 5) + 1, std::min<long>(W - 1, long(std::ceil(W - w - 5)) - 1)};
  const Span ys{long(std::ceil(h + 100)), std::min<long>((H - 1) / 2, H / 2)};
  float x = float(W) / 2, y = float(H) / 2;
  if (xs.empty() || ys.empty() || W <= 0 || H <= 0) {
    jb::logWarningOnce("town.place." + walker.pictureName(),
                       "walker picture \"" + walker.pictureName() + "\" (" + std::to_string(int(w)) + " x " +
                           std::to_string(int(h)) + ") does not fit the walking area of a " + std::to_string(W) +
                           " x " + std::to_string(H) + " screen; she is placed in its middle");
  } else {
    long px = 0, py = 0;
    do {
      px = jb::random::next() % W;
    } while (!(float(px) > w + 5 && float(px) < float(W) - w - 5));
    do {
      py = (jb::random::next() % H) / 2;
    } while (!(float(py) >= h + 100 && float(py) <= float(H) / 2));
    x = float(px);
    y = float(py);
  }
  walker.setPosition(x, y);
  if (bySpray || feverActive) {
    auto sparkle = jb::ParticleSystem::create("appeargirl.plist");
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setPosition(x, y);
    addChild(sparkle, 10);
  }
}

void TownLayer::girlsapperwait(float) {
  for (const auto& walker : walkers.list) {
    if (walker->isVisible()) continue;
    const size_t s = size_t(walker->getTag());
    walker->setVisible(true);
    const float speed = newSpeed(int(s));
    walkers.slotVelY[s] = (jb::random::next() & 1) ? speed * speedFactor : -speed * speedFactor;
    const bool right = jb::random::next() & 1;
    walkers.slotVelX[s] = right ? speed * speedFactor : -speed * speedFactor;
    walker->setFlippedX(right);
    return;
  }
}

void TownLayer::update(float dt) {
  // The fever's clock.
  if (feverActive) {
    feverTimeLeft -= dt;
    if (feverTimeLeft <= 0) feverFinished();
  }

  // Spawning, once the tutorial is done: by frames during the fever, by seconds otherwise.
  if (townTutorialDone) {
    if (feverActive) {
      if (walkers.count() <= TownWalkers::kFeverSlots - 1) {
        spawnTimer += 100;
        if (spawnTimer >= float(girlsCreateTime)) {
          spawnTimer = 0;
          girlscreate(false, false);
          if (walkers.count() >= TownWalkers::kFeverSlots) perfumevisible(false);
        }
      }
    } else if (walkers.count() < girlsCapacity) {
      spawnTimer += dt;
      if (spawnTimer >= float(girlsCreateTime)) {
        spawnTimer = 0;
        girlscreate(false, false);
        if (walkers.count() >= girlsCapacity) perfumevisible(false);
      }
    }
  }

  // The walkers, in spawn order.
  const float W = visibleSize.width, H = visibleSize.height;
  for (size_t index = 0; index < walkers.list.size(); ++index) {
    jb::Sprite& walker = *walkers.list[index];
    const std::string& name = walker.getName();
    const size_t s = size_t(walker.getTag());
    if (TownWalkers::isWalkingFreely(name)) {
      const jb::Vec2 p = walker.getPosition();
      // Lower walkers in front.
      walker.setLocalZOrder(-int(p.y));
      // The bounds are fixed design units, not taken from the screen's width.
      if (p.x > 280) {
        walkers.slotVelX[s] = -newSpeed(int(s)) * speedFactor;
        walker.setFlippedX(false);
      } else if (p.x < 40) {
        walkers.slotVelX[s] = newSpeed(int(s)) * speedFactor;
        walker.setFlippedX(true);
      }
      if (p.y > H / 2 + 50) {
        walkers.slotVelY[s] = -newSpeed(int(s)) * speedFactor;
      } else if (p.y < walker.getContentSize().height + 50) {
        walkers.slotVelY[s] = newSpeed(int(s)) * speedFactor;
      }
      walker.setPosition(p.x + walkers.slotVelX[s], p.y + walkers.slotVelY[s]);
    } else if (name == "move2") {
      walkers.slotHairTime[s] += dt;
      for (const auto& piece : geneAward.attachments) {
        if (piece->getTag() != int(s) || piece->getName() == "hair") continue;
        const int opacity = std::max(0, int(piece->getOpacity()) - 5);
        piece->setOpacity(uint8_t(opacity));
        if (opacity <= 29) piece->setVisible(false);
      }
      if (walkers.slotHairTime[s] > 1.0f) {
        flyHair(int(s));
        runOff(walker);
      }
    } else if (name == "death") {
      const float w = walker.getContentSize().width;
      const float x = walker.getPositionX();
      if (x > W + w || x < -w) {
        // One removal a frame: the list has changed under the loop.
        removeWalker(index);
        break;
      }
    }
  }
}

void TownLayer::runOff(jb::Sprite& walker) {
  const float W = visibleSize.width;
  const jb::Vec2 p = walker.getPosition();
  if (p.x >= W / 2) {
    walker.runAction(jb::MoveTo::create(0.5f, {p.x + W + 20, p.y}));
    walker.setFlippedX(true);
  } else {
    walker.runAction(jb::MoveTo::create(0.5f, {-walker.getContentSize().width - 20, p.y}));
    walker.setFlippedX(false);
  }
  auto& fast = walkers.fastAnimations;
  auto it = std::find_if(fast.begin(), fast.end(), [&](const auto& entry) { return entry.first == walker.getTag(); });
  if (it != fast.end()) {
    walker.runAction(it->second);
    fast.erase(it);
  }
  walker.setName("death");
}

void TownLayer::removeWalker(size_t index) {
  auto walker = walkers.list[index];
  const size_t s = size_t(walker->getTag());
  walkers.slotAlive[s] = false;
  walkers.slotSpeed[s] = walkers.slotVelX[s] = walkers.slotVelY[s] = walkers.slotHairTime[s] = 0;
  walker->removeFromParent();
  walkers.list.erase(walkers.list.begin() + long(index));
  perfumevisible(true);
  if (!townTutorialDone && walkers.list.empty()) tutorialCatchingDone();
}
