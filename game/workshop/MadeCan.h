#pragma once
// What the workshop shows once a can is made: the shine and the girl, the put and storage
// buttons, the sparkles; and the one-time tip that cans can be sold.
#include "game/workshop/WorkshopGroup.h"

struct MadeCan {
  static constexpr int kShine = 0, kGirl = 1, kPut = 2, kStorage = 3;

  jarbloom::WorkshopGroup pieces;     // by the tags above
  jarbloom::WorkshopGroup labels;     // her name, "做好了！"
  jarbloom::WorkshopGroup particles;  // the sparkles

  void close() {
    pieces.clear();
    labels.clear();
    particles.clear();
  }
};

struct SellTip {
  static constexpr int kFrame = 0, kPicture = 1;

  jarbloom::WorkshopGroup pieces;  // frame, picture
  jarbloom::WorkshopGroup labels;  // title, text
  jarbloom::WorkshopGroup okButton;

  bool isOpen() const { return !pieces.empty(); }
  void close() {
    pieces.clear();
    labels.clear();
    okButton.clear();
  }
};
