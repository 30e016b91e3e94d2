#pragma once
// Each group of jarbloom-tool subcommands registers itself on the shared CLI11 app.
#include <CLI/CLI.hpp>

namespace jbtool {

// Exit code of the subcommand that ran; set by the subcommand callbacks.
int& exitCode();

void registerSaveCommands(CLI::App& app);     // save dump / get / set
void registerTableCommands(CLI::App& app);    // check-tables
void registerContentCommands(CLI::App& app);  // contact-sheet, check-pictures
void registerSimulateCommands(CLI::App& app);  // simulate

}  // namespace jbtool
