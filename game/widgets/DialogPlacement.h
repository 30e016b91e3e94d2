#pragma once
// A dialog's place on screen: its pieces are told which frame they belong to (so the layout check
// holds them to it), and a dialog placed by its anchor (a girl, a button, the screen's middle) is
// moved, all pieces together, by the least amount that brings it wholly into the free area of the
// screen (between a screen's header and its menu bar).
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace jarbloom {

using NodeGroup = std::vector<std::shared_ptr<jb::Node>>;

// `frame` is the dialog's picture; every other member of `groups` belongs to it.
void declareDialog(const std::shared_ptr<jb::Node>& frame, std::initializer_list<const NodeGroup*> groups);

// The least move of `box` that puts it inside `area`; a box larger than the area keeps its top
// left corner in it (where a dialog's title and close button are).
jb::Vec2 shiftInto(const jb::Rect& box, const jb::Rect& area);

// The pieces' box on screen in design units, taken at the scale they end at (`settledScale` for
// the frame that is still growing open; 0: as it is now). Pieces share one parent.
jb::Rect settledBox(std::initializer_list<const NodeGroup*> groups, const jb::Node* growing = nullptr,
                    float settledScale = 0);

// Moves every piece of `groups` by `move` (screen units), whatever their parent's zoom.
void moveBy(std::initializer_list<const NodeGroup*> groups, jb::Vec2 move);

// Moves every piece of `groups` (children of one parent) so that their box lies inside `area`
// (design units of the screen). Returns the move, in screen units.
jb::Vec2 keepInside(std::initializer_list<const NodeGroup*> groups, const jb::Rect& area,
                    const jb::Node* growing = nullptr, float settledScale = 0);

// Moves `groups` (a piece standing by a dialog, children of the frame's parent) sideways out from
// under `frame` when they overlap it: to the frame's left when that stays in `area`, else to its
// right; then into `area` as keepInside does.
void besideFrame(std::initializer_list<const NodeGroup*> groups, const jb::Node& frame, const jb::Rect& area);

}  // namespace jarbloom
