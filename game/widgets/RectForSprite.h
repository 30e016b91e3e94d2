#pragma once
// The hit box every screen tests touches against.
#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace jarbloom {

// The node's box in its parent's space, from position, anchor and content size. Scale is
// deliberately not applied: a popped-up or shrunken picture keeps the box of its natural size.
inline jb::Rect rectForSprite(const jb::Node& node) {
  const jb::Vec2 p = node.getPosition();
  const jb::Vec2 a = node.getAnchorPoint();
  const jb::Size s = node.getContentSize();
  return {p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height};
}

}  // namespace jarbloom
