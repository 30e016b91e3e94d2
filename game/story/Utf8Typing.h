#pragma once
// Cutting story text into the characters it is typed out by.
//
// The story types one character at a time, and a character must never be drawn in half: a cut in
// the middle of a UTF-8 sequence shows as a broken glyph. A "character" here is what a reader sees
// as one: a code point together with what leans on it (combining accents, emoji variation
// selectors and skin tones, a keycap mark, zero-width-joined emoji, a pair of flag letters).
// Bytes that are not valid UTF-8 count one byte per character, so typing always moves on.
#include <cstddef>
#include <string_view>

namespace jarbloom {

// Byte index just past the character that starts at `pos` (pos < text.size()).
size_t characterEnd(std::string_view text, size_t pos);
// Number of characters in the text.
size_t characterCount(std::string_view text);
// Bytes taken by the first `count` characters (the whole text when it has fewer).
size_t prefixBytes(std::string_view text, size_t count);

// Bytes of the text shown after `steps` steps of typing. A step types three bytes' worth of whole
// characters, and never less than one character: a Chinese character a step (each is three
// bytes), three Latin letters, so a page of English types out in about the time its Chinese takes.
size_t typedBytes(std::string_view text, size_t steps);

}  // namespace jarbloom
