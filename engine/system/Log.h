#pragma once
// Tiny logging: warnings go to stderr, and a warning keyed by a name is printed once.
#include <string>
#include <string_view>

namespace jb {

void logInfo(std::string_view message);
void logWarning(std::string_view message);
// Prints the warning only the first time `key` is seen (a missing picture warns once per name).
void logWarningOnce(std::string_view key, std::string_view message);
// Tests read how many distinct warn-once keys were reported.
int warnOnceCount();
bool wasWarnedOnce(std::string_view key);
void resetWarnOnce();

}  // namespace jb
