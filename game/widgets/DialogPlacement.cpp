/*
 * Measures a dialog's pieces as one box on screen, works out the shift that brings this box into a
 * given area, and applies that shift to each piece. Measuring and shifting are done in screen
 * units; only the final step converts into the parent's space, so a zoomed parent does not distort
 * the result. Nothing is kept between calls: positions are read from the nodes and written back to
 * them.
 */
#include "game/widgets/DialogPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/LayoutIntent.h"

namespace jarbloom {

void declareDialog(const std::shared_ptr<jb::Node>& frame, std::initializer_list<const NodeGroup*> groups) {
  if (!frame) return;
  jb::layout::markFrame(*frame);
  for (const NodeGroup* group : groups)
    for (const auto& piece : *group)
      if (piece && piece != frame) jb::layout::belongsTo(*piece, frame);
}

jb::Vec2 shiftInto(const jb::Rect& box, const jb::Rect& area) {
  auto along = [](float lo, float hi, float areaLo, float areaHi, bool keepHigh) {
    // Too large to fit, so one edge is lined up and the other overhangs: for 0..50 in 10..40 the
    // shift is +10 by the low edge, -10 by the high one. Y grows upward, so its high edge is the
    // top.
    if (hi - lo > areaHi - areaLo) return keepHigh ? areaHi - hi : areaLo - lo;
    if (lo < areaLo) return areaLo - lo;
    if (hi > areaHi) return areaHi - hi;
    return 0.0f;
  };
  return {along(box.minX(), box.maxX(), area.minX(), area.maxX(), false),
          along(box.minY(), box.maxY(), area.minY(), area.maxY(), true)};
}

namespace {

jb::Rect screenBox(const jb::Node& node, float scaleX, float scaleY) {
  // The node's box as it will stand at (scaleX, scaleY), in the parent's space, then on screen.
  const jb::Size s = node.getContentSize();
  const jb::Vec2 a = node.getAnchorPoint(), p = node.getPosition();
  const float w = s.width * scaleX, h = s.height * scaleY;
  const jb::Vec2 lo(p.x - a.x * w, p.y - a.y * h), hi(lo.x + w, lo.y + h);
  const jb::Node* parent = node.getParent();
  if (!parent) return jb::Rect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(w), std::abs(h));
  const jb::Vec2 c0 = parent->convertToWorldSpace(lo), c1 = parent->convertToWorldSpace(hi);
  // A negative scale or a mirrored parent swaps the corners; min and abs keep the size positive.
  return jb::Rect(std::min(c0.x, c1.x), std::min(c0.y, c1.y), std::abs(c1.x - c0.x), std::abs(c1.y - c0.y));
}

}  // namespace

jb::Rect settledBox(std::initializer_list<const NodeGroup*> groups, const jb::Node* growing, float settledScale) {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const NodeGroup* group : groups)
    for (const auto& piece : *group) {
      if (!piece) continue;
      const bool settling = piece.get() == growing && settledScale > 0;
      const jb::Rect r = screenBox(*piece, settling ? settledScale : piece->getScaleX(),
                                   settling ? settledScale : piece->getScaleY());
      // The first piece seeds the extremes; starting from the zeros would stretch the box to the
      // screen's origin.
      if (!any) x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
      x0 = std::min(x0, r.minX()), y0 = std::min(y0, r.minY());
      x1 = std::max(x1, r.maxX()), y1 = std::max(y1, r.maxY());
      any = true;
    }
  return any ? jb::Rect(x0, y0, x1 - x0, y1 - y0) : jb::Rect();
}

void moveBy(std::initializer_list<const NodeGroup*> groups, jb::Vec2 move) {
  if (move.x == 0 && move.y == 0) return;
  for (const NodeGroup* group : groups)
    for (const auto& piece : *group) {
      if (!piece) continue;
      const jb::Node* parent = piece->getParent();
      jb::Vec2 delta = move;
      if (parent) {
        // Screen units into the parent's: the room layer is zoomed.
        const jb::Vec2 origin = parent->convertToNodeSpace({0, 0});
        const jb::Vec2 moved = parent->convertToNodeSpace(move);
        // Subtracting the converted origin cancels the parent's own offset and leaves its zoom:
        // under a parent scaled by 2, a move of 10 becomes 5.
        delta = {moved.x - origin.x, moved.y - origin.y};
      }
      piece->setPosition(piece->getPositionX() + delta.x, piece->getPositionY() + delta.y);
    }
}

jb::Vec2 keepInside(std::initializer_list<const NodeGroup*> groups, const jb::Rect& area, const jb::Node* growing,
                    float settledScale) {
  const jb::Vec2 move = shiftInto(settledBox(groups, growing, settledScale), area);
  moveBy(groups, move);
  return move;
}

void besideFrame(std::initializer_list<const NodeGroup*> groups, const jb::Node& frame, const jb::Rect& area) {
  // Needs a frame already owned by a shared_ptr, or shared_from_this fails.
  const NodeGroup framed{std::const_pointer_cast<jb::Node>(frame.shared_from_this())};
  const jb::Rect f = settledBox({&framed});
  const jb::Rect box = settledBox(groups);
  if (box.size.width <= 0 || !box.intersectsRect(f)) {
    keepInside(groups, area);
    return;
  }
  constexpr float kGap = 2;
  const float toLeft = f.minX() - kGap - box.maxX();
  const float toRight = f.maxX() + kGap - box.minX();
  // With the frame at 100..200 and the box at 150..190, toLeft is -92 (box at 58..98) and toRight
  // is 52 (202..242); left wins if the area starts at 58 or lower.
  const float dx = box.minX() + toLeft >= area.minX() ? toLeft : toRight;
  const jb::Rect moved(box.minX() + dx, box.minY(), box.size.width, box.size.height);
  const jb::Vec2 rest = shiftInto(moved, area);
  moveBy(groups, {dx + rest.x, rest.y});
}

}  // namespace jarbloom
