#pragma once
// The one way the game's popups open and close: a popup grows from small past its full size and
// settles (its texts and buttons are shown only then), and shrinks away before its pieces go.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace jb {
class Sprite;
}

namespace jarbloom {

// Scale to 1.2 in 0.25 s, to 0.9 in 0.1 s, to 1.0 in 0.1 s, then `whenOpen`.
jb::ActionPtr popupOpening(std::function<void()> whenOpen);
// Scale to 0.25 in 0.25 s, then `whenClosed` (none: only the shrinking).
jb::ActionPtr popupClosing(std::function<void()> whenClosed = {});

// A popup's background added to `screen` at `at` (z 1, over the screen's dimming layer), still at
// the small size popupOpening grows it from; it joins the popup's `group`.
std::shared_ptr<jb::Sprite> addPopupBackground(jb::Node& screen, const std::string& picture, jb::Vec2 at,
                                               std::vector<std::shared_ptr<jb::Node>>& group,
                                               int tag = jb::Node::kInvalidTag);

}  // namespace jarbloom
