#include "tools/jarbloom-tool/ToolCommands.h"

namespace jbtool {
void registerSaveCommands(CLI::App& /*app*/) {}
}  // namespace jbtool
