/*
 * Keeps the node tree and passes entering, leaving, transforms and drawing through it. Each link
 * has two sides, the owning children_ and the plain parent_, which insertChild and the remove
 * methods change together, running the enter or exit hooks when the tree is live. Changes to
 * geometry or z-order just set a flag; the matrix and the child order are worked out when next
 * needed. Timers and actions are handed to the Director's scheduler and action manager with this
 * node as their target.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/graphics/RenderQueue.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"

namespace jb {
namespace {
// Shared by all parents. Only the relative order of siblings matters, so gaps in the numbers do no
// harm.
unsigned gNextArrival = 0;
// Gives the default pictureName and displayedText a string that outlives the call, since they
// return references.
const std::string kEmpty;
}  // namespace

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
  // Children outlive a dying parent only if someone else holds them; make sure they do not point
  // back at freed memory.
  for (auto& child : children_) child->parent_ = nullptr;
}

// --- hierarchy -------------------------------------------------------------------------------------

void Node::addChild(NodePtr child) {
  // Read the preset z before the pointer is moved away: argument evaluation order is unspecified.
  const int z = child ? child->localZ_ : 0;
  insertChild(std::move(child), z);
}

void Node::addChild(NodePtr child, int localZOrder) { insertChild(std::move(child), localZOrder); }

void Node::addChild(NodePtr child, int localZOrder, int tag) {
  if (child) child->tag_ = tag;
  insertChild(std::move(child), localZOrder);
}

void Node::addChild(NodePtr child, int localZOrder, const std::string& name) {
  if (child) child->name_ = name;
  insertChild(std::move(child), localZOrder);
}

void Node::insertChild(NodePtr child, int z) {
  // Null, or a node added to itself, is silently ignored.
  if (!child || child.get() == this) return;
  // A node sits in one children_ list at a time, so it leaves its old parent first, with onExit if
  // it was running. The by-value pointer keeps it alive in between. Adding it again to the same
  // parent moves it behind siblings of equal z.
  if (child->parent_) child->removeFromParent();
  child->parent_ = this;
  child->localZ_ = z;
  child->orderOfArrival_ = ++gNextArrival;
  children_.push_back(child);
  childrenNeedSort_ = true;
  // A running parent has already had its own onEnter, so a child added late gets both hooks here.
  if (running_) {
    child->enterTree();
    child->onEnterTransitionDidFinish();
  }
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void Node::removeChild(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const NodePtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  NodePtr keep = *it;  // alive until we are done with it
  children_.erase(it);
  // parent_ is still set during the exit, so onExit can reach the parent, though the parent no
  // longer lists the child.
  if (keep->running_) keep->exitTree();
  keep->parent_ = nullptr;
}

void Node::removeChildByTag(int tag) {
  // Removes the first match among the direct children; further children with the same tag stay.
  if (auto child = getChildByTag(tag)) removeChild(child.get());
}

void Node::removeChildByName(std::string_view name) {
  if (auto child = getChildByName(name)) removeChild(child.get());
}

void Node::removeAllChildren() {
  // The list is taken out first, so an onExit that adds or removes children here cannot disturb
  // the loop. A child added that way stays.
  auto children = std::move(children_);
  children_.clear();
  for (auto& child : children) {
    if (child->running_) child->exitTree();
    child->parent_ = nullptr;
  }
}

NodePtr Node::getChildByTag(int tag) const {
  for (const auto& c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

NodePtr Node::getChildByName(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

NodePtr Node::findDescendantByName(std::string_view name) const {
  // A child's whole subtree is searched before its next sibling, so a deep match under the first
  // child wins over a direct child further on. The node itself is not tested.
  for (const auto& c : children_) {
    if (c->name_ == name) return c;
    if (auto found = c->findDescendantByName(name)) return found;
  }
  return nullptr;
}

NodePtr Node::findDescendantByTag(int tag) const {
  for (const auto& c : children_) {
    if (c->tag_ == tag) return c;
    if (auto found = c->findDescendantByTag(tag)) return found;
  }
  return nullptr;
}

void Node::sortChildren() {
  if (!childrenNeedSort_) return;
  // Children given as (z, arrival) (1, 4), (0, 7), (0, 5) end up as (0, 5), (0, 7), (1, 4).
  std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
    if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenNeedSort_ = false;
}

// --- properties ------------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
  position_ = position;
  transformDirty_ = true;
}

void Node::setAnchorPoint(Vec2 anchor) {
  anchor_ = anchor;
  transformDirty_ = true;
}

void Node::setContentSize(Size size) {
  contentSize_ = size;
  transformDirty_ = true;
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  transformDirty_ = true;
}

void Node::setScaleX(float sx) { setScale(sx, scaleY_); }
void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformDirty_ = true;
}

void Node::setLocalZOrder(int z) {
  if (localZ_ == z) return;
  localZ_ = z;
  // Without a parent there is nothing to mark; insertChild sets the flag when the node is added.
  // The arrival number stays, so the node keeps its age among siblings of the new z.
  if (parent_) parent_->childrenNeedSort_ = true;
}

// --- transforms ------------------------------------------------------------------------------------

Affine Node::getNodeToParentTransform() const {
  // The cached matrix holds until a setter marks it dirty, so code that changes position, anchor,
  // size, scale or rotation must set transformDirty_.
  if (!transformDirty_) return transform_;
  // position * rotate * scale * translate(-anchorInPoints); rotation is clockwise in degrees.
  const float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
  // The negated angle makes positive degrees turn clockwise with y pointing up: at 90, cs is 0 and
  // sn is -1, so the node's x axis points down.
  const float cs = std::cos(radians), sn = std::sin(radians);
  const float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
  Affine t;
  t.a = cs * scaleX_;
  t.b = sn * scaleX_;
  t.c = -sn * scaleY_;
  t.d = cs * scaleY_;
  // Chosen so that the anchor lands exactly on position_. For size 100 x 40, anchor (0.5, 0.5),
  // scale 2 and position (200, 100), the anchor is at (50, 20) and the translation is (100, 60).
  t.tx = position_.x - (t.a * ax + t.c * ay);
  t.ty = position_.y - (t.b * ax + t.d * ay);
  transform_ = t;
  transformDirty_ = false;
  return t;
}

Affine Node::getNodeToWorldTransform() const {
  Affine t = getNodeToParentTransform();
  // Each ancestor goes on the left, so a point passes through this node's matrix first and the
  // root's last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
  Affine t = getNodeToParentTransform();
  // Rotation or negative scale can put any corner at an extreme, so all four are compared. A 100 x
  // 40 node turned by 90 degrees gives bounds 40 wide and 100 high.
  Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                     t.apply({contentSize_.width, contentSize_.height}), t.apply({0, contentSize_.height})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

float Node::getDisplayedOpacity() const {
  float o = 1.0f;
  // Factors multiply: a node at 128 under a parent at 128 shows at about 0.25.
  for (const Node* n = this; n; n = n->parent_) o *= n->opacity_ / 255.0f;
  return o;
}

// --- life in the scene -----------------------------------------------------------------------------

void Node::enterTree() {
  onEnter();
}

void Node::exitTree() { onExit(); }

void Node::onEnter() {
  // Set before the children are walked, so a child added meanwhile is entered by insertChild; the
  // running_ test below then keeps it from entering twice. An override that skips this base
  // version leaves its children out of the scene.
  running_ = true;
  // Children may be added by a child's onEnter; walk a copy.
  auto children = children_;
  for (auto& child : children)
    if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  auto children = children_;
  for (auto& child : children)
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
  // Children exit before this node stops counting as running. The copy keeps them alive and the
  // loop valid if a hook changes children_.
  auto children = children_;
  for (auto& child : children)
    if (child->running_) child->onExit();
  running_ = false;
  // Scheduled callbacks belong to the node's life in the scene; actions wait (paused) and resume
  // if the node comes back.
  Director::shared().getScheduler().unscheduleAll(this);
}

void Node::update(float) {}

void Node::scheduleUpdate() { Director::shared().getScheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Director::shared().getScheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  Director::shared().getScheduler().schedule(this, std::move(callback), interval, false, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  // The delay travels as the timer's interval, and true marks it as firing once.
  Director::shared().getScheduler().schedule(this, std::move(callback), delay, true, key);
}

void Node::unschedule(const std::string& key) { Director::shared().getScheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
  return Director::shared().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() { Director::shared().getScheduler().unscheduleAll(this); }

LayoutIntent& Node::layoutIntent() {
  // Asking creates the record, so use findLayoutIntent to look without declaring anything.
  if (!layout_) layout_ = std::make_unique<LayoutIntent>();
  return *layout_;
}

// --- actions ---------------------------------------------------------------------------------------

Action* Node::runAction(std::shared_ptr<Action> action) {
  // Taken before the move empties the shared pointer. The returned pointer does not own the
  // action, so it must not be used after the action is gone.
  Action* raw = action.get();
  Director::shared().getActionManager().addAction(std::move(action), this);
  return raw;
}

void Node::stopAllActions() { Director::shared().getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::shared().getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::shared().getActionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return Director::shared().getActionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
  return Director::shared().getActionManager().numberOfRunningActionsInTarget(this);
}

// --- touches ---------------------------------------------------------------------------------------

void Node::addTouchListener(std::shared_ptr<TouchListener> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void Node::removeTouchListeners() { listeners_.clear(); }

// --- drawing ---------------------------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const Affine& parentToWorld, float parentOpacity) {
  // A hidden node hides its whole subtree, whatever the children's own flags say.
  if (!visible_) return;
  const Affine world = parentToWorld * getNodeToParentTransform();
  const float opacity = parentOpacity * (opacity_ / 255.0f);
  // The split below relies on ascending z, so sorting must come first.
  sortChildren();
  size_t i = 0;
  // Children with negative z go behind this node's own drawing, the rest in front: z values -1, 0,
  // 2 give -1, the node itself, 0, 2.
  for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(queue, world, opacity);
  draw(queue, world, opacity);
  for (; i < children_.size(); ++i) children_[i]->visit(queue, world, opacity);
}

// Draws nothing by default, so a plain node serves as a container.
void Node::draw(RenderQueue&, const Affine&, float) {}

const std::string& Node::pictureName() const { return kEmpty; }
const std::string& Node::displayedText() const { return kEmpty; }

}  // namespace jb
