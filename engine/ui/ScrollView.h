#pragma once
// A window onto a larger node (the container) that the player pans with one finger and zooms with
// the wheel or a pinch. The container's position is the content offset: (0, 0) shows the
// container's bottom-left corner at the view's bottom-left corner, and the offset runs from
// minContainerOffset() (the container's top-right corner at the view's top-right corner) to
// maxContainerOffset() = (0, 0). The container's scale is the zoom.
//
// The view's own content size is the view size (hit tests and bounds use it); getContentSize()
// called on a ScrollView reports the container's size instead, as lists and scroll bars expect.
//
// Touches: the view claims a touch that starts inside the view rectangle while it and its
// ancestors are visible. It does not swallow by default, so a listener further down (the room's
// own touch handler, say) still sees the same touch. Children above claim first; a Button that
// claimed a touch hands it to the nearest scroll view once the finger drags along the view's
// scrolling axis, so lists can be dragged from anywhere.
#include <memory>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace jb {

class ScrollView;
class TouchListener;
class Button;

// Told about every change of offset or zoom. Held as a plain pointer: the owner of the view (its
// screen) is usually the delegate and outlives it.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView*) {}
  virtual void scrollViewDidZoom(ScrollView*) {}
};

class ScrollView : public Node {
 public:
  enum class Direction { Horizontal, Vertical, Both };

  // Seconds of an animated offset or zoom change, and of the spring back after an over-scroll.
  static constexpr float kAnimationSeconds = 0.15f;
  // How far (design units, in the view's space) a finger travels before a touch becomes a drag.
  static constexpr float kDragThreshold = 7.0f;

  // Without a container the view holds an empty node of the view's size.
  static std::shared_ptr<ScrollView> create(Size viewSize, NodePtr container = nullptr);
  explicit ScrollView(Size viewSize);

  // --- geometry ------------------------------------------------------------------------------
  virtual void setViewSize(Size size);
  Size getViewSize() const { return viewSize_; }
  // The container becomes a child of the view, anchored at its bottom-left corner; the old one is
  // removed.
  void setContainer(NodePtr container);
  Node* getContainer() const { return container_.get(); }
  // Sets the container's size.
  void setContentSize(Size size) override;
  // The container's size (unscaled).
  Size getContentSize() const;

  // --- offset --------------------------------------------------------------------------------
  // Moves the container; without bouncing the offset is clamped into the content bounds.
  void setContentOffset(Vec2 offset, bool animated = false);
  void setContentOffsetInDuration(Vec2 offset, float seconds);
  Vec2 getContentOffset() const;
  // viewSize - contentSize * zoom, each coordinate clamped to <= 0.
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const { return {0, 0}; }
  virtual void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }
  // Off: the offset never leaves the content bounds. On: a drag may pull past the edge and the
  // view springs back when it is let go.
  void setBounceable(bool bounceable);
  bool isBounceable() const { return bounceable_; }
  // Stops a running fling, spring-back or animated change where it is.
  void stopAnimatedScroll();

  // --- zoom ----------------------------------------------------------------------------------
  // Both default to 1 (no zooming). Wheel and pinch are ignored while they are equal.
  void setMinScale(float scale);
  void setMaxScale(float scale);
  float getMinScale() const { return minScale_; }
  float getMaxScale() const { return maxScale_; }
  // Zooms about the centre of the view, clamped to [min, max].
  void setZoomScale(float scale, bool animated = false);
  void setZoomScaleInDuration(float scale, float seconds);
  // Zooms keeping the content under `worldPoint` (design coordinates) in place.
  void setZoomScaleAt(float scale, Vec2 worldPoint);
  float getZoomScale() const;

  // --- touches -------------------------------------------------------------------------------
  // Off: the view takes no new touches and lets go of the one it is following.
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setSwallowTouches(bool swallow);
  // A finger is on the view.
  bool isDragging() const { return dragging_; }
  // ... and has moved past the drag threshold.
  bool isTouchMoved() const { return touchMoved_; }

  // --- the rest ------------------------------------------------------------------------------
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
  ScrollViewDelegate* getDelegate() const { return delegate_; }
  // On by default: children are cut to the view rectangle.
  void setClippingToBounds(bool clipping) { clipping_ = clipping; }
  bool isClippingToBounds() const { return clipping_; }
  // The view rectangle in design (world) coordinates.
  Rect getViewRect() const;
  // True when the point (design coordinates) is inside the view rectangle.
  bool viewContains(Vec2 worldPoint) const;
  // True when `node` (a descendant of the container) overlaps the view rectangle.
  bool isNodeVisible(const Node& node) const;
  // What is left on screen of `worldBounds` (the design-space bounds of `node`) once every
  // clipping scroll view above `node` has cut it; zero-sized when nothing is left. A cell half
  // out of a list shows only its inner part: whatever aims a touch at the node aims at this.
  static Rect shownPart(const Node& node, Rect worldBounds);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void visit(RenderQueue& queue, const Affine& parentToWorld, float parentOpacity) override;

 protected:
  // Called after every offset change, before the delegate hears of it (table views lay out cells).
  virtual void onScrolled() {}
  // Touch handling; subclasses extend them and call these.
  virtual bool handleTouchBegan(Touch& touch);
  virtual void handleTouchMoved(Touch& touch);
  virtual void handleTouchEnded(Touch& touch);
  virtual void handleTouchCancelled(Touch& touch);
  // Offset clamped into the content bounds.
  Vec2 clampOffset(Vec2 offset) const;
  // Sets the offset and tells everybody, with no animation bookkeeping.
  void applyOffset(Vec2 offset);

 private:
  friend class Button;
  // A button that claimed a touch gives it to the view once it turns into a drag.
  bool canAdoptDrag(Vec2 delta) const;
  void adoptTouch(Touch& touch);
  void startRelocate();
  void startFling();
  Vec2 localPoint(Vec2 worldPoint) const;
  Vec2 restrict(Vec2 v) const;

  struct Sample {
    double time;
    Vec2 point;
  };
  struct Tween {
    bool active = false;
    float elapsed = 0, duration = 0;
    float from = 0, to = 0;
    Vec2 fromOffset, toOffset;
  };

  Size viewSize_;
  NodePtr container_;
  std::shared_ptr<TouchListener> listener_;
  ScrollViewDelegate* delegate_ = nullptr;
  Direction direction_ = Direction::Both;
  bool bounceable_ = true;
  bool clipping_ = true;
  bool touchEnabled_ = true;
  bool dragging_ = false;
  bool touchMoved_ = false;
  float minScale_ = 1, maxScale_ = 1;
  Vec2 touchStart_;  // view space
  Vec2 touchPoint_;  // view space, last applied
  std::vector<Sample> samples_;
  Vec2 velocity_;  // fling, view units per second
  bool flinging_ = false;
  Tween offsetTween_;
  Tween zoomTween_;
};

}  // namespace jb
