#pragma once
// A level-up in progress and the small message shown when the item it needs is out of stock. The
// room owns one of each (RoomLayer::levelUp, RoomLayer::noItem); only the level-up code writes them.
#include <memory>
#include <vector>

namespace jb {
class Node;
class Sprite;
class Label;
class Button;
}  // namespace jb

struct LevelUpState {
  // Remembered for the continuations that run after the shake and after the flash: the item kind
  // used and the slot's main sprite (weak: the room may be left while the shake runs).
  int kind = 0;
  std::weak_ptr<jb::Sprite> sprite;
  // The slot the level-up acts on, taken when it starts: the selection may change meanwhile.
  int slot = 0;
  int type = 0;
};

struct NoItemMessage {
  std::shared_ptr<jb::Sprite> background;
  std::shared_ptr<jb::Label> text;
  std::shared_ptr<jb::Button> ok;
  bool isOpen() const { return background != nullptr; }
};
