#include "tools/monkey/Kills.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFolderFiles.h"
#include "tools/monkey/Invariants.h"
#include "tools/monkey/Journal.h"
#include "tools/monkey/Monkey.h"

namespace jarbloom::monkey {
namespace fs = std::filesystem;
namespace {

// The save as a relaunch finds it: opened for writing (a WAL left by the kill is rolled in) but
// never moved aside, so damage is reported instead of repaired; the open runs SQLite's full
// integrity check. Returns the state's hash, or why the save is not sound.
struct SavedLook {
  std::string hash;
  std::string problem;
};

SavedLook lookAtSave(const fs::path& dir) {
  SavedLook look;
  try {
    jb::KeyValueStore store(dir, jb::StoreAccess::Edit);
    look.hash = hashText(stateHash(store));
    if (auto p = checkSavedState(store)) look.problem = *p;
  } catch (const std::exception& e) {
    look.problem = std::string("the save does not open: ") + e.what();
  }
  return look;
}

}  // namespace

std::string judgeSaveAfterKill(const fs::path& saveDir, const fs::path& journal, std::string* hash, int* commits,
                               bool* landed) {
  const SavedLook look = lookAtSave(saveDir);
  if (hash) *hash = look.hash;
  if (!look.problem.empty()) return look.problem;
  const JournalVerdict verdict = readJournal(journal);
  if (commits) *commits = verdict.commits;
  if (!verdict.problem.empty()) return verdict.problem;
  const bool isCommitted = verdict.committed && look.hash == *verdict.committed;
  const bool isAnnounced = verdict.announced && look.hash == *verdict.announced;
  if (landed) *landed = isAnnounced && !isCommitted;
  if (!isCommitted && !isAnnounced)
    return "the save hashes to " + look.hash + ", neither the last committed state " +
           verdict.committed.value_or("(none)") + " nor the one announced after it " +
           verdict.announced.value_or("(none)");
  return {};
}

int kills(const KillOptions& options, const std::string& self) {
  std::mt19937_64 rng(uint64_t(options.seed) * 0xD1B54A32D192ED03ull + 7);
  fs::path dir = options.saveDir;
  bool owned = false;
  std::error_code ec;
  if (dir.empty()) {
    dir = newSaveFolder("jarbloom-kills");
    if (dir.empty()) return kNoStart;
    owned = true;
  }
  fs::create_directories(dir, ec);
  // "DIR/" names DIR: the journal and the failure's script go beside the folder, never into it.
  dir = jb::save_folder::resolved(dir);
  const fs::path journal = dir.string() + ".journal";
  fs::remove(journal, ec);
  // The state the soak starts from counts as committed: a folder that already holds a save is
  // checked against it from the first kill on.
  {
    std::error_code exists;
    if (fs::exists(jb::KeyValueStore::fileIn(dir), exists)) {
      SavedLook start = lookAtSave(dir);
      if (!start.problem.empty()) {
        std::fprintf(stderr, "jarbloom-monkey: the starting save is not sound: %s\n", start.problem.c_str());
        return kNoStart;
      }
      JournalWriter(journal).append("committed " + start.hash);
    } else {
      JournalWriter(journal).append("committed " + hashText(stateHash(std::vector<jb::StoreEntry>{})));
    }
  }

  int survived = 0, commitsBefore = 1, playerCommits = 0, insideCommit = 0, landedWhole = 0;
  double clock = kDefaultClock;
  for (int k = 0; k < options.kills; ++k) {
    const long childSeed = long(rng() % 2000000000ull) + 1;
    // Each relaunch comes later in the day, as a player's does.
    clock += std::uniform_int_distribution<int>(1, 6 * 3600)(rng);
    const pid_t pid = fork();
    if (pid < 0) {
      std::perror("jarbloom-monkey: fork");
      return kNoStart;
    }
    if (pid == 0) {
      // A soak stopped some other way must not leave its player running on.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() == 1) _exit(127);
      std::vector<std::string> args = {self,          "play",
                                       "--seed",      std::to_string(childSeed),
                                       "--frames",    "1000000000",
                                       "--save-dir",  dir.string(),
                                       "--journal",   journal.string(),
                                       "--clock",     std::to_string(long(clock)),
                                       "--script-out", dir.string() + ".failure.script",
                                       "--quiet"};
      if (!options.contentDir.empty()) {
        args.push_back("--content");
        args.push_back(options.contentDir);
      }
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(self.c_str(), argv.data());
      _exit(127);
    }
    // Mostly in the middle of play, sometimes during the launch itself.
    const int delay = std::uniform_int_distribution<int>(0, 9)(rng) == 0
                          ? std::uniform_int_distribution<int>(0, 60)(rng)
                          : std::uniform_int_distribution<int>(60, options.maxDelayMs)(rng);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      // The child stopped by itself: it found a fault (its seed and script are on stderr).
      std::fprintf(stderr, "jarbloom-monkey: kill %d: the player (seed %ld) ended by itself with exit %d\n", k,
                   childSeed, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      return kBroken;
    }
    std::string hash;
    int commits = 0;
    bool landed = false;
    if (std::string why = judgeSaveAfterKill(dir, journal, &hash, &commits, &landed); !why.empty()) {
      std::fprintf(stderr, "jarbloom-monkey: kill %d (player seed %ld, after %d ms): %s\n", k, childSeed, delay,
                   why.c_str());
      std::fprintf(stderr, "jarbloom-monkey: the save and its journal are kept in %s\n", dir.c_str());
      return kBroken;
    }
    // Kills that fell while a commit was under way (announced, not yet written down as done).
    const bool underWay = readJournal(journal).announced.has_value();
    // The next launch starts from what is on disk: a commit the kill cut short either landed
    // whole (and counts) or not at all.
    {
      JournalWriter writer(journal);
      writer.append("about " + hash);
      writer.append("committed " + hash);
    }
    ++survived;
    insideCommit += underWay ? 1 : 0;
    landedWhole += landed ? 1 : 0;
    std::printf("kill %d: player seed %ld, %d ms, %d commits before it, save sound%s\n", k, childSeed, delay,
                commits - commitsBefore, landed ? " (the commit under way had landed whole)"
                                                : underWay ? " (the commit under way had not landed)" : "");
    playerCommits += commits - commitsBefore;
    commitsBefore = commits + 1;
    std::fflush(stdout);
  }
  std::printf("jarbloom-monkey: seed %ld: %d kills survived, %d commits journalled, %d kills inside a commit (%d of "
              "them after it had landed)\n",
              options.seed, survived, playerCommits, insideCommit, landedWhole);
  if (owned) {
    fs::remove_all(dir, ec);
    fs::remove(journal, ec);
  }
  return 0;
}

}  // namespace jarbloom::monkey
