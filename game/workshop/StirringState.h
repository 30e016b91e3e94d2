#pragma once
// The stirring: the can rubbed with a finger until it is made. Every 6th move that lands on the
// can shakes it (its picture turns to the next of three); the 21st shake makes the can.
#include "game/workshop/WorkshopGroup.h"

struct StirringState {
  static constexpr int kMovesPerShake = 6;
  static constexpr int kShakesPerCan = 21;
  static constexpr int kPictures = 3;  // tubo0 .. tubo2

  enum class Stir { Counted, Shake, Made };

  int creatingType = 0;  // the girl type being made
  int stirCount = 0;     // counted moves since the last shake
  int shakeCount = 0;    // shakes so far
  int picture = 0;       // which tubo picture the can shows

  // back button (tag 0), can (tag 1), tutorial pointer (tag 2), and the instruction label
  jarbloom::WorkshopGroup pieces;
  jarbloom::WorkshopGroup labels;

  bool isOpen() const { return pieces.byTag(1) != nullptr; }

  // One move over the can.
  Stir countMove() {
    ++stirCount;
    if (stirCount < kMovesPerShake) return Stir::Counted;
    stirCount = 0;
    ++shakeCount;
    picture = (picture + 1) % kPictures;
    return shakeCount >= kShakesPerCan ? Stir::Made : Stir::Shake;
  }
  void resetCounts() {
    stirCount = 0;
    shakeCount = 0;
    picture = 0;
  }
  void close() {
    pieces.clear();
    labels.clear();
  }
};
