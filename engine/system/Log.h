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
// Where messages go; null (the default) is stderr. Fuzzers send the flood of expected warnings
// about broken input elsewhere, so that what they report stays readable and fast.
using LogSink = void (*)(std::string_view line);
void setLogSink(LogSink sink);

}  // namespace jb
