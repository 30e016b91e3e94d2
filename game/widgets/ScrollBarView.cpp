/*
 * Keeps a thin bar in step with a scroll view by turning the view's content length and offset into
 * the bar's length and place. create() runs init, which measures the list, sizes the bar and adds
 * it to the list's parent; refresh() then measures the content again on each call. The view is
 * held weakly, so the bar does not keep a list alive. The view's own length is read once, at init,
 * so the bar suits a view of fixed size.
 */
#include "game/widgets/ScrollBarView.h"

#include <cmath>
#include <string>

#include "engine/actions/Action.h"
#include "engine/graphics/NinePatchSprite.h"
#include "engine/system/Log.h"
#include "engine/ui/ScrollView.h"

namespace {
const char* const kFadeOutKey = "scrollbar.fadeOut";
const char* const kVerticalPicture = "scrollbar_vertical.png";
const char* const kHorizontalPicture = "scrollbar_horizontal.png";
}  // namespace

std::shared_ptr<ScrollBarView> ScrollBarView::create(const std::shared_ptr<jb::ScrollView>& scrollView,
                                                     BarType type) {
  // init uses shared_from_this(), which works only once a shared_ptr owns the bar, so the object
  // is made first and initialised second.
  auto bar = std::make_shared<ScrollBarView>();
  if (!bar->init(scrollView, type)) return nullptr;
  return bar;
}

ScrollBarView::ScrollBarView() : jb::LayerColor(jb::Color4B{0, 0, 0, 0}) {
  // Opacity multiplies down to the bar, so the layer stays opaque and simply draws nothing.
  setOpacity(255);
  setAnchorPoint({0, 0});
}

void ScrollBarView::draw(jb::RenderQueue&, const jb::Affine&, float) {}

bool ScrollBarView::init(const std::shared_ptr<jb::ScrollView>& scrollView, BarType type) {
  if (!scrollView) {
    jb::logWarning("ScrollBarView: no scroll view to follow");
    return false;
  }
  jb::Node* parent = scrollView->getParent();
  if (!parent) {
    jb::logWarning("ScrollBarView: the scroll view must be added to its screen before its bar");
    return false;
  }
  const int value = static_cast<int>(type);
  if (value < 1 || value > 4) {
    jb::logWarning("ScrollBarView: unknown bar type " + std::to_string(value));
    return false;
  }
  type_ = type;
  view_ = scrollView;

  if (isVertical())
    initVertical(*scrollView);
  else
    initHorizontal(*scrollView);

  const float offset = axisOffset(*scrollView);
  // Both lengths and bar_ were set by the init call for the bar's direction, so that call has to
  // stay ahead of these steps.
  setVisible(contentLength_ > viewLength_);
  addChild(bar_);
  setBarScale();
  setBarPosition(offset);
  parent->addChild(shared_from_this(), kZOrder, kTag);
  scheduleFadeOut();
  return true;
}

void ScrollBarView::initVertical(jb::ScrollView& view) {
  bar_ = jb::NinePatchSprite::create(kVerticalPicture);
  bar_->setOpacity(200);
  bar_->setAnchorPoint({0.5f, 0});
  bar_->setPosition(bar_->getContentSize().width / 2, 0);

  const jb::Size size = view.getViewSize();
  viewLength_ = size.height;
  contentLength_ = resizedContentLength_ = axisContentLength(view);
  const jb::Vec2 p = view.getPosition();
  const float x = type_ == BarType::VerticalIn ? p.x + size.width - 5 : p.x + size.width;
  setPosition(x, p.y);
}

void ScrollBarView::initHorizontal(jb::ScrollView& view) {
  bar_ = jb::NinePatchSprite::create(kHorizontalPicture);
  bar_->setAnchorPoint({0, 0.5f});
  bar_->setPosition(0, 0);

  const jb::Size size = view.getViewSize();
  viewLength_ = size.width;
  contentLength_ = resizedContentLength_ = axisContentLength(view);
  const jb::Vec2 p = view.getPosition();
  const float lift = bar_->getContentSize().height / 2 + 1;
  setPosition(p.x, type_ == BarType::HorizontalIn ? p.y + lift : p.y - lift);
}

float ScrollBarView::axisOffset(const jb::ScrollView& view) const {
  const jb::Vec2 offset = view.getContentOffset();
  return isVertical() ? offset.y : offset.x;
}

float ScrollBarView::axisContentLength(const jb::ScrollView& view) const {
  const jb::Size content = view.getContentSize();
  return isVertical() ? content.height : content.width;
}

void ScrollBarView::setBarScale() {
  resizedContentLength_ = contentLength_;
  // The bar is to the view as the view is to the content: a view of 200 over a content of 800
  // gives 200 * 200 / 800 = 50.
  barLength_ = viewLength_ * viewLength_ / contentLength_;
  // Too short to see, or as long as the view (nothing to scroll): keep what the sprite has.
  // Written so that a NaN or infinite length (empty content) also keeps it.
  if (!(barLength_ >= kMinBarLength && barLength_ < viewLength_)) return;
  if (isVertical())
    bar_->setContentSize({kThickness, barLength_});
  else
    bar_->setContentSize({barLength_, kThickness});
}

void ScrollBarView::setBarPosition(float offset) {
  const float L = viewLength_, C = contentLength_, b = barLength_;
  // Runs from 0 to L - b as the offset goes from 0 to L - C. With L 200, C 800 and b 50, offset 0
  // gives -200 / 800 * 200 + 50 = 0, and offset -600 gives 400 / 800 * 200 + 50 = 150.
  const float d = (-offset - L) / C * L + b;
  // Empty content gives no meaningful place; the bar stays where it is.
  if (!std::isfinite(d)) return;
  if (isVertical()) {
    // A list pulled past its ends gives a place outside the track; the bar then stays where it
    // last was.
    if (d < 0 || d > L - b + 1) return;
    bar_->setPositionY(d);
  } else {
    if (d <= 0 || d > L - b + 1) return;
    bar_->setPositionX(d);
  }
}

void ScrollBarView::refresh() {
  auto view = view_.lock();
  if (!view || !bar_) return;
  if (bar_->getScaleX() == 0 || bar_->getScaleY() == 0) fadeIn();
  // Dropping the pending fade and scheduling a new one restarts the 0.5 s, so the fade falls due
  // only after a pause of that length.
  unscheduleAllCallbacks();
  scheduleFadeOut();

  const float offset = axisOffset(*view);
  contentLength_ = axisContentLength(*view);
  setVisible(contentLength_ > viewLength_);
  // With the view's length fixed, the bar's length depends on the content alone, so plain
  // scrolling moves it without resizing it.
  if (contentLength_ != resizedContentLength_) setBarScale();
  setBarPosition(offset);
}

void ScrollBarView::scheduleFadeOut() {
  scheduleOnce([this](float) { fadeOut(); }, kFadeDelay, kFadeOutKey);
}

void ScrollBarView::fadeIn() { bar_->runAction(jb::ScaleTo::create(0.05f, 1.0f)); }

void ScrollBarView::fadeOut() {
  if (!fadeEnabled_) return;
  if (isVertical())
    bar_->runAction(jb::ScaleTo::create(0.1f, 0.0f, 1.0f));
  else
    bar_->runAction(jb::ScaleTo::create(0.1f, 1.0f, 0.0f));
}
