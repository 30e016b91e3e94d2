#pragma once
// Small things every part of the room and its dialogs needs: the game's font, the names of a
// can's pictures, emptying a group of pieces, and switching the room's panning.
#include <memory>
#include <string>
#include <vector>

namespace jb {
class Node;
}

namespace jarbloom {

inline constexpr const char* kGameFont = "fonts/rounded-mplus-1c-heavy.ttf";

// "bijo0%d.png" below 10, "bijo%d.png" from 10; the opened can likewise with "bijo_open".
std::string canPicture(int type);
std::string openCanPicture(int type);

// Takes every piece of a group off the screen and forgets them.
void emptyGroup(std::vector<std::shared_ptr<jb::Node>>& group);

// The room's panning and zooming, off while a sprite is held or a dialog covers the room.
void setScrollTouch(bool on);
// The same, and the main screen's own touches with it.
void setScreenTouch(bool on);

}  // namespace jarbloom
