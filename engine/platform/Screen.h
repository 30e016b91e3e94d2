#pragma once
// Pictures of what the screen shows. The runner that owns the renderer installs the capturer.
#include <functional>
#include <string>

namespace jb {

class Screen {
 public:
  // Renders the running scene now and writes it to `path` (".jpg"/".jpeg" as JPEG, else PNG) at
  // the frame's size in whole pixels. Returns false when no renderer is available or writing fails.
  static bool capture(const std::string& path);
  static void setCapturer(std::function<bool(const std::string&)> capturer);
};

}  // namespace jb
