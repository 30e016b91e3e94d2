#pragma once
// What the room's per-frame step keeps between frames: the voice pause, the old women's faces,
// the sparkles of a grown girl, the reveal under way, and the mouth animations started with a
// voice line (so that a new line stops the old one).
#include <array>
#include <memory>
#include <vector>

#include "game/data/GameRanges.h"

namespace jb {
class Action;
class Sprite;
class SpriteBatchNode;
}  // namespace jb

struct RoomTimers {
  float voiceTimer = 0;
  bool revealFlag = false;
  float sparkleTimer = 0;
  int sparkleCounter = 0;
  std::vector<std::shared_ptr<jb::Sprite>> sparkles;
  std::shared_ptr<jb::SpriteBatchNode> sparkleLayer;

  // per slot (index 0 unused)
  std::array<float, jarbloom::kSlots + 1> babaAnimeTimer{};   // old-woman face timer
  std::array<float, jarbloom::kSlots + 1> babaAnimePeriod{};  // ... and its period, 2.0..4.9 s

  struct MouthAnimation {
    int slot;
    std::weak_ptr<jb::Action> action;
  };
  std::vector<MouthAnimation> mouthAnimations;  // mouth animations started, tagged with the slot
};
