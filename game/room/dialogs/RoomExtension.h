#pragma once
// The yes/no popup that buys the next, larger room, opened by the extension buttons at the room's
// edges. The room owns one (RoomLayer::extension); its pieces sit on the main screen over the
// black layer while it is open.
#include <memory>
#include <vector>

namespace jb {
class Button;
class Node;
}  // namespace jb

struct RoomExtension {
  std::vector<std::shared_ptr<jb::Button>> extensionButtons;  // tag 0 wide, tag 1 tall
  std::vector<std::shared_ptr<jb::Node>> sprites;  // background (tag 1)
  std::vector<std::shared_ptr<jb::Node>> labels;   // price line (tag 0), question (tag 1)
  std::vector<std::shared_ptr<jb::Node>> buttons;  // yes (tag 1), no (tag 2)

  bool isOpen() const { return !sprites.empty(); }
  // Takes every piece off the screen and empties the groups.
  void clear();
  // Shows or hides the labels and the buttons; the buttons take touches only while shown.
  void showContents(bool on);
};
