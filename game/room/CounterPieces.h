#pragma once
// The header with the money and can counters: their digit groups, commas, icons and signs, and
// the money preview of the photo reward (RoomCounters.cpp draws them).
#include <memory>
#include <vector>

namespace jb {
class LabelAtlas;
class LayerColor;
class Sprite;
}  // namespace jb

struct CounterPieces {
  std::shared_ptr<jb::Sprite> headerSprite;
  std::vector<std::shared_ptr<jb::LabelAtlas>> moneyDigits, canDigits, previewDigits;
  std::vector<std::shared_ptr<jb::Sprite>> moneyCommas, canCommas;
  std::vector<std::shared_ptr<jb::Sprite>> previewCommas;  // commas 100, 101 and the yen sign
  std::shared_ptr<jb::Sprite> moneyIcon, canIcon, yenSign, canSign;
  std::shared_ptr<jb::LayerColor> moneyMinus, canMinus;  // only while the counter is negative
};
