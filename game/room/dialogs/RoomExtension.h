#pragma once
// The yes/no popup that buys the next, larger room, opened by the extension buttons at the room's
// edges. The room owns one (RoomLayer::extension); its pieces sit on the main screen over the
// black layer while it is open.
#include <memory>
#include <vector>

#include "game/room/dialogs/DialogPieces.h"

namespace jb {
class Button;
}

// sprites: the background (tag 1); labels: the price line (tag 0), the question (tag 1); buttons:
// yes (tag 1), no (tag 2).
struct RoomExtension : DialogPieces {
  std::vector<std::shared_ptr<jb::Button>> extensionButtons;  // tag 0 wide, tag 1 tall

  bool isOpen() const { return !sprites.empty(); }
  // Shows or hides the labels and the buttons; the buttons take touches only while shown.
  void showContents(bool on);
};
