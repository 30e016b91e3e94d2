#pragma once
// The engine's own demo: labels, a digit counter, radial and bar progress, particles, frame
// animations, a nine-patch panel and a button. `jarbloom --demo` shows it.
#include "engine/platform/Application.h"

namespace jb {

class DemoApp : public Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace jb
