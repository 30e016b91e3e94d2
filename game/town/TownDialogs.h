#pragma once
// The pieces the town's dialogs put on screen and take away again: the town tutorial's popup and
// its pointer, the share dialog's texts, and the fever's particle effects. The town owns one
// (TownLayer::dialogs), made afresh with each town screen.
#include <memory>
#include <vector>

namespace jb {
class Button;
class Node;
class Sprite;
}  // namespace jb

struct TownDialogs {
  // The tutorial popup: its frame (tag 0), its text, and its "next" button whose tag is the step
  // it ends (0, 1 or 2).
  std::vector<std::shared_ptr<jb::Node>> tutorialPictures;
  std::vector<std::shared_ptr<jb::Node>> tutorialLabels;
  std::vector<std::shared_ptr<jb::Button>> nextButtons;
  // The tutorial's last step: the shade and the finger on the room button. Kept apart from the
  // popup's pictures, whose closing removes them all a quarter second later.
  std::shared_ptr<jb::Sprite> tutorialShade;
  std::shared_ptr<jb::Sprite> tutorialFinger;
  // The closing popup was opened (the six women are gone).
  bool catchingDone = false;

  std::vector<std::shared_ptr<jb::Node>> shareLabels;  // the share dialog's texts

  // The fever's particle effects still on screen.
  std::vector<std::shared_ptr<jb::Node>> feverEffects;
};
