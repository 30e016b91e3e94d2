#pragma once
// What the platform calls in the program: once at launch, and on every trip to and from the
// background. The desktop runner and the Android host drive one of these.
namespace jb {

struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
 public:
  virtual ~Application() = default;
  virtual SurfaceAttributes surfaceAttributes() const { return {}; }
  // Returns false when the program cannot start (the runner then exits).
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace jb
