#include "desktop/RunnerOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "desktop/RunnerValues.h"
#include "engine/system/Quoted.h"

namespace jb {

bool parseRunnerOptions(int argc, char** argv, RunnerOptions& out, int& exitCode) {
  CLI::App app{"jarbloom: raise girls from cans"};
  // Values are taken as text and read by the runner's own rules (RunnerValues.h), the same ones
  // its scripts are read by, rather than by CLI11's conversions, which wrap or take inf and nan.
  std::string size, seconds, clock, seed, pictureBudget;
  app.add_flag("--headless", out.headless, "run without a window, in fixed 1/60 s steps");
  auto* sizeOption = app.add_option("--size", size, "frame size WxH in pixels (default 640x1136)");
  auto* saveDirOption = app.add_option("--save-dir", out.saveDir, "directory of the saved game");
  auto* contentOption = app.add_option("--content", out.contentDir, "content folder");
  auto* secondsOption = app.add_option("--seconds", seconds, "headless: run this many seconds of game time, then exit");
  auto* clockOption = app.add_option("--clock", clock, "wall clock at start, seconds since the epoch");
  auto* seedOption = app.add_option("--seed", seed, "random seed");
  auto* scriptOption = app.add_option("--script", out.script, "headless: input script");
  auto* screenshotOption = app.add_option("--screenshot", out.screenshot, "headless: write a PNG of the last frame");
  auto* recordOption =
      app.add_option("--record", out.record, "desktop: write every input and clock move as a script to replay headless");
  app.add_flag("--render-all", out.renderAll, "headless: draw every frame");
  app.add_flag("--software", out.softwareRenderer, "draw with SDL's software renderer");
  app.add_flag("--demo", out.demo, "show the engine's demo scene");
  auto* budgetOption = app.add_option("--picture-budget", pictureBudget,
                                      "MiB of memory the pictures may hold (default 32); the least recently drawn give way");
  auto* layoutOption = app.add_flag("--check-layout", out.checkLayout,
                                    "headless script: after every line, report text on text and pieces off screen or out of their dialog");
  auto* languageCheckOption = app.add_flag(
      "--check-language", out.checkLanguage,
      "headless script: after every line, report a shown text that is not in the language in use");
  app.add_option("--lang", out.language, "the game's language, remembered for later launches")
      ->check(CLI::IsMember({"zh", "en"}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and its like print what was asked for; an error is said in our own words, with an
    // argument of any length cut as every value in the runner's messages is.
    if (e.get_exit_code() == 0) {
      exitCode = app.exit(e);
      return false;
    }
    std::fprintf(stderr, "jarbloom: %s\nRun with --help for more information.\n", shorten(e.what()).c_str());
    exitCode = 2;
    return false;
  }

  std::string problem;
  const char* flag = "";
  auto check = [&](const char* name, std::string why) {
    if (problem.empty() && !why.empty()) {
      flag = name;
      problem = std::move(why);
    }
  };
  if (*sizeOption) check("--size", values::readSize(size, out.width, out.height));
  if (*secondsOption) check("--seconds", values::readDuration(seconds, out.seconds));
  if (*clockOption) {
    double epoch = 0;
    check("--clock", values::readClock(clock, epoch));
    out.clock = epoch;
  }
  if (*seedOption) {
    long value = 0;
    check("--seed", values::readSeed(seed, value));
    out.seed = value;
  }
  if (*budgetOption) {
    long mib = 0;
    check("--picture-budget", values::readPictureBudget(pictureBudget, mib));
    out.pictureBudgetMiB = mib;
  }
  // Given empty, a path would quietly mean the default (or nothing) instead of what was asked.
  if (*saveDirOption) check("--save-dir", values::checkUsableDirectory(out.saveDir, true));
  if (*contentOption) check("--content", values::checkExistingDirectory(out.contentDir));
  if (*scriptOption) check("--script", values::checkReadableFile(out.script));
  // Written at the end of a run, over whatever is there: never over the save the run plays on.
  if (*screenshotOption) check("--screenshot", values::checkOutputFile(out.screenshot, out.saveDir));
  if (*recordOption) check("--record", values::checkOutputFile(out.record, out.saveDir));
  // The clock moves with game time: a start that the run would carry past what the game can store
  // is refused before anything runs, not found out at the end.
  if (problem.empty() && out.clock && out.seconds > 0) {
    std::string why = values::checkClockMove(*out.clock, out.seconds);
    if (!why.empty()) check("--seconds", "with --clock " + clock + " " + why);
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "jarbloom: %s %s\n", flag, problem.c_str());
    exitCode = 2;
    return false;
  }
  for (auto [option, name] : {std::pair{layoutOption, "--check-layout"}, std::pair{languageCheckOption, "--check-language"}}) {
    if (*option && !*scriptOption) {
      std::fprintf(stderr, "jarbloom: %s reads the screens a --script reaches\n", name);
      exitCode = 2;
      return false;
    }
  }
  if (!out.headless && (*scriptOption || *secondsOption || *screenshotOption)) {
    std::fprintf(stderr, "jarbloom: --script, --seconds and --screenshot need --headless\n");
    exitCode = 2;
    return false;
  }
  if (out.headless && *recordOption) {
    std::fprintf(stderr, "jarbloom: --record records a desktop session; a headless run already is its --script\n");
    exitCode = 2;
    return false;
  }
  exitCode = 0;
  return true;
}

}  // namespace jb
