#pragma once
// The girl popup's pieces, kept in the groups the room clears when the popup closes. The popup
// opens beside a tapped can or girl (RoomLayer::ontapBijoCreateFrame) with the item of her level
// and its stock, the growth bar or the beauty gauge, the sale button and, for an old woman, the
// video that restores her. Selling goes through a confirmation kept in groups of its own.
#include <memory>
#include <vector>

namespace jb {
class Node;
}

struct GirlPopup {
  std::vector<std::shared_ptr<jb::Node>> sprites;   // background (tag 0), count badge (4), bar frame
  std::vector<std::shared_ptr<jb::Node>> labels;    // captions (0 item, 1 sale, 100 video), count (2)
  std::vector<std::shared_ptr<jb::Node>> bars;      // the growth bar's fill
  std::vector<std::shared_ptr<jb::Node>> buttons;   // item (1), sale (2), close (3), video (100)
  std::vector<std::shared_ptr<jb::Node>> beautySprites;  // gauge frame, title
  std::vector<std::shared_ptr<jb::Node>> beautyBars;     // gauge fill

  // The sale confirmation.
  std::vector<std::shared_ptr<jb::Node>> confirmSprites;  // background (0), money icon (3)
  std::vector<std::shared_ptr<jb::Node>> confirmLabels;   // question (0), price (1)
  std::vector<std::shared_ptr<jb::Node>> confirmButtons;  // yes (1), no (2)

  // The coin flying from a sold girl to the money counter (removed when it lands).
  std::vector<std::shared_ptr<jb::Node>> coinParticles;

  bool isOpen() const { return !sprites.empty(); }
  bool isConfirming() const { return !confirmSprites.empty(); }
  // Removes every piece of the popup (not the confirmation) from the scene and empties the groups.
  void close();
  // The same for the confirmation's groups.
  void closeConfirmation();
  // Turns the touch of every popup button on or off.
  void setButtonsTouchable(bool on);
  // The first popup piece of `group` with `tag`, or null.
  static std::shared_ptr<jb::Node> byTag(const std::vector<std::shared_ptr<jb::Node>>& group, int tag);
};
