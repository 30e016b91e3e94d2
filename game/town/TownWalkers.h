#pragma once
// The women walking through a town: their slots, the walker list in spawn order and their fast
// walk animations (played when one runs off). The town owns one (TownLayer::walkers), made afresh
// with each town screen; only the walkers' code (TownWalkers.cpp) and the gene collection write it.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Action.h"

namespace jb {
class Sprite;
}

struct TownWalkers {
  // Slots a town can hold at most; townsystem.csv's GIRLSCAPA is held to this.
  static constexpr int kSlots = 1000;
  // Slots the fever's walkers use, from 0.
  static constexpr int kFeverSlots = 10;
  // Most walkers the time away brings.
  static constexpr int kMostCatchUp = 10;

  std::array<bool, kSlots> slotAlive{};     // the slot is taken by a walker
  std::array<bool, kSlots> slotRestored{};  // its saved kind was used during this screen's life
  std::array<float, kSlots> slotSpeed{};    // pixels per frame, 0.2 .. 0.9
  std::array<float, kSlots> slotVelX{};     // per-frame motion
  std::array<float, kSlots> slotVelY{};
  std::array<float, kSlots> slotHairTime{};  // seconds since her gene was taken
  std::array<int, kSlots> slotKind{};        // her kind, read from her picture when caught

  // Every walker in spawn order; each is tagged with its slot and named by its state: its picture
  // file while walking, "move" caught, "move2" gene taken, "death" running off.
  std::vector<std::shared_ptr<jb::Sprite>> list;
  // The fast walk of each walker, by slot, started when she runs off.
  std::vector<std::pair<int, jb::ActionPtr>> fastAnimations;

  // "d05_01" for kind 5, "d12_01" for kind 12.
  static std::string pictureBase(int kind);
  // The caught look: the picture name with its last five characters ("1.png") made "3.png".
  static std::string caughtPicture(const std::string& picture);
  // The kind written by a walker picture's second and third characters (d05_01.png: 5).
  static int kindOfPicture(const std::string& picture);
  static bool isWalkingFreely(const std::string& name) {
    return name != "move" && name != "move2" && name != "death";
  }
  int count() const { return int(list.size()); }

  // The index into `kinds` of a new walker's kind: a kind drawn evenly from the town's is kept
  // with chance 1 / (10 - its weight), else the draw starts over, so a weight of 9 always stays
  // and heavier kinds walk more often. `weights` is indexed by kind (0..9 each); `kinds` must not
  // be empty. `draw` gives the next random number (two per try: the kind, then its acceptance).
  template <class Draw>
  static int drawKind(const std::vector<int>& kinds, const int* weights, Draw draw) {
    for (;;) {
      const int i = int(draw() % long(kinds.size()));
      const int w = weights[kinds[size_t(i)]];
      if (draw() % long(10 - w) == 0) return i;
    }
  }
};
