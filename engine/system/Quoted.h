#pragma once
// A value as a message shows it: in double quotes, and cut after the first kMostShown bytes (at a
// whole UTF-8 character) with an ellipsis and the whole length, so that a 100 MB argument makes a
// message of one line, not one of 100 MB. Long enough for any real label, key or path to be
// shown whole.
#include <cstddef>
#include <string>
#include <string_view>

namespace jb {

inline constexpr size_t kMostShown = 256;
std::string quote(std::string_view text);
// The same cut without the quotes, for a whole message made elsewhere (a library's, say).
std::string shorten(std::string_view text);

}  // namespace jb
