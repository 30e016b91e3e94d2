#include "engine/system/Quoted.h"

namespace jb {

namespace {

// The first kMostShown bytes or fewer, ending at a whole character, when `text` is longer.
std::string_view head(std::string_view text) {
  size_t cut = kMostShown;
  // Back to the start of a character: continuation bytes are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

std::string length(std::string_view text) { return " (" + std::to_string(text.size()) + " bytes)"; }

}  // namespace

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&& at -O3.
std::string quote(std::string_view text) {
  std::string quoted = "\"";
  if (text.size() <= kMostShown) return quoted.append(text).append("\"");
  return quoted.append(head(text)).append("\u2026\"").append(length(text));
}

std::string shorten(std::string_view text) {
  if (text.size() <= kMostShown) return std::string(text);
  return std::string(head(text)) + "\u2026" + length(text);
}

}  // namespace jb
