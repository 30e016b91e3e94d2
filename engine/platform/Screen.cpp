#include "engine/platform/Screen.h"

namespace jb {
namespace {
std::function<bool(const std::string&)>& capturer() {
  static std::function<bool(const std::string&)> instance;
  return instance;
}
}  // namespace

bool Screen::capture(const std::string& path) { return capturer() ? capturer()(path) : false; }

void Screen::setCapturer(std::function<bool(const std::string&)> c) { capturer() = std::move(c); }

}  // namespace jb
