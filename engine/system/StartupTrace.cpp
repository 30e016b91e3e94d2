#include "engine/system/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace jb::trace {
namespace {

using Clock = std::chrono::steady_clock;

// Taken during static initialisation, before main: as near to the start as the program can see.
const Clock::time_point gStart = Clock::now();
const bool gEnabled = [] {
  const char* value = std::getenv("JARBLOOM_TRACE");
  return value && *value && std::string_view(value) != "0";
}();

}  // namespace

bool enabled() { return gEnabled; }

void mark(std::string_view what) {
  if (!gEnabled) return;
  const double seconds = std::chrono::duration<double>(Clock::now() - gStart).count();
  std::fprintf(stderr, "jarbloom: trace +%.4f %.*s\n", seconds, int(what.size()), what.data());
}

}  // namespace jb::trace
