/*
 * Passes capture requests to the one function kept in a function-local static, and returns false
 * while none is installed.
 */
#include "engine/platform/Screen.h"

namespace jb {
namespace {
Screen::Capturer& capturer() {
  static Screen::Capturer instance;
  return instance;
}
}  // namespace

bool Screen::capture(const std::string& path) { return capture(path, 0, 0); }

bool Screen::capture(const std::string& path, int widthPx, int heightPx) {
  // One bad side resets both: 320 x 0 becomes 0 x 0.
  if (widthPx <= 0 || heightPx <= 0) widthPx = heightPx = 0;
  return capturer() ? capturer()(path, widthPx, heightPx) : false;
}

void Screen::setCapturer(Capturer c) { capturer() = std::move(c); }

}  // namespace jb
