#pragma once
// Walking UTF-8 text one character at a time, forgiving of bad bytes: a stray or cut byte counts as
// one character of its own, so no text can stall a loop over it.
#include <cstddef>
#include <string_view>

namespace jb::utf8 {

inline size_t length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// The character starting at byte `pos`.
inline char32_t decodeAt(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const size_t n = length(lead);
  if (n == 1 || pos + n > text.size()) return lead;
  char32_t cp = lead & (0xFF >> (n + 1));
  for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  return cp;
}

// The byte after the character starting at `pos`, never past the end.
inline size_t next(std::string_view text, size_t pos) {
  const size_t n = pos + length(static_cast<unsigned char>(text[pos]));
  return n < text.size() ? n : text.size();
}

}  // namespace jb::utf8
