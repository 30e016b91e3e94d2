#pragma once
// What the room build reads from the saved state besides the shared statics: the counts, the
// aging thresholds, the tutorial steps done, the girl types whose cans have been made, and each
// slot's bubble and item uses. Each field mirrors its saved key; the room's steps that change
// one write both.
#include <array>
#include <vector>

#include "game/data/GameRanges.h"

struct RoomProgress {
  static constexpr int kSlots = jarbloom::kSlots;
  static constexpr int kGirlTypes = jarbloom::kGirlTypes;

  int stagelevel = 1;         // copy of "stagelevel"
  int amountPutCan = 0;       // placed count ("amountPutCan")
  int putCanNow = 0;          // room count ("putCanNow")
  int BUSUTIMER = 0;          // aging thresholds, whole seconds
  int BABATIMER = 0;

  // "tutorial2".."tutorial6".
  bool tutorial2 = false, tutorial3 = false, tutorial4 = false, tutorial5 = false, tutorial6 = false;
  // True when the room tutorial's steps 2..`step` are all done (steps run in order).
  bool tutorialDoneThrough(int step) const {
    const bool done[] = {true, true, tutorial2, tutorial3, tutorial4, tutorial5, tutorial6};
    for (int s = 2; s <= step && s <= 6; ++s)
      if (!done[s]) return false;
    return true;
  }

  // per slot (index 0 unused)
  std::array<bool, kSlots + 1> openSpriteAlive{};   // the can still shows its "open.png" bubble
  std::array<int, kSlots + 1> itemusing{};          // item uses towards the next level
  // per girl type (index 0 unused)
  std::array<bool, kGirlTypes + 1> unlockcans{};
  std::array<int, kGirlTypes + 1> eyecount{};       // eye pause in whole seconds
  std::vector<int> unlockCanList;                   // types with unlockcans set, ascending
  int unlockCanCount = 0;
};
