#pragma once
// What can handling knows about the places a carried can or girl goes: the holders (the bath and
// the two capsules, one girl each, with the point a put-down snaps to), the zones a girl is
// hidden inside, how long the place hints blink, and how the sprite the finger handles is found
// (by the touch word in its name).
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "game/data/SaveKeys.h"
#include "game/room/RoomLayer.h"

namespace jarbloom {

// Place hints blink 1000 times over 1000 s: as long as anything is held.
inline constexpr int kPlaceHintBlinks = 1000;

struct Holder {
  int zone;
  const keys::KeySpec* flag;  // set while someone is in it
  float x, y;                 // y before the room offset
};
inline constexpr Holder kHolders[] = {
    {2, &keys::bathswich, 90, 1100}, {64, &keys::cap1, 267, 1550}, {74, &keys::cap2, 300, 1550}};

inline const Holder* holderFor(int zone) {
  for (const auto& h : kHolders)
    if (h.zone == zone) return &h;
  return nullptr;
}

// A girl put down in these zones is inside (the bath, the capsules, the booth): hidden.
inline bool isInsideZone(int zone) { return zone == 1 || zone == 2 || zone == 64 || zone == 74; }

// The first sprite of a group whose touch word is one of `words`: the one the finger handles.
inline std::shared_ptr<jb::Sprite> firstNamed(const std::vector<std::shared_ptr<jb::Sprite>>& group,
                                              std::initializer_list<std::string_view> words) {
  for (const auto& sprite : group)
    for (std::string_view word : words)
      if (sprite->getName() == word) return sprite;
  return nullptr;
}

// True when `sprite` is there and the two boxes overlap, as every put-down test in the room
// compares them (RoomLayer::rectForSprite).
inline bool overlaps(const jb::Node& node, const std::shared_ptr<jb::Sprite>& sprite) {
  return sprite && RoomLayer::rectForSprite(node).intersectsRect(RoomLayer::rectForSprite(*sprite));
}

}  // namespace jarbloom
