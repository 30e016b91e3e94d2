#pragma once
// The offer, after a can has grown a baby, to finish her at once by watching a rewarded video.
// The room owns one (RoomLayer::movieOffer).
#include <memory>
#include <vector>

namespace jb {
class Node;
}

struct VideoLevelUpOffer {
  std::vector<std::shared_ptr<jb::Node>> sprites;  // background (0), shine (1), silhouette (2)
  std::vector<std::shared_ptr<jb::Node>> labels;   // three text lines
  std::vector<std::shared_ptr<jb::Node>> buttons;  // watch (0), keep growing (1)
  // The baby the video was asked for and her type (0: none asked): the reward grows her even if
  // another can was tapped meanwhile, and nothing when she is no longer a baby of that type.
  int slot = 0;
  int type = 0;

  bool isOpen() const { return !sprites.empty(); }
  void clear();
};
