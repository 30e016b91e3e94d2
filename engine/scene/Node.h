#pragma once
// The scene graph's building block. A node has a transform (position, anchor, scale, rotation),
// a content size, opacity and colour that multiply down the tree, a visibility flag, a local
// z-order (children of equal z keep the order they were added in), a tag and a name.
//
// Ownership: a parent owns its children (shared_ptr); everything else holds weak references or
// plain pointers that the engine clears when the node goes away. Create nodes with create().
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/LayoutIntent.h"

namespace jb {

class Action;
class RenderQueue;
class TouchListener;
class Node;
using NodePtr = std::shared_ptr<Node>;

class Node : public std::enable_shared_from_this<Node> {
 public:
  static constexpr int kInvalidTag = -1;

  static std::shared_ptr<Node> create();
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- hierarchy -----------------------------------------------------------------------------
  void addChild(NodePtr child);
  void addChild(NodePtr child, int localZOrder);
  void addChild(NodePtr child, int localZOrder, int tag);
  void addChild(NodePtr child, int localZOrder, const std::string& name);
  void removeFromParent();
  void removeChild(Node* child);
  void removeChildByTag(int tag);
  void removeChildByName(std::string_view name);
  void removeAllChildren();
  Node* getParent() const { return parent_; }
  const std::vector<NodePtr>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  NodePtr getChildByTag(int tag) const;
  NodePtr getChildByName(std::string_view name) const;
  // Depth-first search of the whole subtree.
  NodePtr findDescendantByName(std::string_view name) const;
  NodePtr findDescendantByTag(int tag) const;
  // The children in drawing order (z, then insertion order).
  void sortChildren();

  // --- properties ----------------------------------------------------------------------------
  void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition({x, position_.y}); }
  void setPositionY(float y) { setPosition({position_.x, y}); }
  void setAnchorPoint(Vec2 anchor);
  Vec2 getAnchorPoint() const { return anchor_; }
  virtual void setContentSize(Size size);
  Size getContentSize() const { return contentSize_; }
  void setScale(float scale);
  void setScale(float sx, float sy);
  void setScaleX(float sx);
  void setScaleY(float sy);
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees, clockwise.
  void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  void setOpacity(uint8_t opacity) { opacity_ = opacity; }
  uint8_t getOpacity() const { return opacity_; }
  void setColor(Color3B colour) { colour_ = colour; }
  Color3B getColor() const { return colour_; }
  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZ_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& getName() const { return name_; }

  // --- transforms ----------------------------------------------------------------------------
  // Node space -> parent space (anchor, scale, rotation, position).
  Affine getNodeToParentTransform() const;
  Affine getNodeToWorldTransform() const;
  Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // The content rectangle transformed into the parent's space (axis-aligned bounds).
  Rect getBoundingBox() const;
  // True when the node and all its ancestors are visible.
  bool isVisibleInTree() const;
  // Opacity multiplied along the ancestors, 0..1.
  float getDisplayedOpacity() const;

  // --- life in the scene ---------------------------------------------------------------------
  // Called when the node (or an ancestor) joins / leaves the running scene.
  virtual void onEnter();
  virtual void onExit();
  virtual void onEnterTransitionDidFinish();
  bool isRunning() const { return running_; }

  // Per-frame update: scheduleUpdate() makes the scheduler call update(dt) every frame.
  virtual void update(float dt);
  void scheduleUpdate();
  void unscheduleUpdate();
  // A callback every `interval` seconds (0: every frame), identified by key.
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  // A callback once after `delay` seconds.
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();

  // --- actions -------------------------------------------------------------------------------
  Action* runAction(std::shared_ptr<Action> action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- touches -------------------------------------------------------------------------------
  // Listeners attached to a node receive touches while the node is in the running scene; the
  // topmost node in drawing order is asked first.
  void addTouchListener(std::shared_ptr<TouchListener> listener);
  void removeTouchListeners();
  const std::vector<std::shared_ptr<TouchListener>>& touchListeners() const { return listeners_; }

  // --- drawing -------------------------------------------------------------------------------
  // Walks the subtree in drawing order and asks each visible node to draw itself.
  virtual void visit(RenderQueue& queue, const Affine& parentToWorld, float parentOpacity);
  // Appends this node's own geometry; `world` maps node space to design space.
  virtual void draw(RenderQueue& queue, const Affine& world, float opacity);
  // The picture file this node draws, if any (scripts and tests find nodes by it).
  virtual const std::string& pictureName() const;
  // The text this node shows, if any.
  virtual const std::string& displayedText() const;

  // --- layout intent (see LayoutIntent.h) ----------------------------------------------------
  LayoutIntent& layoutIntent();
  // Null when nothing was declared.
  const LayoutIntent* findLayoutIntent() const { return layout_.get(); }

 private:
  void insertChild(NodePtr child, int z);
  void enterTree();
  void exitTree();

  Node* parent_ = nullptr;
  std::vector<NodePtr> children_;
  bool childrenNeedSort_ = false;
  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  uint8_t opacity_ = 255;
  Color3B colour_;
  bool visible_ = true;
  bool running_ = false;
  int localZ_ = 0;
  unsigned orderOfArrival_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;
  mutable Affine transform_;
  mutable bool transformDirty_ = true;
  std::vector<std::shared_ptr<TouchListener>> listeners_;
  std::unique_ptr<LayoutIntent> layout_;
};

// The create() -> init() idiom of every screen: a new T, initialised by its bool init(), or null
// when init() refuses. init() runs once the node is owned, so it may hand out (weak) references to
// itself, which a constructor cannot.
//   std::shared_ptr<RoomLayer> RoomLayer::create() { return jb::createNode<RoomLayer>(); }
template <class T, class... Args>
std::shared_ptr<T> createNode(Args&&... args) {
  auto node = std::make_shared<T>(std::forward<Args>(args)...);
  if (!node->init()) return nullptr;
  return node;
}

}  // namespace jb
