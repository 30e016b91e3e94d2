// simulate: weeks of play by a player policy on the real game, with plots (tools/sim).
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tools/jarbloom-tool/ToolCommands.h"
#include "tools/sim/Simulator.h"

namespace jbtool {

// Declares the simulate subcommand and binds its options straight into one SimOptions, which the
// callback hands to the simulator; the simulator's result becomes the exit code. Parsing fills the
// options before the callback runs.
void registerSimulateCommands(CLI::App& app) {
  auto* cmd = app.add_subcommand("simulate",
                                 "play the real game headless under a player policy for a number of days, "
                                 "the clock moved on between sessions; writes sessions.csv, money.png, "
                                 "girls.png, towns.png and summary.txt into --out");
  // Held by shared pointer because the bound options and the callback are used after this function
  // returns. The two paths set next are defaults that --content and --new-player-script overwrite.
  auto o = std::make_shared<jarbloom::sim::SimOptions>();
  o->contentDir = JB_CONTENT_DIR;
  o->onboardingScript = JB_NEW_PLAYER_SCRIPT;
  cmd->add_option("--days", o->days, "days to play (1..3650)")->required();
  cmd->add_option("--policy", o->policy, "careful, casual or absent")->required();
  cmd->add_option("--seed", o->seed, "seed of the game and of the policy's choices");
  cmd->add_option("--content", o->contentDir, "content folder (its CSV/ holds the tables to try)");
  cmd->add_option("--vs", o->vsContentDir,
                  "a second content folder played with the same policy and seed: each tuning's outputs go "
                  "into a folder of its own inside --out, which gets the plots of both and a summary.txt "
                  "of their differences");
  cmd->add_option("--out", o->outDir, "folder for the CSV, the plots and the summary")->required();
  cmd->add_option("--new-player-script", o->onboardingScript, "the new player's first game (headless script)");
  cmd->callback([o] {
    // Descriptor 2 is standard error: progress is turned on only when that is a terminal, so it
    // stays off when errors go to a file or pipe.
    o->progress = isatty(2) != 0;
    exitCode() = jarbloom::sim::simulate(*o);
  });
}

}  // namespace jbtool
