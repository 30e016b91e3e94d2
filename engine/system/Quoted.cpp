#include "engine/system/Quoted.h"

namespace jb {

std::string quote(std::string_view text) {
  if (text.size() <= kMostShown) return "\"" + std::string(text) + "\"";
  size_t cut = kMostShown;
  // Back to the start of a character: continuation bytes are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "\u2026\" (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace jb
