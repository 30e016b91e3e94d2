#pragma once
// The three groups a small room dialog keeps its pieces in (each dialog says what its tags mean),
// and taking them all off the screen when it closes.
#include <memory>
#include <vector>

namespace jb {
class Node;
}

struct DialogPieces {
  std::vector<std::shared_ptr<jb::Node>> sprites;
  std::vector<std::shared_ptr<jb::Node>> labels;
  std::vector<std::shared_ptr<jb::Node>> buttons;

  // Removes every piece from the scene and empties the groups.
  void clear();
};
