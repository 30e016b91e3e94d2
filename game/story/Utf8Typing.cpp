#include "game/story/Utf8Typing.h"

namespace jarbloom {
namespace {

struct CodePoint {
  char32_t value = 0;
  size_t length = 1;  // bytes; an invalid byte is one "code point" of its own
  bool valid = false;
};

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

CodePoint decode(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  CodePoint cp;
  size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    cp.value = lead;
    cp.valid = true;
    return cp;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return cp;  // stray continuation byte or a lead byte UTF-8 never uses
  }
  if (pos + length > text.size()) return cp;  // cut off at the end of the text
  for (size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if (!isContinuation(c)) return cp;
    value = (value << 6) | (c & 0x3F);
  }
  // Over-long forms and surrogates are not characters either.
  if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
      (value >= 0xD800 && value <= 0xDFFF))
    return cp;
  cp.value = value;
  cp.length = length;
  cp.valid = true;
  return cp;
}

// Marks that belong to the character before them.
bool leansOnPrevious(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) ||    // combining accents
         (c >= 0xFE00 && c <= 0xFE0F) ||    // variation selectors (text / emoji style)
         (c >= 0x1F3FB && c <= 0x1F3FF) ||  // skin tones
         c == 0x20E3 ||                     // keycap
         (c >= 0xE0020 && c <= 0xE007F);    // tag letters of subdivision flags
}

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

constexpr char32_t kZeroWidthJoiner = 0x200D;

}  // namespace

size_t characterEnd(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  const CodePoint first = decode(text, pos);
  size_t end = pos + first.length;
  if (!first.valid) return end;
  // Two flag letters make one flag.
  if (isRegionalIndicator(first.value) && end < text.size()) {
    const CodePoint second = decode(text, end);
    if (second.valid && isRegionalIndicator(second.value)) end += second.length;
  }
  while (end < text.size()) {
    const CodePoint next = decode(text, end);
    if (!next.valid) break;
    if (leansOnPrevious(next.value)) {
      end += next.length;
    } else if (next.value == kZeroWidthJoiner) {
      end += next.length;
      // The joiner glues the following code point on; a joiner at the very end stays with us.
      if (end < text.size()) {
        const CodePoint joined = decode(text, end);
        end += joined.length;
        if (!joined.valid) break;
      }
    } else {
      break;
    }
  }
  return end;
}

size_t characterCount(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); pos = characterEnd(text, pos)) ++count;
  return count;
}

size_t prefixBytes(std::string_view text, size_t count) {
  size_t pos = 0;
  for (size_t i = 0; i < count && pos < text.size(); ++i) pos = characterEnd(text, pos);
  return pos;
}

size_t typedBytes(std::string_view text, size_t steps) {
  constexpr size_t kBytesPerStep = 3;
  const size_t budget = steps > text.size() ? text.size() : steps * kBytesPerStep;
  size_t pos = 0, count = 0;
  while (pos < text.size()) {
    const size_t end = characterEnd(text, pos);
    if (end > budget && count >= steps) break;
    pos = end;
    ++count;
  }
  return pos;
}

}  // namespace jarbloom
