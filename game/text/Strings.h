#pragma once
// The texts the player reads, one table per language in the content folder ("strings/zh.csv",
// "strings/en.csv"), each line a stable key and its text:
//     KEY,TEXT
//     shop.sell.title,罐头可以卖掉！
// The text is everything after the key's comma, so English may use commas; "\n" in a text is a
// line break (a table line cannot hold one). jarbloom-tool check-tables checks that both tables
// have the same keys with the same printf placeholders.
//
// tr(key) gives the text in the language in use. A key that the table lacks is shown as the key
// itself, with one warning, so a missing text is visible on screen and never a crash.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/text/Language.h"

namespace jarbloom {

class Strings {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;
  struct Line {
    int row = 0;
    std::string key, text;  // text with its "\n" turned into line breaks
    bool hasComma = true;
  };

  static constexpr std::string_view kHeader = "KEY,TEXT";
  // "strings/en.csv", relative to the content folder.
  static std::string fileName(Language language);
  // A data table's sibling in `language`, beside it in "CSV/": "girlssystem.csv" gives
  // "girlssystem_en.csv" for English and itself for Chinese, the tables' own language.
  static std::string siblingTable(std::string_view file, Language language);
  // The opening story keeps its own table per language, laid out as text.csv is (a column per
  // chapter, a line per row, its markers): a language's story may need other lines and pages,
  // which keys in a strings table could not say. "text.csv" for Chinese, "text_en.csv".
  static std::string storyTable(Language language);

  // Loads the language's table from the content folder; a missing table warns once and leaves
  // every text shown as its key. Also sets the language's font and pictures (LanguageContent.h).
  static void use(Language language);
  static Language language();
  static const std::string& get(std::string_view key);

  // The rows after the header, as the check and the loader read them.
  static std::vector<Line> parse(std::string_view text);

  // The printf conversions of a text in order ("%d", "%s"; "%%" is a plain percent sign): both
  // tables must give a key the same ones.
  static std::vector<std::string> placeholders(std::string_view text);
  // Puts `args` into the conversions of `pattern` in order, whatever letter each has. Done here
  // rather than by printf so that a table, which is data, can never make a format go wrong.
  static std::string fill(std::string_view pattern, const std::vector<std::string>& args);
};

inline const std::string& tr(std::string_view key) { return Strings::get(key); }

inline std::string trArg(int n) { return std::to_string(n); }
inline std::string trArg(std::string s) { return s; }
// tr(key) with its placeholders filled: trf("shop.quantity", 3) gives "3个".
template <class... Args>
std::string trf(std::string_view key, const Args&... args) {
  return Strings::fill(tr(key), {trArg(args)...});
}

}  // namespace jarbloom
