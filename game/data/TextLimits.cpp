/*
 * Counts and shortens UTF-8 text by skipping continuation bytes, without checking that it is
 * valid.
 */
#include "game/data/TextLimits.h"

namespace jarbloom {

namespace {
bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

size_t codePointCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += continues(c) ? 0 : 1;
  return count;
}

bool cutToCodePoints(std::string& text, size_t limit) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (continues(text[i])) continue;
    // Reached only at a character's first byte, so none is split: limit 2 cuts "aéb" at byte 3.
    if (seen == limit) {
      text.resize(i);
      return true;
    }
    ++seen;
  }
  return false;
}

}  // namespace jarbloom
