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
  if (lang.empty() || lang == "c" || lang == "posix") return std::nullopt;
  return lang == "zh" ? Language::Chinese : Language::English;
}

Language languageFromLocales(const std::vector<std::string>& locales) {
  for (const std::string& locale : locales)
    if (auto language = languageFromLocale(locale)) return *language;
  return Language::Chinese;
}

}  // namespace jarbloom
