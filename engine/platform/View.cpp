#include "engine/platform/View.h"

#include <algorithm>
#include <cmath>

namespace jb {

View& View::shared() {
  static View instance;
  return instance;
}

void View::setFrameSize(int widthPx, int heightPx) {
  frameWidth_ = widthPx > 0 ? widthPx : 1;
  frameHeight_ = heightPx > 0 ? heightPx : 1;
  placeViewport();
}

void View::setDesignResolution(float width, float height) {
  design_ = {width > 0 ? width : 1, height > 0 ? height : 1};
  placeViewport();
}

void View::setKeepAspect(bool keep) {
  keepAspect_ = keep;
  placeViewport();
}

void View::placeViewport() {
  const float fw = float(frameWidth_), fh = float(frameHeight_);
  if (!keepAspect_) {
    viewport_ = {0, 0, fw, fh};
    return;
  }
  // Whole pixels, so that the bars' edges are sharp and a frame of nearly the right shape (a
  // window one pixel off) has no bar at all.
  const float s = std::min(fw / design_.width, fh / design_.height);
  const float w = std::clamp(std::round(design_.width * s), 1.0f, fw);
  const float h = std::clamp(std::round(design_.height * s), 1.0f, fh);
  viewport_ = {std::floor((fw - w) / 2), std::floor((fh - h) / 2), w, h};
}

}  // namespace jb
