// jarbloom-monkey: the monkey that plays the whole game with random but legal input and checks
// it after every frame, and the soak that kills it in the middle of play.
#include <CLI/CLI.hpp>

#include <climits>
#include <filesystem>

#include "desktop/Runner.h"
#include "desktop/RunnerValues.h"
#include "game/app/Version.h"
#include "tools/monkey/Kills.h"
#include "tools/monkey/Monkey.h"
#include "tools/monkey/Prepare.h"

// Declares three subcommands whose options are parsed straight into the variables below, then runs
// the one that was given and returns its result as the exit code. An option left out keeps the
// value its variable was initialised with.
int main(int argc, char** argv) {
  CLI::App app{"jarbloom-monkey: plays the game at random from a seed, checking it after every frame"};
  app.set_version_flag("--version", std::string("jarbloom-monkey ") + jarbloom::kVersion);
  app.require_subcommand(1);

  jarbloom::monkey::PlayOptions play;
  auto* playCommand = app.add_subcommand("play", "play FRAMES frames from the save in --save-dir (or an empty one)");
  // The seed is also the replay's --seed, which the runner takes in 0..kMaxSeed.
  const auto seedRange = CLI::Range(0L, long(jb::values::kMaxSeed));
  playCommand->add_option("--seed", play.seed, "the seed: the same seed plays the same game")->required()->check(seedRange);
  playCommand->add_option("--frames", play.frames, "frames to play")->check(CLI::Range(int64_t(1), int64_t(LLONG_MAX)));
  playCommand->add_option("--save-dir", play.saveDir, "the save folder (absent or empty: a new player)");
  playCommand->add_option("--journal", play.journal, "append the commit journal here (the kill soak reads it)");
  playCommand->add_option("--script-out", play.scriptOut, "where a failure writes the input so far (monkey-SEED.script)");
  // The upper bound stays 300,000,000 seconds, about nine and a half years, below the top of a
  // signed 32-bit time, which leaves the game's clock room to run on.
  playCommand->add_option("--clock", play.clock, "the wall clock at the start, seconds since 1970")
      ->check(CLI::Range(0.0, double(INT32_MAX) - 3e8));
  playCommand->add_option("--content", play.contentDir, "the content folder");
  playCommand->add_flag("--quiet", play.quiet, "do not print the game's warnings");

  jarbloom::monkey::KillOptions kill;
  auto* killCommand = app.add_subcommand("kills", "play in a child process and kill it with SIGKILL, KILLS times");
  killCommand->add_option("--seed", kill.seed, "the seed of the soak")->required()->check(seedRange);
  killCommand->add_option("--kills", kill.kills, "how many kills")->check(CLI::Range(1, INT_MAX));
  killCommand->add_option("--save-dir", kill.saveDir, "the save folder all the runs share (default: a new one)");
  killCommand->add_option("--max-delay-ms", kill.maxDelayMs, "a kill lands at most this long after a launch")
      ->check(CLI::Range(61, 600000));
  killCommand->add_option("--content", kill.contentDir, "the content folder");

  std::string busyDir;
  auto* prepareCommand = app.add_subcommand("prepare", "write a busy save (every tutorial done, a full room) to play from");
  prepareCommand->add_option("--save-dir", busyDir, "the save folder to prepare")->required();
  int busySlots = 8;
  prepareCommand->add_option("--slots", busySlots, "how many slots are occupied (40: a full room)")->check(CLI::Range(1, 40));
  // Shares play's variable, which works because a single run takes just one subcommand; the
  // fallback after parsing then serves both.
  prepareCommand->add_option("--content", play.contentDir, "the content folder");
  bool atTheTop = false;
  prepareCommand->add_flag("--at-the-top", atTheTop,
                           "counts one short of the top of an int and girls' names past their length limit");

  // Returns from main here for --help, --version and bad arguments, so the code below sees checked
  // values.
  CLI11_PARSE(app, argc, argv);
  // Play's folder is settled first because kills falls back on it: with no --content at all, the
  // three subcommands use the same folder.
  if (play.contentDir.empty()) play.contentDir = jb::findContentDir(argv[0], JB_CONTENT_DIR).string();
  if (kill.contentDir.empty()) kill.contentDir = play.contentDir;
  if (*playCommand) return jarbloom::monkey::play(play);
  // Prepare has no --clock, so a busy save is made at the same moment play starts from by default.
  if (*prepareCommand) return jarbloom::monkey::prepareBusySave(busyDir, play.contentDir, jarbloom::monkey::kDefaultClock, busySlots,
                                                         atTheTop);
  // Neither of the others was given, so this is kills. It needs a path to this program for its
  // child processes: the /proc link names the running binary even when argv[0] is a bare name
  // found through PATH, and argv[0] stands in when the link cannot be read.
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  return jarbloom::monkey::kills(kill, ec ? std::string(argv[0]) : self);
}
