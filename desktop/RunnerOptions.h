#pragma once
// Command-line options shared by the desktop game and the headless runner.
#include <optional>
#include <string>
#include <utility>

namespace jb {

struct RunnerOptions {
  bool headless = false;
  int width = 640;   // frame size in pixels
  int height = 1136;
  std::string saveDir;     // where the store lives; empty: the platform default
  std::string contentDir;  // content folder; empty: found beside the executable or in the build tree
  double seconds = -1;     // headless: game seconds to run (negative: until the script ends)
  std::optional<double> clock;
  std::optional<long> seed;
  std::string script;
  std::string screenshot;
  std::string record;  // desktop: write the session as a headless script
  bool renderAll = false;
  bool demo = false;  // the engine's own demo scene instead of the game
  bool softwareRenderer = false;
  // MiB the pictures may hold (PictureBudget); unset: its default.
  std::optional<long> pictureBudgetMiB;
  bool checkLayout = false;  // headless script: read every screen for text on text and dialogs off screen
  bool checkLanguage = false;  // headless script: read every screen for text not in the language in use
  std::string language;  // --lang: "zh" or "en"; empty: as remembered, else from the system
  // Whether the window may go full screen (F11, the settings panel): a browser page's canvas is
  // the page's to size, so the web build says no.
  bool fullscreenOffered = true;

  // The game run by a program rather than a player (benchmarks, the monkey, the simulator): no
  // window, SDL's software renderer, the given save folder, content, wall clock and seed.
  static RunnerOptions offscreen(std::string saveDir, std::string contentDir, double clock, long seed) {
    RunnerOptions ro;
    ro.headless = true;
    ro.softwareRenderer = true;
    ro.saveDir = std::move(saveDir);
    ro.contentDir = std::move(contentDir);
    ro.clock = clock;
    ro.seed = seed;
    return ro;
  }
};

// Parses argv and checks every value by the rules of RunnerValues.h, and the paths as far as can
// be told before the start; on bad usage prints the problem (naming the flag) and returns false
// with the exit code 2 in `exitCode` (0 with exit requested for --help).
bool parseRunnerOptions(int argc, char** argv, RunnerOptions& out, int& exitCode);

}  // namespace jb
