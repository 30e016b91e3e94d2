#pragma once
// The balance simulator: plays the real game headless under a player policy for a number of
// days, the wall clock moved on between sessions, and writes what a designer needs to see the
// curve: a CSV row per session, plots over days and a one-page summary.
#include <string>
#include <vector>

namespace jarbloom::sim {

// 2026-01-15 09:00:00 UTC, the first morning (the monkey's and the tests' ordinary clock).
inline constexpr double kStartClock = 1768467600;

struct SimOptions {
  int days = 30;
  std::string policy = "careful";  // careful, casual, absent
  long seed = 1;
  std::string contentDir;
  // A second content folder to play the same policy and seed on: each tuning gets its own folder
  // of outputs inside outDir, and outDir gets the plots of both and a summary of the differences.
  std::string vsContentDir;
  std::string outDir;
  std::string onboardingScript;  // the new player's first game (examples/new-player.script)
  bool progress = false;         // a progress bar on stderr
};

// The policies the simulator knows, in the order the help lists them.
const std::vector<std::string>& policyNames();

// Exit codes: 0 done; 2 bad options (said on stderr); 3 the game would not start or the
// onboarding script failed; 5 an output file could not be written.
int simulate(const SimOptions& options);

}  // namespace jarbloom::sim
