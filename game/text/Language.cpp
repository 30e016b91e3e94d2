/*
 * Turns language codes and system locale names into the game's two languages, and scans UTF-8 text
 * for Chinese or Japanese characters. Nothing is stored between calls; an empty optional lets the
 * list version move on to the next locale.
 */
#include "game/text/Language.h"

#include <cctype>

namespace jarbloom {

std::string_view languageCode(Language language) { return language == Language::English ? "en" : "zh"; }

std::optional<Language> languageFromCode(std::string_view code) {
  if (code == "zh") return Language::Chinese;
  if (code == "en") return Language::English;
  return std::nullopt;
}

std::optional<Language> languageFromLocale(std::string_view locale) {
  // The language is the part before the territory, the codeset and the modifier.
  const size_t end = locale.find_first_of("_-.@");
  std::string lang(locale.substr(0, end));
  for (char& c : lang) c = char(std::tolower(static_cast<unsigned char>(c)));
  // "C.UTF-8" is cut to "c" and gives nothing, as an empty name does; "zh_TW" gives Chinese and
  // "fr" English.
  if (lang.empty() || lang == "c" || lang == "posix") return std::nullopt;
  return lang == "zh" ? Language::Chinese : Language::English;
}

Language languageFromLocales(const std::vector<std::string>& locales) {
  for (const std::string& locale : locales)
    if (auto language = languageFromLocale(locale)) return *language;
  return Language::Chinese;
}

bool hasChineseCharacters(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload bits: "（" is EF BC 88, so len is 3, the mask 0x0F,
    // and cp grows from 0xF over 0x3FC to 0xFF08.
    char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (size_t k = 1; k < len && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if ((cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF))
      return true;
    i += len;
  }
  return false;
}

}  // namespace jarbloom
