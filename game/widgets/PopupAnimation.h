#pragma once
// The one way the game's popups open and close: a popup grows from small past its full size and
// settles (its texts and buttons are shown only then), and shrinks away before its pieces go.
#include <functional>

#include "engine/actions/Action.h"

namespace jarbloom {

// Scale to 1.2 in 0.25 s, to 0.9 in 0.1 s, to 1.0 in 0.1 s, then `whenOpen`.
jb::ActionPtr popupOpening(std::function<void()> whenOpen);
// Scale to 0.25 in 0.25 s, then `whenClosed` (none: only the shrinking).
jb::ActionPtr popupClosing(std::function<void()> whenClosed = {});

}  // namespace jarbloom
