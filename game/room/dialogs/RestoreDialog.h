#pragma once
// The confirmation that restores an old woman by a rewarded video, opened from the girl popup's
// video button. The room owns one (RoomLayer::restore); the popup stays open underneath.
#include <memory>
#include <vector>

namespace jb {
class Node;
}

struct RestoreDialog {
  std::vector<std::shared_ptr<jb::Node>> sprites;  // background
  std::vector<std::shared_ptr<jb::Node>> labels;   // question, warning
  std::vector<std::shared_ptr<jb::Node>> buttons;  // yes (1), no (2)
  // The old woman the video was asked for (0: none asked). The reward restores her only while
  // she is still an old woman in that slot.
  int slot = 0;

  bool isOpen() const { return !sprites.empty(); }
  void clear();
};
