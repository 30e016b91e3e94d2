#pragma once
// A single-touch listener attached to a node. The touch goes to listeners from the topmost node
// down (drawing order, reversed); a listener whose began-callback returns true claims the touch
// and receives its moves and its end. A claiming listener that swallows stops the touch from
// reaching listeners below.
#include <functional>
#include <memory>

#include "engine/input/Touch.h"

namespace jb {

class Node;

class TouchListener {
 public:
  static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

  std::function<bool(Touch&)> onTouchBegan;
  std::function<void(Touch&)> onTouchMoved;
  std::function<void(Touch&)> onTouchEnded;
  std::function<void(Touch&)> onTouchCancelled;
  // Mouse wheel or pinch at a point; factor > 1 zooms in. Return true when handled.
  std::function<bool(Vec2 location, float factor)> onZoom;

  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool isSwallowTouches() const { return swallow_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 private:
  bool swallow_ = false;
  bool enabled_ = true;
};

}  // namespace jb
