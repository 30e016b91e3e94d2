#include "tools/jarbloom-tool/ToolCommands.h"

namespace jbtool {
void registerTableCommands(CLI::App& /*app*/) {}
}  // namespace jbtool
