#include "tools/jarbloom-tool/ToolCommands.h"

namespace jbtool {
void registerContentCommands(CLI::App& /*app*/) {}
}  // namespace jbtool
