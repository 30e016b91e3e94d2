#pragma once
// What the platform calls in the program: once at launch, and on every trip to and from the
// background. The desktop runner and the Android host drive one of these.
#include <string>
#include <vector>

namespace jb {

struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
 public:
  virtual ~Application() = default;
  virtual SurfaceAttributes surfaceAttributes() const { return {}; }
  // Before the launch: the language the player chose ("" for none yet) and the system's locales,
  // most preferred first. Returns the language the program uses, for the platform to remember.
  virtual std::string chooseLanguage(const std::string& chosen, const std::vector<std::string>& systemLocales) {
    (void)systemLocales;
    return chosen;
  }
  // For scripts and checks that read the screen. The texts a script names are written in the
  // program's own language: what `text` reads as in the language in use, `text` itself first.
  virtual std::vector<std::string> textsInLanguage(const std::string& text) const { return {text}; }
  // True when a text on the screen is not in the language in use.
  virtual bool isForeignText(const std::string& text) const {
    (void)text;
    return false;
  }
  // Returns false when the program cannot start (the runner then exits).
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace jb
