/*
 * Pans, flings, springs back and zooms a container node inside a view rectangle. The touch
 * handlers turn finger positions into offset changes and keep a short history of samples; on
 * release that history becomes a velocity, which update() then spends frame by frame, after any
 * running zoom and offset tweens. Every change of position made here ends in applyOffset, which
 * clamps when bouncing is off, moves the container, then informs onScrolled and the delegate. A
 * new touch stops running motion where it is, even past an edge, so each way of ending a touch has
 * to start the spring back itself.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/RenderQueue.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"

namespace jb {
namespace {

// A fling loses about 5 % of its speed per 60 Hz frame, and stops below one unit per frame.
constexpr float kFriction = 3.0f;
constexpr float kMinFlingSpeed = 60.0f;
// Past the edge (bouncing views) a fling dies quickly before the spring takes it back.
constexpr float kOverscrollFriction = 25.0f;
// The finger's speed at release is measured over this much game time.
constexpr double kVelocityWindow = 0.1;
// Lower bound for the divisor in startFling: a press and release within one frame would otherwise
// give a span of zero. Ten units covered in no time count as 10 / (1/60) = 600 units per second.
constexpr double kMinSampleSpan = 1.0 / 60.0;

double now() { return Director::shared().getTotalTime(); }

// Quick at first, flat at the end: t = 0.5 is already 0.75 of the way. The curve turns back down
// beyond t = 1, so callers cap t first.
float easeOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// Axis-aligned box around the transformed rectangle. All four corners are needed because under
// rotation or mirroring any of them can be the extreme one; a 100 x 50 node turned by 90 degrees
// gives a 50 x 100 box.
Rect boundsOf(const Affine& t, Size s) {
  const Vec2 c[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}), t.apply({0, s.height})};
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (const Vec2& p : c) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, NodePtr container) {
  auto view = std::make_shared<ScrollView>(viewSize);
  if (container) view->setContainer(std::move(container));
  return view;
}

ScrollView::ScrollView(Size viewSize) {
  setAnchorPoint({0, 0});
  // Runs before there is a container, so the clamping inside is skipped. Being called from a
  // constructor, it reaches this class's version even when a subclass overrides it.
  setViewSize(viewSize);
  listener_ = TouchListener::create();
  listener_->onTouchBegan = [this](Touch& t) { return handleTouchBegan(t); };
  listener_->onTouchMoved = [this](Touch& t) { handleTouchMoved(t); };
  listener_->onTouchEnded = [this](Touch& t) { handleTouchEnded(t); };
  listener_->onTouchCancelled = [this](Touch& t) { handleTouchCancelled(t); };
  listener_->onZoom = [this](Vec2 location, float factor) {
    if (!touchEnabled_ || !container_ || !isRunning() || !isVisibleInTree()) return false;
    if (!(maxScale_ > minScale_) || !viewContains(location)) return false;
    // A zoom animation still running would overwrite the new scale on the next update.
    zoomTween_.active = false;
    setZoomScaleAt(getZoomScale() * factor, location);
    // Zooming out shrinks the range of valid offsets and can leave the content past an edge. With
    // a finger down the spring back waits for the release.
    if (bounceable_ && !dragging_) startRelocate();
    return true;
  };
  addTouchListener(listener_);
  // Never without a container, however the view was made.
  setContainer(nullptr);
}

// --- geometry --------------------------------------------------------------------------------------

void ScrollView::setViewSize(Size size) {
  viewSize_ = size;
  // Called on Node explicitly: this class's own setContentSize resizes the container, not the
  // view.
  Node::setContentSize(size);
  if (!bounceable_ && container_) {
    Vec2 clamped = clampOffset(getContentOffset());
    if (!(clamped == getContentOffset())) applyOffset(clamped);
  }
}

void ScrollView::setContainer(NodePtr container) {
  // The old container may have been moved to another parent meanwhile, so it is removed only if it
  // is still a child here.
  if (container_ && container_->getParent() == this) removeChild(container_.get());
  if (!container) {
    container = Node::create();
    container->setContentSize(viewSize_);
  }
  container_ = std::move(container);
  // The offset arithmetic takes the container's position to be its bottom-left corner, which holds
  // only with this anchor. The position the container arrives with becomes the current offset.
  container_->setAnchorPoint({0, 0});
  addChild(container_);
}

void ScrollView::setContentSize(Size size) {
  if (!container_) return;
  container_->setContentSize(size);
  if (!bounceable_) {
    Vec2 clamped = clampOffset(getContentOffset());
    if (!(clamped == getContentOffset())) applyOffset(clamped);
  }
}

Size ScrollView::getContentSize() const { return container_ ? container_->getContentSize() : Size(); }

Rect ScrollView::getViewRect() const { return boundsOf(getNodeToWorldTransform(), viewSize_); }

Vec2 ScrollView::localPoint(Vec2 worldPoint) const { return convertToNodeSpace(worldPoint); }

bool ScrollView::viewContains(Vec2 worldPoint) const {
  return Rect({0, 0}, viewSize_).containsPoint(localPoint(worldPoint));
}

bool ScrollView::isNodeVisible(const Node& node) const {
  return boundsOf(node.getNodeToWorldTransform(), node.getContentSize()).intersectsRect(getViewRect());
}

// Starts at the parent, so a scroll view passed as `node` is not cut by its own rectangle. Each
// clipping ancestor narrows the result further: x from 0 to 100 inside a view from 80 to 200
// leaves 80 to 100. The first empty overlap ends the walk.
Rect ScrollView::shownPart(const Node& node, Rect r) {
  for (const Node* n = node.getParent(); n; n = n->getParent()) {
    const auto* view = dynamic_cast<const ScrollView*>(n);
    if (!view || !view->isClippingToBounds()) continue;
    const Rect v = view->getViewRect();
    const float x0 = std::max(r.minX(), v.minX()), x1 = std::min(r.maxX(), v.maxX());
    const float y0 = std::max(r.minY(), v.minY()), y1 = std::min(r.maxY(), v.maxY());
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    r = Rect(x0, y0, x1 - x0, y1 - y0);
  }
  return r;
}

// --- offset ----------------------------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

Vec2 ScrollView::minContainerOffset() const {
  if (!container_) return {0, 0};
  const Size s = container_->getContentSize();
  const float w = s.width * container_->getScaleX(), h = s.height * container_->getScaleY();
  // A view 300 wide over a container 400 wide at zoom 1.5 gives 300 - 600 = -300. Content smaller
  // than the view would give a positive value; the cap at 0 pins it to the bottom-left corner and
  // keeps the lower limit at or below the upper one, as std::clamp requires.
  return {std::min(0.0f, viewSize_.width - w), std::min(0.0f, viewSize_.height - h)};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
  const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
  return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::applyOffset(Vec2 offset) {
  if (!container_) return;
  if (!bounceable_) offset = clampOffset(offset);
  // The position is set before anyone is told, so onScrolled and the delegate both read the new
  // offset. They are called even when the offset is the same as before.
  container_->setPosition(offset);
  onScrolled();
  if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kAnimationSeconds);
    return;
  }
  // A fling or tween left running would pull the content away from the requested offset on the
  // next update.
  flinging_ = false;
  offsetTween_.active = false;
  applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
  if (!container_) return;
  flinging_ = false;
  if (seconds <= 0) {
    offsetTween_.active = false;
    applyOffset(offset);
    return;
  }
  offsetTween_ = {};
  offsetTween_.active = true;
  offsetTween_.duration = seconds;
  offsetTween_.fromOffset = getContentOffset();
  // Clamping the target up front lets the easing end exactly at the edge; clamping only step by
  // step would hit the edge early and stand still for the remaining time. A bouncing view accepts
  // a target outside the bounds.
  offsetTween_.toOffset = bounceable_ ? offset : clampOffset(offset);
}

void ScrollView::setBounceable(bool bounceable) {
  bounceable_ = bounceable;
  if (!bounceable_ && container_) {
    Vec2 clamped = clampOffset(getContentOffset());
    if (!(clamped == getContentOffset())) applyOffset(clamped);
  }
}

void ScrollView::stopAnimatedScroll() {
  flinging_ = false;
  velocity_ = {};
  offsetTween_.active = false;
  zoomTween_.active = false;
}

void ScrollView::startRelocate() {
  const Vec2 offset = getContentOffset();
  const Vec2 target = clampOffset(offset);
  // Inside the bounds nothing is started, and an offset tween already running is left alone.
  if (target == offset) return;
  offsetTween_ = {};
  offsetTween_.active = true;
  offsetTween_.duration = kAnimationSeconds;
  offsetTween_.fromOffset = offset;
  offsetTween_.toOffset = target;
}

// --- zoom ------------------------------------------------------------------------------------------

void ScrollView::setMinScale(float scale) {
  minScale_ = scale;
  // Keeps min <= max by dragging the other limit along. The current zoom is not changed until the
  // next zoom call.
  maxScale_ = std::max(maxScale_, minScale_);
}

void ScrollView::setMaxScale(float scale) {
  maxScale_ = scale;
  minScale_ = std::min(minScale_, maxScale_);
}

float ScrollView::getZoomScale() const { return container_ ? container_->getScaleX() : 1.0f; }

void ScrollView::setZoomScale(float scale, bool animated) {
  if (animated) {
    setZoomScaleInDuration(scale, kAnimationSeconds);
    return;
  }
  zoomTween_.active = false;
  setZoomScaleAt(scale, convertToWorldSpace({viewSize_.width / 2, viewSize_.height / 2}));
}

void ScrollView::setZoomScaleInDuration(float scale, float seconds) {
  if (!container_) return;
  scale = std::max(minScale_, std::min(maxScale_, scale));
  if (seconds <= 0) {
    zoomTween_.active = false;
    setZoomScale(scale);
    return;
  }
  zoomTween_ = {};
  zoomTween_.active = true;
  zoomTween_.duration = seconds;
  zoomTween_.from = getZoomScale();
  zoomTween_.to = scale;
}

void ScrollView::setZoomScaleAt(float scale, Vec2 worldPoint) {
  if (!container_) return;
  scale = std::max(minScale_, std::min(maxScale_, scale));
  // Both axes are compared because a container can arrive with uneven scales. An unchanged scale
  // sends no notifications.
  if (scale == container_->getScaleX() && scale == container_->getScaleY()) return;
  // The container point under the focus before the change must be under it afterwards.
  const Vec2 focus = container_->convertToNodeSpace(worldPoint);
  // Scaling happens about the container's bottom-left corner, so the focus drifts and the offset
  // has to make up for it. From offset (0, 0), going from 1 to 2 about view point (100, 50) moves
  // that content to (200, 100); the shift is (-100, -50) and becomes the new offset. Without
  // bouncing, applyOffset may clamp it, and then the focus does slide.
  container_->setScale(scale);
  const Vec2 moved = container_->convertToWorldSpace(focus);
  // Measured in the view's space, where the container's position lives, so a scaled or rotated
  // view still gets the right shift.
  const Vec2 shift = localPoint(worldPoint) - localPoint(moved);
  applyOffset(getContentOffset() + shift);
  // Told last, so a delegate that reads the offset sees where the zoom left the content.
  if (delegate_) delegate_->scrollViewDidZoom(this);
}

// --- touches ---------------------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  listener_->setEnabled(enabled);
  if (!enabled) {
    // Whatever the finger was doing is over; an over-pulled view still goes back into place.
    const bool wasDragging = dragging_;
    dragging_ = false;
    touchMoved_ = false;
    flinging_ = false;
    velocity_ = {};
    if (wasDragging && bounceable_) startRelocate();
  }
}

void ScrollView::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }

Vec2 ScrollView::restrict(Vec2 v) const {
  switch (direction_) {
    case Direction::Horizontal: return {v.x, 0};
    case Direction::Vertical: return {0, v.y};
    case Direction::Both: break;
  }
  return v;
}

bool ScrollView::handleTouchBegan(Touch& touch) {
  if (!touchEnabled_ || !container_ || !isRunning() || !isVisibleInTree()) return false;
  if (!viewContains(touch.getLocation())) return false;
  // Comes after the checks, so a touch that is not claimed leaves a running fling alone.
  stopAnimatedScroll();
  dragging_ = true;
  touchMoved_ = false;
  touchStart_ = touchPoint_ = localPoint(touch.getLocation());
  samples_.clear();
  samples_.push_back({now(), touchPoint_});
  return true;
}

void ScrollView::handleTouchMoved(Touch& touch) {
  if (!dragging_ || !touchEnabled_) return;
  const Vec2 p = localPoint(touch.getLocation());
  if (!touchMoved_) {
    // Measured from the start of the touch and along the scrolling axis only: in a vertical view a
    // finger 30 units sideways and 3 up has a length of 3 and starts no drag. touchPoint_ stays at
    // the start until then.
    if (restrict(p - touchStart_).length() < kDragThreshold) return;
    touchMoved_ = true;
  }
  // The content follows the finger exactly, including the distance it took to start the drag.
  const Vec2 move = restrict(p - touchPoint_);
  touchPoint_ = p;
  const double t = now();
  // The trimming below leaves one sample at least a window old as the baseline for the speed. With
  // samples at 0.00, 0.05, 0.12 and 0.16 and the time now 0.16, the limit is 0.06, so 0.00 is
  // dropped and 0.05 stays.
  samples_.push_back({t, p});
  // Keep only what the release speed needs.
  while (samples_.size() > 2 && samples_[1].time <= t - kVelocityWindow) samples_.erase(samples_.begin());
  applyOffset(getContentOffset() + move);
}

void ScrollView::handleTouchEnded(Touch& touch) {
  if (!dragging_) return;
  // The last stretch counts too: a finger may lift far from where its last move was reported.
  if (touchEnabled_) handleTouchMoved(touch);
  // A touch that never became a drag may still have stopped a spring back halfway, so it has to
  // start it again.
  if (touchEnabled_ && touchMoved_)
    startFling();
  else if (bounceable_)
    startRelocate();
  // Cleared only now, because handleTouchMoved above does nothing without dragging_.
  dragging_ = false;
  touchMoved_ = false;
}

void ScrollView::handleTouchCancelled(Touch&) {
  if (!dragging_) return;
  dragging_ = false;
  touchMoved_ = false;
  if (bounceable_) startRelocate();
}

void ScrollView::startFling() {
  // Speed over the last moments of the drag: from the newest sample at least a window old (or the
  // first one) to the release. A finger that rested before letting go leaves no speed.
  const double t = now();
  // There is at least one sample here: both ways of starting a drag store one before setting out.
  const Sample* from = &samples_.front();
  for (const Sample& s : samples_)
    if (s.time <= t - kVelocityWindow) from = &s;
  const double span = std::max(t - from->time, kMinSampleSpan);
  // Thirty units in 0.1 seconds give 300 units per second. Only the scrolling axis counts, so a
  // slanted swipe cannot push a list sideways.
  velocity_ = restrict(touchPoint_ - from->point) / float(span);
  flinging_ = velocity_.length() >= kMinFlingSpeed;
  if (!flinging_) {
    velocity_ = {};
    if (bounceable_) startRelocate();
  }
}

bool ScrollView::canAdoptDrag(Vec2 delta) const {
  return touchEnabled_ && container_ && isRunning() && isVisibleInTree() && !dragging_ &&
         restrict(delta).length() >= kDragThreshold;
}

void ScrollView::adoptTouch(Touch& touch) {
  stopAnimatedScroll();
  dragging_ = true;
  touchMoved_ = true;
  // Taken from where the finger first went down, so the handleTouchMoved call below applies the
  // whole travel so far at once: after 9 units of dragging the content moves 9. touchMoved_ is
  // already set, which skips the threshold.
  touchStart_ = touchPoint_ = localPoint(touch.getStartLocation());
  samples_.clear();
  samples_.push_back({now(), touchPoint_});
  handleTouchMoved(touch);
}

// --- frame step and drawing ------------------------------------------------------------------------

void ScrollView::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ScrollView::onExit() {
  dragging_ = false;
  touchMoved_ = false;
  Node::onExit();
}

void ScrollView::update(float dt) {
  if (!container_ || dt <= 0) return;
  if (zoomTween_.active) {
    zoomTween_.elapsed += dt;
    const float t = std::min(1.0f, zoomTween_.elapsed / zoomTween_.duration);
    // Cleared before the calls below, which reach the delegate: a new zoom animation started from
    // there must not be switched off afterwards. Durations are above zero for every tween that
    // gets started, so the division holds.
    if (t >= 1.0f) zoomTween_.active = false;
    setZoomScaleAt(zoomTween_.from + (zoomTween_.to - zoomTween_.from) * easeOut(t),
                   convertToWorldSpace({viewSize_.width / 2, viewSize_.height / 2}));
    if (!zoomTween_.active && bounceable_ && !dragging_) startRelocate();
  }
  if (offsetTween_.active) {
    offsetTween_.elapsed += dt;
    const float t = std::min(1.0f, offsetTween_.elapsed / offsetTween_.duration);
    // Cleared before applyOffset for the same reason as with the zoom: a callback may start the
    // next scroll.
    if (t >= 1.0f) offsetTween_.active = false;
    const Vec2 a = offsetTween_.fromOffset, b = offsetTween_.toOffset;
    applyOffset(a + (b - a) * easeOut(t));
  }
  if (flinging_) {
    const Vec2 offset = getContentOffset();
    Vec2 next = offset + velocity_ * dt;
    if (!bounceable_) {
      const Vec2 clamped = clampOffset(next);
      // Running into an edge stops the fling along that axis.
      if (clamped.x != next.x) velocity_.x = 0;
      if (clamped.y != next.y) velocity_.y = 0;
      next = clamped;
    }
    const bool outside = !(clampOffset(next) == next);
    // The exponential makes the slowdown independent of the frame rate: two steps of 1/60 brake as
    // much as one of 1/30. One 60 Hz frame keeps about 95 % of the speed inside the bounds and
    // about 66 % outside.
    velocity_ = velocity_ * std::exp(-(outside ? kOverscrollFriction : kFriction) * dt);
    if (velocity_.length() < kMinFlingSpeed) {
      flinging_ = false;
      velocity_ = {};
    }
    if (!(next == offset)) applyOffset(next);
    // A fling that died past the edge is brought back from where it stopped; inside the bounds
    // this does nothing.
    if (!flinging_ && bounceable_) startRelocate();
  }
}

void ScrollView::visit(RenderQueue& queue, const Affine& parentToWorld, float parentOpacity) {
  if (!isVisible()) return;
  if (!clipping_) {
    Node::visit(queue, parentToWorld, parentOpacity);
    return;
  }
  // The clip is the bounding box of the view, so a rotated view cuts to an upright rectangle. Push
  // and pop must stay paired around the children.
  queue.pushClip(boundsOf(parentToWorld * getNodeToParentTransform(), viewSize_));
  Node::visit(queue, parentToWorld, parentOpacity);
  queue.popClip();
}

}  // namespace jb
