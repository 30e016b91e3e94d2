/*
 * Turns a finger's place on the bar into a number and keeps value_ as the one source for both the
 * fill's width and the knob's place. A touch passes grabs first, then valueAt makes a value of its
 * position, and setValue stores and draws it before the changed report runs. Lifting and
 * cancelling both send the last stored value to the released report.
 */
#include "game/widgets/VolumeSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Sprite.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/LayoutIntent.h"

namespace jarbloom {

std::shared_ptr<VolumeSlider> VolumeSlider::create(float value, Report changed, Report released) {
  auto slider = jb::createNode<VolumeSlider>();
  if (!slider) return nullptr;
  slider->changed_ = std::move(changed);
  slider->released_ = std::move(released);
  // setValue calls neither report, so the starting value is drawn without being announced.
  slider->setValue(value);
  return slider;
}

bool VolumeSlider::init() {
  bar_ = jb::Sprite::create("slider_bar.png");
  fill_ = jb::Sprite::create("slider_fill.png");
  knob_ = jb::Sprite::create("slider_knob.png");
  const jb::Size bar = bar_->getContentSize();
  const jb::Size knob = knob_->getContentSize();
  setContentSize({bar.width, std::max(bar.height, knob.height)});
  setAnchorPoint({0, 0.5f});
  const float middle = getContentSize().height / 2;
  for (const auto& piece : {bar_, fill_}) {
    piece->setAnchorPoint({0, 0.5f});
    piece->setPosition(0, middle);
    addChild(piece);
  }
  knob_->setPosition(0, middle);
  addChild(knob_, 1);
  // The knob is what the player reads the value from: checked as a piece, lying on its own bar.
  jb::layout::markPiece(*knob_);

  auto listener = jb::TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](jb::Touch& touch) {
    if (!isVisibleInTree() || !grabs(touch.getLocation())) return false;
    setValue(valueAt(touch.getLocation()));
    if (changed_) changed_(value_);
    return true;
  };
  listener->onTouchMoved = [this](jb::Touch& touch) {
    const float v = valueAt(touch.getLocation());
    // valueAt rounds to hundredths, so small moves repeat the same number and are not reported: on
    // a bar 200 wide, x 50 and x 50.8 both give 0.25.
    if (v == value_) return;
    setValue(v);
    if (changed_) changed_(value_);
  };
  auto lifted = [this](jb::Touch&) {
    if (released_) released_(value_);
  };
  listener->onTouchEnded = lifted;
  listener->onTouchCancelled = lifted;
  addTouchListener(listener);
  return true;
}

float VolumeSlider::length() const { return bar_ ? bar_->getContentSize().width : 0; }

void VolumeSlider::setValue(float value) {
  // NaN is caught first because std::clamp would hand it back unchanged.
  value_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (fill_) fill_->setScaleX(value_);
  // The knob's middle stays over the bar: at 0 and 1 it hangs half over the ends.
  if (knob_) knob_->setPositionX(length() * value_);
}

float VolumeSlider::valueAt(jb::Vec2 world) const {
  const float w = length();
  // Without a width there is nothing to divide by, so the value held stays.
  if (w <= 0) return value_;
  // Hundredths: the file and the mixer need no finer steps than a finger makes.
  return std::round(std::clamp(convertToNodeSpace(world).x / w, 0.0f, 1.0f) * 100.0f) / 100.0f;
}

bool VolumeSlider::grabs(jb::Vec2 world) const {
  const jb::Vec2 p = convertToNodeSpace(world);
  // The knob hangs over the ends, so a knob 40 wide adds 20 units at each side and 10 above and
  // below.
  const float reach = knob_ ? knob_->getContentSize().width / 2 : 0;
  const jb::Size s = getContentSize();
  return p.x >= -reach && p.x <= s.width + reach && p.y >= -reach / 2 && p.y <= s.height + reach / 2;
}

}  // namespace jarbloom
