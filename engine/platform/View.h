#pragma once
// The mapping between the frame (window or offscreen picture, in pixels) and the design area the
// game lays itself out in. The design area is stretched to the whole frame in both directions
// (no letter-boxing, aspect not kept).
#include "engine/math/Geometry.h"

namespace jb {

class View {
 public:
  static View& shared();

  void setFrameSize(int widthPx, int heightPx);
  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }
  void setDesignResolution(float width, float height);
  Size designSize() const { return design_; }
  // The visible area in design units (the whole design area: nothing is cropped).
  Size visibleSize() const { return design_; }
  Vec2 visibleOrigin() const { return {0, 0}; }

  // Pictures are authored at this many pixels per design unit.
  void setContentScaleFactor(float factor) { contentScale_ = factor; }
  float contentScaleFactor() const { return contentScale_; }

  // Frame pixels per design unit, per axis.
  float scaleX() const { return frameWidth_ / design_.width; }
  float scaleY() const { return frameHeight_ / design_.height; }
  // Frame pixels have their origin top-left, y down; design space is bottom-left, y up.
  Vec2 designToFrame(Vec2 p) const { return {p.x * scaleX(), frameHeight_ - p.y * scaleY()}; }
  Vec2 frameToDesign(Vec2 px) const { return {px.x / scaleX(), (frameHeight_ - px.y) / scaleY()}; }

  // Seconds per frame the desktop window's loop aims for when the display does not pace it
  // (headless runs take fixed 1/60 s steps whatever this says).
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double animationInterval() const { return interval_; }

 private:
  int frameWidth_ = 640, frameHeight_ = 1136;
  Size design_{320, 568};
  float contentScale_ = 2.0f;
  double interval_ = 1.0 / 60.0;
};

}  // namespace jb
