#pragma once
// The kill soak: the monkey played in a child process on one save folder, killed with SIGKILL at
// random moments, again and again; after each kill the save must open and pass its integrity
// check, hold the invariants on its own, and be exactly the last committed state or the one whose
// commit was under way (the journal, Journal.h).
#include <filesystem>
#include <string>

namespace jarbloom::monkey {

struct KillOptions {
  long seed = 1;
  int kills = 20;
  std::string saveDir;  // empty: a fresh temporary folder
  std::string contentDir;
  int maxDelayMs = 1500;  // a kill lands this long after the launch at most
};

// What a relaunch would find in `saveDir` after a kill, judged against the journal: empty when the
// save opens, passes its integrity check, holds the invariants on its own and is the last
// committed state or the one announced after it; otherwise what is wrong. `hash` receives the
// saved state's hash when the save opens, `commits` the commits journalled, `landed` whether the
// save holds the announced commit (the kill fell after the commit, before it was written down).
std::string judgeSaveAfterKill(const std::filesystem::path& saveDir, const std::filesystem::path& journal,
                               std::string* hash = nullptr, int* commits = nullptr, bool* landed = nullptr);

// 0 every kill survived; 4 a save lost or half-kept an action, or broke; 3 the soak could not run.
int kills(const KillOptions& options, const std::string& self);

}  // namespace jarbloom::monkey
