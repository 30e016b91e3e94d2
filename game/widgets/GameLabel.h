#pragma once
// Texts in the game's font, as every screen writes them: a size, a colour, centred lines unless
// the screen lines them up otherwise, and a width to wrap at when a line would run too long.
#include <memory>
#include <string>

#include "engine/text/Label.h"

namespace jarbloom {

inline constexpr const char* kGameFont = "fonts/rounded-mplus-1c-heavy.ttf";

std::shared_ptr<jb::Label> gameLabel(const std::string& text, float size, jb::Color3B colour,
                                     jb::TextHAlignment align = jb::TextHAlignment::Center, float wrapWidth = 0);

}  // namespace jarbloom
