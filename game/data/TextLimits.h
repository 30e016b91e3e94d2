#pragma once
// How long the texts the game shows may be, counted in characters (UTF-8 code points). Each is
// far beyond any real name or description (the shipped tables' longest name has 9 characters,
// the longest description 24) and far below what would make the labels that draw them costly:
// a 200,000-character name once took the workshop 4 GB. check-tables refuses a longer table
// cell; a longer saved text is cut to the limit, with one warning, and the game plays on.
#include <cstddef>
#include <string>
#include <string_view>

namespace jarbloom {

// A girl type's, town's, gene's or item's name.
inline constexpr size_t kMaxNameCharacters = 40;
// A description, a line of the story, the share text.
inline constexpr size_t kMaxTextCharacters = 400;

// Code points in UTF-8 text (every byte that does not continue a sequence starts one): what the
// limits count, since drawing costs grow with them, whatever a reader takes for one character.
size_t codePointCount(std::string_view text);
// Cuts `text` after its first `limit` code points; true when it was longer.
bool cutToCodePoints(std::string& text, size_t limit);

}  // namespace jarbloom
