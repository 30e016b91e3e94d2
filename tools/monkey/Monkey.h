#pragma once
// The monkey: plays the real game headless with random but legal input, from a seed, and checks
// the invariants (Invariants.h) after every frame.
#include <cstdint>
#include <string>

namespace jarbloom::monkey {

// 2026-01-15 09:00:00 UTC, the tests' ordinary weekday morning.
inline constexpr double kDefaultClock = 1768467600;

struct PlayOptions {
  long seed = 1;
  int64_t frames = 10000;
  std::string saveDir;    // empty: a fresh temporary folder (an empty save)
  std::string journal;    // the commit journal (Journal.h), or none
  std::string scriptOut;  // where a failure writes the input so far; empty: monkey-SEED.script
  std::string contentDir;
  double clock = kDefaultClock;
  bool quiet = false;  // the game's own warnings are not printed
};

// Exit codes: 0 every frame played and checked; 2 an output that would write over the save played
// on; 3 the game would not start; 4 an invariant broke (the seed, the frame and the script are
// printed).
inline constexpr int kPlayed = 0;
inline constexpr int kBadUsage = 2;
inline constexpr int kNoStart = 3;
inline constexpr int kBroken = 4;

int play(const PlayOptions& options);

// A new empty save folder under the system's temporary folder, or empty (said on stderr) when
// none can be made.
std::string newSaveFolder(const std::string& prefix);

}  // namespace jarbloom::monkey
