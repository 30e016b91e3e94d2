#pragma once
// The share dialog the room and the town both open: a frame that grows and shrinks as every
// popup does, its close button and the three post buttons (Twitter, Facebook, LINE). What is
// shared and what it pays stay with each screen, as do its texts and where its buttons sit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace jb {
class Button;
class Node;
class Sprite;
enum class TouchEventType;
}  // namespace jb

namespace jarbloom {

struct ShareDialog {
  using Handler = std::function<void(jb::Button*, jb::TouchEventType)>;
  // The services in the buttons' order.
  enum Service { Twitter, Facebook, Line };

  std::shared_ptr<jb::Sprite> frame;
  std::shared_ptr<jb::Button> close;
  std::vector<std::shared_ptr<jb::Button>> buttons;  // by Service

  // The hidden pieces on `parent`: the frame centred at `centre` at the small size it opens
  // from, the close and post buttons at `buttonZ` with `buttonAnchor`. `posts` go with the
  // services in order.
  void build(jb::Node& parent, const std::string& framePicture, jb::Vec2 centre, int frameZ, int buttonZ,
             jb::Vec2 buttonAnchor, Handler onClose, const Handler (&posts)[3]);
  // The frame shown and grown; `opened` runs once it has settled.
  void open(std::function<void()> opened);
  // The frame shrinks away; `closed` runs then.
  void shrink(std::function<void()> closed);
  // The close and post buttons shown and taking touches, or hidden and not.
  void showButtons(bool on);
  // Back to the state build left it in: hidden, at the small size, without its buttons.
  void reset();
  // The post buttons and the close button, as one group (for the layout check).
  std::vector<std::shared_ptr<jb::Node>> pieces() const;
};

}  // namespace jarbloom
