// check-tables DIR: the data tables in DIR/CSV against the layout the game reads, and the strings
// tables in DIR/strings against each other.
#include <cstdio>
#include <string>

#include "game/data/TableCheck.h"
#include "tools/jarbloom-tool/ToolCommands.h"

namespace jbtool {

void registerTableCommands(CLI::App& app) {
  auto* cmd = app.add_subcommand("check-tables",
                                 "check the data tables in DIR/CSV and the strings tables in DIR/strings; "
                                 "prints each problem with its file, row and column and exits 1 when there is any");
  auto dir = std::make_shared<std::string>();
  cmd->add_option("DIR", *dir, "content folder (holding CSV/ and strings/)")->required();
  cmd->callback([dir] {
    auto problems = jarbloom::checkTables(*dir);
    for (const auto& p : problems) std::printf("%s\n", p.describe().c_str());
    if (problems.empty()) {
      std::printf("the data tables in %s/CSV and the strings tables are fine\n", dir->c_str());
      exitCode() = 0;
    } else {
      std::fprintf(stderr, "%zu problem%s in the data tables\n", problems.size(),
                   problems.size() == 1 ? "" : "s");
      exitCode() = 1;
    }
  });
}

}  // namespace jbtool
