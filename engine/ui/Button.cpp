/*
 * Shows a picture for the current state with an optional title, and turns touches into Began,
 * Moved, Ended and Cancelled calls to one callback. tracking_ is set when a touch is accepted and
 * cleared when it ends, is cancelled, passes to a scroll view or the button leaves the scene; the
 * later touch handlers do nothing without it. They go through setHighlighted, which selects the
 * pressed picture and starts the zoom. update moves that zoom step by step, and visit applies it
 * when drawing.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/TextureCache.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"

namespace jb {
namespace {
const std::string kNoText;

TexturePtr load(const std::string& file) {
  return file.empty() ? nullptr : TextureCache::shared().addImage(file);
}
}  // namespace

std::shared_ptr<Button> Button::create(const std::string& normalFile, const std::string& pressedFile,
                                       const std::string& disabledFile) {
  auto button = std::make_shared<Button>();
  button->loadTextures(normalFile, pressedFile, disabledFile);
  return button;
}

Button::Button() {
  setAnchorPoint({0.5f, 0.5f});
  listener_ = TouchListener::create();
  listener_->setSwallowTouches(true);
  // The handlers capture a plain this: shared_from_this cannot be used in a constructor, and a
  // shared pointer stored here would form a cycle through listener_.
  listener_->onTouchBegan = [this](Touch& t) { return onTouchBegan(t); };
  listener_->onTouchMoved = [this](Touch& t) { onTouchMoved(t); };
  listener_->onTouchEnded = [this](Touch& t) { onTouchEnded(t); };
  listener_->onTouchCancelled = [this](Touch& t) { onTouchCancelled(t); };
  addTouchListener(listener_);
}

// --- pictures --------------------------------------------------------------------------------------

void Button::loadTextures(const std::string& normalFile, const std::string& pressedFile,
                          const std::string& disabledFile) {
  loadTextureNormal(normalFile);
  loadTexturePressed(pressedFile);
  loadTextureDisabled(disabledFile);
}

void Button::loadTextureNormal(const std::string& file) {
  normal_ = load(file);
  // The normal picture alone sets the button's size and so its touch area. The title is centred
  // again because the middle may have moved.
  setContentSize(normal_ ? normal_->contentSize() : Size());
  layoutTitle();
}

void Button::loadTexturePressed(const std::string& file) { pressed_ = load(file); }
void Button::loadTextureDisabled(const std::string& file) { disabled_ = load(file); }

// A state without its own picture falls back to the normal one, and a disabled button does not
// show the pressed one.
const TexturePtr& Button::currentTexture() const {
  if (!enabled_ && disabled_) return disabled_;
  if (enabled_ && highlighted_ && pressed_) return pressed_;
  return normal_;
}

const std::string& Button::pictureName() const {
  const TexturePtr& t = currentTexture();
  return t ? t->name() : kNoText;
}

// --- state -----------------------------------------------------------------------------------------

void Button::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Only the highlight goes; tracking_ stays set, so the release still reaches the callback, as
  // Cancelled.
  if (!enabled_ && tracking_) setHighlighted(false);
}

void Button::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  if (!touchEnabled_ && tracking_) setHighlighted(false);
}

void Button::setPressedActionEnabled(bool enabled) {
  pressedAction_ = enabled;
  // Applies the same state again so that the zoom target is worked out with the new flag.
  setHighlighted(highlighted_);
}

void Button::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  const float target = (highlighted_ && pressedAction_) ? 1.0f + zoomScale_ : 1.0f;
  if (pressZoom_ == target) return;
  // A running button eases towards the target in update; otherwise the zoom jumps there at once.
  if (isRunning()) {
    scheduleUpdate();
  } else {
    pressZoom_ = target;
  }
}

void Button::update(float dt) {
  const float target = (highlighted_ && pressedAction_) ? 1.0f + zoomScale_ : 1.0f;
  // The step is a share of zoomScale_, so a full zoom takes kZoomSeconds whether it is large or
  // small. The floor of 0.01 keeps the step above zero if zoomScale_ is 0 while the zoom still has
  // to return to 1.
  const float step = std::max(std::abs(zoomScale_), 0.01f) * dt / kZoomSeconds;
  // Clamping to the target makes the zoom land on it exactly, which the equality test that ends
  // the updates relies on.
  if (pressZoom_ < target)
    pressZoom_ = std::min(target, pressZoom_ + step);
  else
    pressZoom_ = std::max(target, pressZoom_ - step);
  if (pressZoom_ == target) unscheduleUpdate();
}

void Button::onExit() {
  // A press in progress is dropped without a callback, and the zoom is reset directly, so the
  // button is at rest if it enters a scene again.
  tracking_ = false;
  handedTo_.reset();
  highlighted_ = false;
  pressZoom_ = 1.0f;
  Node::onExit();
}

// --- title -----------------------------------------------------------------------------------------

void Button::setTitleText(const std::string& text) {
  // The label is made on first use from the stored font, size and colour, so those setters also
  // work before any text is set.
  if (!title_) {
    title_ = Label::createWithTTF(text, titleFont_, titleFontSize_);
    title_->setAnchorPoint({0.5f, 0.5f});
    title_->setTextColor(titleColour_);
    addChild(title_, 1);
  } else {
    title_->setString(text);
  }
  layoutTitle();
}

const std::string& Button::getTitleText() const { return title_ ? title_->getString() : kNoText; }

void Button::setTitleFontSize(float size) {
  titleFontSize_ = size;
  if (title_) title_->setFontSize(size);
}

void Button::setTitleFontName(const std::string& fontFile) {
  titleFont_ = fontFile;
  if (title_) title_->setFontFile(fontFile);
}

void Button::setTitleColor(Color3B colour) {
  titleColour_ = colour;
  if (title_) title_->setTextColor(colour);
}

void Button::layoutTitle() {
  if (!title_) return;
  const Size s = getContentSize();
  // The title is anchored at its middle, so it stays centred when its text or font size changes.
  title_->setPosition(s.width / 2, s.height / 2);
}

// --- touches ---------------------------------------------------------------------------------------

bool Button::hitTest(Vec2 worldPoint) const {
  const Size s = getContentSize();
  if (!Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(worldPoint))) return false;
  // What a scroll view cuts away cannot be touched.
  for (const Node* n = getParent(); n; n = n->getParent())
    if (auto* view = dynamic_cast<const ScrollView*>(n); view && view->isClippingToBounds() && !view->viewContains(worldPoint))
      return false;
  return true;
}

void Button::fire(TouchEventType type) {
  if (!callback_) return;
  // The callback may replace itself or drop the last reference to this button's owner.
  auto keep = shared_from_this();
  auto callback = callback_;
  callback(this, type);
}

bool Button::onTouchBegan(Touch& touch) {
  if (!enabled_ || !touchEnabled_ || !isRunning() || !isVisibleInTree()) return false;
  if (!hitTest(touch.getLocation())) return false;
  // The state is complete before the callback runs, since the callback may disable the button or
  // remove it from the scene.
  tracking_ = true;
  handedTo_.reset();
  setHighlighted(true);
  fire(TouchEventType::Began);
  return true;
}

ScrollView* Button::scrollViewToAdopt(const Touch& touch) const {
  for (Node* n = getParent(); n; n = n->getParent()) {
    if (auto* view = dynamic_cast<ScrollView*>(n)) {
      // Both points are converted by the view, so the drag is measured in its coordinates. Only
      // the nearest scroll view is asked; if it declines, outer ones are not tried.
      const Vec2 delta = view->localPoint(touch.getLocation()) - view->localPoint(touch.getStartLocation());
      return view->canAdoptDrag(delta) ? view : nullptr;
    }
  }
  return nullptr;
}

void Button::onTouchMoved(Touch& touch) {
  if (!tracking_) return;
  // Switched off while held: the press is over, the release reports Cancelled.
  if (!enabled_ || !touchEnabled_) return;
  if (ScrollView* view = scrollViewToAdopt(touch)) {
    auto viewPtr = std::static_pointer_cast<ScrollView>(view->shared_from_this());
    // The button lets go only if the claim really moves; otherwise this counts as an ordinary
    // move.
    if (Director::shared().getTouchDispatcher().transferClaim(listener_.get(), viewPtr->listener_, viewPtr)) {
      tracking_ = false;
      setHighlighted(false);
      viewPtr->adoptTouch(touch);
      // Reported last, when the view already has the touch and the button is at rest, because the
      // callback may change either of them.
      fire(TouchEventType::Cancelled);
      return;
    }
  }
  // Sliding off removes the highlight and sliding back restores it, as the touch stays tracked
  // meanwhile.
  setHighlighted(hitTest(touch.getLocation()));
  fire(TouchEventType::Moved);
}

void Button::onTouchEnded(Touch& touch) {
  if (!tracking_) return;
  tracking_ = false;
  setHighlighted(false);
  // Ended stands for a completed click: the button is still enabled and visible, and the release
  // is inside it.
  const bool inside = enabled_ && touchEnabled_ && isVisibleInTree() && hitTest(touch.getLocation());
  fire(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Button::onTouchCancelled(Touch&) {
  if (!tracking_) return;
  tracking_ = false;
  setHighlighted(false);
  fire(TouchEventType::Cancelled);
}

// --- drawing ---------------------------------------------------------------------------------------

void Button::visit(RenderQueue& queue, const Affine& parentToWorld, float parentOpacity) {
  if (pressZoom_ == 1.0f || !isVisible()) {
    Node::visit(queue, parentToWorld, parentOpacity);
    return;
  }
  // The press zoom grows the picture and the title about the button's centre without touching
  // the node's own scale (which the game sets and animates) or its hit rectangle.
  const Affine local = getNodeToParentTransform();
  // A zero determinant, as with a scale of 0, has no inverse, so the zoom is left out.
  if (local.a * local.d - local.b * local.c == 0) {
    Node::visit(queue, parentToWorld, parentOpacity);
    return;
  }
  const Size s = getContentSize();
  const float cx = s.width / 2, cy = s.height / 2, z = pressZoom_;
  // The translation keeps the centre fixed: for a width of 100 and z = 1.1 it is 50 - 55 = -5, so
  // x = 50 stays at 50 while the edges go to -5 and 105.
  const Affine zoom{z, 0, 0, z, cx - z * cx, cy - z * cy};
  // Once the node's own transform is applied, local.inverse() cancels it and parentToWorld * local
  // * zoom is left, so the zoom acts in the button's own coordinates.
  Node::visit(queue, parentToWorld * local * zoom * local.inverse(), parentOpacity);
}

void Button::draw(RenderQueue& queue, const Affine& world, float opacity) {
  const TexturePtr& texture = currentTexture();
  if (!texture || opacity <= 0) return;
  // Each picture keeps its own size, centred on the button.
  const Size s = getContentSize(), t = texture->contentSize();
  if (t.width <= 0 || t.height <= 0) return;
  // Negative for a picture larger than the button: 120 wide on 100 starts at -10 and sticks out
  // evenly on both sides.
  const float x0 = (s.width - t.width) / 2, y0 = (s.height - t.height) / 2;
  const Vec2 corners[4] = {world.apply({x0, y0}), world.apply({x0 + t.width, y0}),
                           world.apply({x0 + t.width, y0 + t.height}), world.apply({x0, y0 + t.height})};
  const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Color3B c = getColor();
  queue.addQuad(texture.get(), corners, uv, {c.r, c.g, c.b, uint8_t(opacity * 255.0f + 0.5f)});
}

}  // namespace jb
