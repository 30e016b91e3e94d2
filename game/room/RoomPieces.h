#pragma once
// Small things every part of the room and its dialogs needs: the game's font, the names of a
// can's pictures, emptying a group of pieces, and switching the room's panning.
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/math/Geometry.h"
#include "game/widgets/GameLabel.h"

namespace jb {
class Label;
class Node;
}  // namespace jb

namespace jarbloom {

// "bijo0%d.png" below 10, "bijo%d.png" from 10; the opened can likewise with "bijo_open".
std::string canPicture(int type);
std::string openCanPicture(int type);

// The pulse that calls for a tap (a can's bubble, the can list's hint): a little wider and taller
// in 0.75 s and back in 0.75 s, forever.
jb::ActionPtr pulseForever();

// Takes every piece of a group off the screen and forgets them.
void emptyGroup(std::vector<std::shared_ptr<jb::Node>>& group);

// The main screen's black layer, dimming the room under a dialog.
void showScreenDim(bool on);

// Where the room's dialogs must stand: the screen between the header and the menu bar (the
// room's view), in design units.
jb::Rect roomDialogArea();

// The room's panning and zooming, off while a sprite is held or a dialog covers the room.
void setScrollTouch(bool on);
// The same, and the main screen's own touches with it.
void setScreenTouch(bool on);

}  // namespace jarbloom
