#pragma once
// What covers the room while a dialog or a video runs: the dim layer over the grid, the main
// screen's black layer, the banner's frame (hidden under dialogs), and the flags that make the
// room ignore touches meanwhile.
#include <memory>

namespace jb {
class LayerColor;
class Sprite;
}  // namespace jb

struct RoomCover {
  bool dialogOpen = false;  // touches are ignored while a dialog is open
  bool videoFlag = false;   // a video level-up or restore is being watched
  std::shared_ptr<jb::LayerColor> dimLayer;
  std::shared_ptr<jb::LayerColor> screenBlackLayer;
  std::shared_ptr<jb::Sprite> adFrame;
};
