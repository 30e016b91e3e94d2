/*
 * Registers each command group on one CLI11 app and parses; the chosen subcommand does its work
 * inside that parse and leaves its result in a shared exit code, read afterwards.
 */
#include "game/app/Version.h"
#include "tools/jarbloom-tool/ToolCommands.h"

namespace jbtool {
int& exitCode() {
  static int code = 0;
  return code;
}
}  // namespace jbtool

int main(int argc, char** argv) {
  CLI::App app{"jarbloom-tool: look into saves, check data tables, view the content pack"};
  app.set_version_flag("--version", std::string("jarbloom-tool ") + jarbloom::kVersion);
  app.require_subcommand(1);
  jbtool::registerSaveCommands(app);
  jbtool::registerTableCommands(app);
  jbtool::registerContentCommands(app);
  jbtool::registerSimulateCommands(app);
  // Returns from main itself on a parse error, help or version request.
  CLI11_PARSE(app, argc, argv);
  return jbtool::exitCode();
}
