/*
 * Keeps the shared View and raises non-positive sizes to 1, because the scales and coordinate
 * conversions divide by them.
 */
#include "engine/platform/View.h"

namespace jb {

View& View::shared() {
  static View instance;
  return instance;
}

void View::setFrameSize(int widthPx, int heightPx) {
  frameWidth_ = widthPx > 0 ? widthPx : 1;
  frameHeight_ = heightPx > 0 ? heightPx : 1;
}

void View::setDesignResolution(float width, float height) {
  design_ = {width > 0 ? width : 1, height > 0 ? height : 1};
}

}  // namespace jb
