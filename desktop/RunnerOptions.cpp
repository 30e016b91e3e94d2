#include "desktop/RunnerOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace jb {

bool parseRunnerOptions(int argc, char** argv, RunnerOptions& out, int& exitCode) {
  CLI::App app{"jarbloom: raise girls from cans"};
  std::string size;
  double clock = 0;
  long seed = 0;
  app.add_flag("--headless", out.headless, "run without a window, in fixed 1/60 s steps");
  app.add_option("--size", size, "frame size WxH in pixels (default 640x1136)");
  app.add_option("--save-dir", out.saveDir, "directory of the saved game");
  app.add_option("--content", out.contentDir, "content folder");
  app.add_option("--seconds", out.seconds, "headless: run this many seconds of game time, then exit");
  auto* clockOption = app.add_option("--clock", clock, "wall clock at start, seconds since the epoch");
  auto* seedOption = app.add_option("--seed", seed, "random seed");
  app.add_option("--script", out.script, "headless: input script");
  app.add_option("--screenshot", out.screenshot, "headless: write a PNG of the last frame");
  app.add_flag("--render-all", out.renderAll, "headless: draw every frame");
  app.add_flag("--software", out.softwareRenderer, "draw with SDL's software renderer");
  app.add_flag("--demo", out.demo, "show the engine's demo scene");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = app.exit(e);
    if (exitCode != 0) exitCode = 2;
    return false;
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0) {
      std::fprintf(stderr, "jarbloom: --size wants WxH, e.g. 640x1136 (got \"%s\")\n", size.c_str());
      exitCode = 2;
      return false;
    }
    out.width = w;
    out.height = h;
  }
  if (*clockOption) out.clock = clock;
  if (*seedOption) out.seed = seed;
  if (!out.headless && (!out.script.empty() || out.seconds >= 0 || !out.screenshot.empty())) {
    std::fprintf(stderr, "jarbloom: --script, --seconds and --screenshot need --headless\n");
    exitCode = 2;
    return false;
  }
  exitCode = 0;
  return true;
}

}  // namespace jb
