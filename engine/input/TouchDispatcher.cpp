#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace jb {
namespace {

// Nodes with listeners in drawing order (children below z 0 first, then the node, then the rest).
void collect(Node* node, std::vector<Node*>& out) {
  // A node that is not running hides its whole subtree.
  if (!node->isRunning()) return;
  // The two loops below split at the first child with z 0 or more, so they rely on sorted
  // children.
  node->sortChildren();
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i].get(), out);
  if (!node->touchListeners().empty()) out.push_back(node);
  for (; i < children.size(); ++i) collect(children[i].get(), out);
}

}  // namespace

void TouchDispatcher::touchBegan(Node* root, Vec2 location) {
  // Claimants of an unfinished touch hear its cancel before touch_ is overwritten.
  if (active_) touchCancelled();
  claimed_.clear();
  touch_ = Touch(nextId_++, location);
  active_ = true;
  if (!root) return;
  std::vector<Node*> nodes;
  collect(root, nodes);
  // Hold every candidate so a callback that removes nodes cannot free one we are about to ask.
  std::vector<std::shared_ptr<Node>> alive;
  alive.reserve(nodes.size());
  for (Node* n : nodes) alive.push_back(n->shared_from_this());
  for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
    const std::shared_ptr<Node>& node = *it;
    auto listeners = node->touchListeners();
    bool swallowed = false;
    for (auto& listener : listeners) {
      // Running is tested again per listener, since an earlier callback may have taken the node
      // out of the scene.
      if (!listener->isEnabled() || !listener->onTouchBegan || !node->isRunning()) continue;
      if (listener->onTouchBegan(touch_)) {
        claimed_.push_back({listener, node});
        if (listener->isSwallowTouches()) {
          swallowed = true;
          break;
        }
      }
    }
    if (swallowed) break;
  }
}

bool TouchDispatcher::zoom(Node* root, Vec2 location, float factor) {
  if (!root) return false;
  std::vector<Node*> nodes;
  collect(root, nodes);
  std::vector<std::shared_ptr<Node>> alive;
  for (Node* n : nodes) alive.push_back(n->shared_from_this());
  for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
    auto listeners = (*it)->touchListeners();
    for (auto& listener : listeners)
      if (listener->isEnabled() && listener->onZoom && listener->onZoom(location, factor)) return true;
  }
  return false;
}

bool TouchDispatcher::transferClaim(const TouchListener* from, std::shared_ptr<TouchListener> to,
                                    std::shared_ptr<Node> owner) {
  if (!active_ || !to) return false;
  auto it = std::find_if(claimed_.begin(), claimed_.end(),
                         [&](const Claim& c) { return c.listener.lock().get() == from; });
  if (it == claimed_.end()) return false;
  const bool already = std::any_of(claimed_.begin(), claimed_.end(),
                                   [&](const Claim& c) { return c.listener.lock() == to; });
  // With claims {button, list}, handing button to list leaves {list}; a second entry would deliver
  // every move to it twice.
  if (already)
    claimed_.erase(it);
  else
    *it = {to, owner};
  return true;
}

void TouchDispatcher::touchMoved(Vec2 location) {
  if (!active_) return;
  touch_.moveTo(location);
  // A callback may call transferClaim; the new claim takes effect from the next move.
  auto claims = claimed_;
  for (auto& claim : claims) {
    auto listener = claim.listener.lock();
    auto owner = claim.owner.lock();
    if (listener && owner && owner->isRunning() && listener->onTouchMoved) listener->onTouchMoved(touch_);
  }
}

void TouchDispatcher::touchEnded(Vec2 location) {
  if (!active_) return;
  touch_.moveTo(location);
  // A release acts (a purchase, a put-down): an owner that has left the screen must not.
  finish(&TouchListener::onTouchEnded, true);
}

void TouchDispatcher::touchCancelled() {
  // A cancel only lets an owner drop what the finger was doing, which is safe, and needed,
  // even for one that has already left the screen.
  finish(&TouchListener::onTouchCancelled, false);
}

void TouchDispatcher::finish(std::function<void(Touch&)> TouchListener::*handler, bool onlyRunning) {
  if (!active_) return;
  active_ = false;
  auto claims = std::move(claimed_);
  claimed_.clear();
  for (auto& claim : claims) {
    auto listener = claim.listener.lock();
    auto owner = claim.owner.lock();
    if (!listener || !owner || (onlyRunning && !owner->isRunning())) continue;
    if (const auto& call = (*listener).*handler) call(touch_);
  }
}

}  // namespace jb
