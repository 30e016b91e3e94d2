#pragma once
// The girl popup's pieces, kept in the groups the room clears when the popup closes. The popup
// opens above a tapped can or girl (RoomLayer::ontapBijoCreateFrame) and carries the item button
// that levels her up; the sale side, the beauty gauge and the video button grow into it here.
#include <memory>
#include <vector>

namespace jb {
class Node;
}

struct GirlPopup {
  std::vector<std::shared_ptr<jb::Node>> sprites;   // background (tag 0), badges
  std::vector<std::shared_ptr<jb::Node>> labels;    // captions (tags 0, 1), item count (tag 2)
  std::vector<std::shared_ptr<jb::Node>> bars;      // growth bar fill first, then its frame
  std::vector<std::shared_ptr<jb::Node>> buttons;   // item (tag 1), sale (2), close (3)
  std::vector<std::shared_ptr<jb::Node>> beautySprites;
  std::vector<std::shared_ptr<jb::Node>> beautyBars;

  bool isOpen() const { return !sprites.empty(); }
  // Removes every piece from the scene and empties the groups.
  void close();
};
