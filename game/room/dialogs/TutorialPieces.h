#pragma once
// The room tutorial's pieces on screen (hint sprites, the finger, texts, its next buttons), kept
// so that the next step, or the can handling that ends a step, can change or remove them.
#include <memory>
#include <vector>

namespace jb {
class Node;
class Sprite;
}  // namespace jb

struct TutorialPieces {
  std::vector<std::shared_ptr<jb::Node>> sprites;  // tag 0 the dimming backdrop or the popup
  std::vector<std::shared_ptr<jb::Node>> labels;   // tag 2 the line the popup rewrites
  std::vector<std::shared_ptr<jb::Node>> buttons;  // the popups' next buttons
  std::shared_ptr<jb::Sprite> tutorialPlace;       // the put step's marker, only while it is pending
  // Removes every piece from the scene and empties the groups.
  void clear();
};
