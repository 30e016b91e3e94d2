#pragma once
// Delivers one touch at a time to the listeners of the running scene.
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

namespace jb {

class Node;

class TouchDispatcher {
 public:
  void touchBegan(Node* root, Vec2 location);
  void touchMoved(Vec2 location);
  void touchEnded(Vec2 location);
  void touchCancelled();
  // Offers a zoom gesture to the listeners from the topmost down; true when one took it.
  bool zoom(Node* root, Vec2 location, float factor);
  bool isTouching() const { return active_; }
  // Hands the current touch from the listener `from` to `to` (attached to `owner`): `to` gets the
  // rest of the touch instead. A list takes over a touch that a button in it claimed once the
  // finger drags. False when `from` holds no claim.
  bool transferClaim(const TouchListener* from, std::shared_ptr<TouchListener> to, std::shared_ptr<Node> owner);
  // Listeners that claimed the current touch (tests look at them).
  size_t claimedCount() const { return claimed_.size(); }

 private:
  // Ends the touch: every claiming listener's `handler` is called, only for owners still running
  // when `onlyRunning`.
  void finish(std::function<void(Touch&)> TouchListener::*handler, bool onlyRunning);

  struct Claim {
    std::weak_ptr<TouchListener> listener;
    std::weak_ptr<Node> owner;
  };
  Touch touch_;
  bool active_ = false;
  int nextId_ = 0;
  std::vector<Claim> claimed_;
};

}  // namespace jb
