#pragma once
// What the room and town tutorials point with: the finger at the one thing to press, and the
// dimming picture with its one clear window over the whole screen.
#include <memory>
#include <string>

#include "engine/math/Geometry.h"

namespace jb {
class Sprite;
}

namespace jarbloom {

// The finger at `at`, turned by `rotation`, bobbing by `by` and back every 0.75 s, forever.
std::shared_ptr<jb::Sprite> bobbingFinger(jb::Vec2 at, float rotation, jb::Vec2 by);

// The dimming picture laid from the bottom left corner, a little transparent.
std::shared_ptr<jb::Sprite> tutorialShade(const std::string& picture);

}  // namespace jarbloom
