#pragma once
// Where a run's time goes, for looking at start-up: with JARBLOOM_TRACE set, each mark prints
// "jarbloom: trace +SECONDS WHAT" on stderr, the seconds counted from when the program's own code
// first ran (loading its libraries comes before that). Without it a mark costs one test of a flag.
#include <string_view>

namespace jb::trace {

bool enabled();
void mark(std::string_view what);

}  // namespace jb::trace
