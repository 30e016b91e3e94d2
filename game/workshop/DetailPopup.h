#pragma once
// The popup that shows one unlocked girl type: her portrait, whole picture, name and explanation.
#include "game/workshop/WorkshopGroup.h"

struct DetailPopup {
  static constexpr int kBase = 0, kEyes = 1, kMouth = 2, kFrame = 4, kWhole = 5, kClose = 100;

  jarbloom::WorkshopGroup pieces;  // by the tags above
  jarbloom::WorkshopGroup labels;  // name, explanation

  bool isOpen() const { return !pieces.empty(); }
  void close() {
    pieces.clear();
    labels.clear();
  }
};
