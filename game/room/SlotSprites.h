#pragma once
// The sprites of the occupied slots, one group per part, in the order the build made them. Every
// sprite carries its slot as tag and its girl type (or a touch word) as name; a slot's sprites
// are found again by tag (RoomLayer::mainSpriteOf, overlayOf, partsOf).
#include <memory>
#include <vector>

namespace jb {
class Sprite;
}

struct SlotSprites {
  std::vector<std::shared_ptr<jb::Sprite>> mainSprites;
  std::vector<std::shared_ptr<jb::Sprite>> overlaySprites;
  std::vector<std::shared_ptr<jb::Sprite>> eyeSprites;
  std::vector<std::shared_ptr<jb::Sprite>> mouthSprites;
  std::vector<std::shared_ptr<jb::Sprite>> bubbleSprites;
};
