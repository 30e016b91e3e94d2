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
  // The same picture resampled to `widthPx` x `heightPx`, whatever size the frame has (a
  // non-positive size keeps the frame's), so a game can ask for a picture of its design size.
  static bool capture(const std::string& path, int widthPx, int heightPx);

  // Draws the running scene and writes it to the path at the given size (0 x 0: the frame's).
  using Capturer = std::function<bool(const std::string& path, int widthPx, int heightPx)>;
  static void setCapturer(Capturer capturer);
};

}  // namespace jb
