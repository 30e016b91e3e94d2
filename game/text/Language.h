#pragma once
// The languages the game's texts come in. The language changes only what the player reads: saved
// keys and values, analytics events and host calls are the same in every language.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jarbloom {

enum class Language { Chinese, English };

// "zh" or "en": the name on the command line, in the settings file and of the strings table.
std::string_view languageCode(Language language);
std::optional<Language> languageFromCode(std::string_view code);

// A locale name as the system gives it ("en_US.UTF-8", "zh-Hans-CN", "fr"): Chinese for zh, English
// for any other language (the one a player who reads no Chinese most likely reads); nothing for
// the neutral "C"/"POSIX" locales, which say nothing about the player.
std::optional<Language> languageFromLocale(std::string_view locale);
// The first locale of `locales` (most preferred first) that names a language; Chinese, the game's
// own language, when none does.
Language languageFromLocales(const std::vector<std::string>& locales);

// True when `text` holds a character only a Chinese (or Japanese) text uses: Han characters, kana,
// CJK punctuation and the full-width forms (（）！). An English screen shows none.
bool hasChineseCharacters(std::string_view text);

}  // namespace jarbloom
