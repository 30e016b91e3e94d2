#pragma once
// The engine's own demo: a few sprites, actions and a touchable card. `jarbloom --demo` shows it.
#include "engine/platform/Application.h"

namespace jb {

class DemoApp : public Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace jb
