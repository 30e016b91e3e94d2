#pragma once
// The mapping between the frame (window or offscreen picture, in pixels) and the design area the
// game lays itself out in. By default the design area is stretched to the whole frame in both
// directions, as on a phone; a desktop window, which the player can give any shape, keeps the
// design area's shape instead: scaled to fit, centred, with bars in the spare space.
#include "engine/math/Geometry.h"

namespace jb {

class View {
 public:
  static View& shared();

  void setFrameSize(int widthPx, int heightPx);
  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }
  void setDesignResolution(float width, float height);
  // Whether the design area keeps its shape (bars in the spare space) or fills the whole frame.
  void setKeepAspect(bool keep);
  bool keepsAspect() const { return keepAspect_; }
  // Where the design area is drawn, in frame pixels (origin top-left, whole pixels): the whole
  // frame unless the shape is kept in a frame of another shape.
  Rect viewport() const { return viewport_; }
  bool hasBars() const { return viewport_.size.width < frameWidth_ || viewport_.size.height < frameHeight_; }
  Size designSize() const { return design_; }
  // The visible area in design units (the whole design area: nothing is cropped).
  Size visibleSize() const { return design_; }
  Vec2 visibleOrigin() const { return {0, 0}; }

  // Pictures are authored at this many pixels per design unit.
  void setContentScaleFactor(float factor) { contentScale_ = factor; }
  float contentScaleFactor() const { return contentScale_; }

  // Frame pixels per design unit, per axis.
  float scaleX() const { return viewport_.size.width / design_.width; }
  float scaleY() const { return viewport_.size.height / design_.height; }
  // Frame pixels have their origin top-left, y down; design space is bottom-left, y up.
  Vec2 designToFrame(Vec2 p) const { return {viewport_.minX() + p.x * scaleX(), viewport_.maxY() - p.y * scaleY()}; }
  Vec2 frameToDesign(Vec2 px) const { return {(px.x - viewport_.minX()) / scaleX(), (viewport_.maxY() - px.y) / scaleY()}; }

  // Seconds per frame the desktop window's loop aims for when the display does not pace it
  // (headless runs take fixed 1/60 s steps whatever this says).
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double animationInterval() const { return interval_; }

 private:
  void placeViewport();

  int frameWidth_ = 640, frameHeight_ = 1136;
  Size design_{320, 568};
  bool keepAspect_ = false;
  Rect viewport_{0, 0, 640, 1136};
  float contentScale_ = 2.0f;
  double interval_ = 1.0 / 60.0;
};

}  // namespace jb
