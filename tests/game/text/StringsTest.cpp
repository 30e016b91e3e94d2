// The strings tables: what a locale chooses, how a text's placeholders are filled, what a missing
// key shows, and the faults of a strings table that the table check names by file, row and column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/Log.h"
#include "game/data/TableCheck.h"
#include "game/text/Language.h"
#include "game/text/Strings.h"
#include "tests/support/DataFixtures.h"

namespace {

using jarbloom::Language;
using jarbloom::Strings;

// Puts the language in use back afterwards: it outlives a test otherwise.
class LanguageScope {
 public:
  // The initialiser reads the language in use before the body switches it, so previous_ holds the
  // one to go back to. A test may call Strings::use itself while a scope is alive; the destructor
  // still puts back the language from before the scope.
  explicit LanguageScope(Language language) : previous_(Strings::language()) { Strings::use(language); }
  ~LanguageScope() { Strings::use(previous_); }

 private:
  Language previous_;
};

TEST(Language, ALocaleChoosesChineseForChineseEnglishForOtherLanguagesAndNothingWhenNeutral) {
  struct Case {
    const char* locale;
    std::optional<Language> expected;
  };
  // Case and separator make no difference: "ZH_tw" and "zh-Hans-CN" both give Chinese. An encoding
  // suffix does not make a neutral locale count, so "C.UTF-8" is as neutral as "C", and an empty
  // locale says nothing either.
  const Case cases[] = {
      {"zh_CN.UTF-8", Language::Chinese}, {"zh-Hans-CN", Language::Chinese}, {"ZH_tw", Language::Chinese},
      {"zh", Language::Chinese},          {"en_US.UTF-8", Language::English}, {"en", Language::English},
      {"fr_FR@euro", Language::English},  {"ja_JP", Language::English},       {"C", std::nullopt},
      {"C.UTF-8", std::nullopt},          {"POSIX", std::nullopt},            {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(jarbloom::languageFromLocale(c.locale), c.expected) << c.locale;

  // The first locale that says something decides; none: the game's own Chinese.
  EXPECT_EQ(jarbloom::languageFromLocales({"C.UTF-8", "en_GB.UTF-8", "zh_CN"}), Language::English);
  // The empty entry is passed over, then zh_CN decides because it stands before en: order counts,
  // not which language is named.
  EXPECT_EQ(jarbloom::languageFromLocales({"", "zh_CN", "en"}), Language::Chinese);
  EXPECT_EQ(jarbloom::languageFromLocales({"POSIX"}), Language::Chinese);
  EXPECT_EQ(jarbloom::languageFromLocales({}), Language::Chinese);

  // Each code must lead back to its own language, or a choice stored by its code would come back
  // as another one.
  for (Language l : {Language::Chinese, Language::English})
    EXPECT_EQ(jarbloom::languageFromCode(jarbloom::languageCode(l)), l);
  EXPECT_EQ(jarbloom::languageFromCode("fr"), std::nullopt);
  EXPECT_EQ(jarbloom::languageFromCode(""), std::nullopt);
}

TEST(Language, ChineseCharactersAreFoundWhereverTheyStandAndNothingElseCounts) {
  struct Case {
    const char* text;
    bool chinese;
  };
  // The test is wider than ideographs: kana count, and "Hand cream（1）" counts for its full-width
  // brackets alone. ¥, the dash, the heart and accented Latin letters do not. The four-byte case
  // is U+20000, an ideograph beyond the 16-bit range.
  const Case cases[] = {
      {"Close", false},          {"¥1800 — 3 left", false}, {"Who will you fall for!? ♡", false},
      {"Note: é, ü, ñ", false},  {"", false},               {"关闭", true},
      {"Hand cream（1）", true}, {"Star Cans 。", true},     {"かわいい", true},
      {"#星瓶", true},           {"\xF0\xA0\x80\x80", true}, {"\xE4\xB8", false},  // cut short: no character
  };
  for (const Case& c : cases) EXPECT_EQ(jarbloom::hasChineseCharacters(c.text), c.chinese) << c.text;
}

TEST(Strings, PlaceholdersAreFoundAndFilledInOrderWhateverTheirLetter) {
  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    std::vector<std::string> placeholders;
    const char* filled;
  };
  // Width, flags and precision are part of the placeholder found but do not shape the result:
  // "%5d" filled with "a" gives plain "a". Arguments are strings, so the conversion letter is not
  // held against them. "%%" is no placeholder, uses up no argument and comes out as one percent
  // sign.
  const Case cases[] = {
      {"还有%d次（1天可使用9次）", {"3"}, {"%d"}, "还有3次（1天可使用9次）"},
      {"%s (%d)", {"Cosmetics", "12"}, {"%s", "%d"}, "Cosmetics (12)"},
      {"100%% sure", {}, {}, "100% sure"},
      {"%5d|%-3s|%.2f", {"a", "b", "c"}, {"%5d", "%-3s", "%.2f"}, "a|b|c"},
      // A conversion with no argument left, or cut off at the end, stays to be seen.
      {"%d and %d", {"1"}, {"%d", "%d"}, "1 and %d"},
      {"ends in %", {"1"}, {"%"}, "ends in %"},
      // An argument that itself holds a percent sign is put in as it is.
      {"got %s", {"%n%s"}, {"%s"}, "got %n%s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Strings::placeholders(c.pattern), c.placeholders) << c.pattern;
    EXPECT_EQ(Strings::fill(c.pattern, c.args), c.filled) << c.pattern;
  }
}

TEST(Strings, TheTableIsReadWithCommasInTextLineBreaksAndTheLanguageChosen) {
  jbtest::ContentCopy content;
  // The text runs on past its first comma, so "Hello, you!" stays whole. The file holds a
  // backslash and an n between One and Two, which are read as a line break. The blank row is
  // skipped without losing the count row after it.
  jbtest::writeFile(content.strings("en.csv"),
                    "KEY,TEXT\r\ngreeting,Hello, you!\r\ntwo.lines,One\\nTwo\r\n\r\ncount,%d left\r\n");
  jbtest::ContentRootScope root(content.path());
  LanguageScope english(Language::English);
  EXPECT_EQ(jarbloom::tr("greeting"), "Hello, you!");
  EXPECT_EQ(jarbloom::tr("two.lines"), "One\nTwo");
  EXPECT_EQ(jarbloom::trf("count", 4), "4 left");
  // The shipped Chinese table, as the game shows it.
  Strings::use(Language::Chinese);
  // Only en.csv was replaced in the copy, so this key comes from the shipped zh.csv.
  EXPECT_EQ(jarbloom::trf("shop.quantity", 4), "4个");
  EXPECT_EQ(jarbloom::tr("workshop.stir"), "用手指划过\n搅拌吧！");
}

TEST(Strings, AMissingKeyOrTableShowsTheKeyWithOneWarning) {
  jbtest::ContentCopy content;
  jbtest::ContentRootScope root(content.path());
  LanguageScope chinese(Language::Chinese);
  // Warnings are remembered across tests, so the count has to start from zero here for the 1 below
  // to mean this key.
  jb::resetWarnOnce();
  EXPECT_EQ(jarbloom::tr("no.such.key"), "no.such.key");
  EXPECT_EQ(jarbloom::tr("no.such.key"), "no.such.key");
  EXPECT_EQ(jb::warnOnceCount(), 1);

  // The table goes before the switch to English, and the warnings are cleared before it too, so a
  // warning raised by either the switch or the lookup is seen.
  std::filesystem::remove(content.strings("en.csv"));
  jb::resetWarnOnce();
  Strings::use(Language::English);
  EXPECT_EQ(jarbloom::tr("workshop.done"), "workshop.done");
  // The warning is filed under the table's path, not under the key that was asked for.
  EXPECT_TRUE(jb::wasWarnedOnce("strings:strings/en.csv"));
}

TEST(Strings, ATableTheGameReadsPastAByteOrderMarkOrWindowsLineEndsIsNotRefused) {
  // The game reads both; the check must not stop a launch for them, as it does not for the tables.
  const std::string en = jbtest::readFile(std::filesystem::path(JB_CONTENT_DIR) / "strings/en.csv");
  std::string crlf;
  // Each line feed gets a carriage return before it: "a\nb" becomes "a\r\nb".
  for (char c : en) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const auto& [what, text] : {std::pair<std::string, std::string>{"a byte-order mark", "\xEF\xBB\xBF" + en},
                                   {"Windows line ends", crlf}}) {
    jbtest::ContentCopy content(true, false);
    jbtest::writeFile(content.strings("en.csv"), text);
    std::string blocking;
    // Problems marked noteOnly do not stop a launch, so they are left out; the rest are gathered
    // as text, which a failure then prints.
    for (const auto& p : jarbloom::checkTables(content.path()))
      if (!p.noteOnly) blocking += p.describe() + "\n";
    EXPECT_EQ(blocking, "") << what;
  }
}

TEST(Strings, EachFaultOfAStringsTableIsNamedByFileRowAndColumn) {
  struct Fault {
    const char* what;
    const char* file;
    // The whole content of the file, not a patch to it; empty means the file is removed.
    std::string text;
    std::string expected;  // the start of the problem's description
  };
  const std::string zh = jbtest::readFile(std::filesystem::path(JB_CONTENT_DIR) / "strings/zh.csv");
  const std::string en = jbtest::readFile(std::filesystem::path(JB_CONTENT_DIR) / "strings/en.csv");
  // Rows are counted from the header as row 0, so the first key is in row 1. Where a row is
  // appended to a shipped table the expected text stops at "row ", since the number depends on
  // that table's length. In the broken UTF-8 case \xC3 opens a two-byte character, but \x28 is a
  // plain bracket and cannot finish it.
  const Fault faults[] = {
      {"a key only Chinese has", "zh.csv", zh + "extra.key,多\n", "strings/zh.csv row "},
      {"a key only English has", "en.csv", en + "extra.key,More\n", "strings/en.csv row "},
      {"a placeholder lost", "en.csv", "KEY,TEXT\nshop.quantity,pieces\n", "strings/en.csv row 1, column \"TEXT\": \"shop.quantity\" has the placeholders none but strings/zh.csv has %d"},
      {"a placeholder of another kind", "en.csv", "KEY,TEXT\nname.count,%d (%s)\n", "strings/en.csv row 1, column \"TEXT\": \"name.count\" has the placeholders %d %s"},
      {"a key twice", "zh.csv", zh + "money.yen,%d円\n", "strings/zh.csv row "},
      {"no text", "en.csv", "KEY,TEXT\nworkshop.done\n", "strings/en.csv row 1, column \"TEXT\": \"workshop.done\" has no text"},
      {"empty text", "en.csv", "KEY,TEXT\nworkshop.done,\n", "strings/en.csv row 1, column \"TEXT\": \"workshop.done\" has no text"},
      {"empty key", "en.csv", "KEY,TEXT\n,Hello\n", "strings/en.csv row 1, column \"KEY\": empty"},
      {"wrong header", "en.csv", "NAME,VALUE\n" + en.substr(en.find('\n') + 1), "strings/en.csv row 0: the header should be \"KEY,TEXT\""},
      {"broken UTF-8", "en.csv", en + "bad,\xC3\x28\n", "strings/en.csv: not valid UTF-8"},
      {"missing file", "en.csv", "", "strings/en.csv: missing or unreadable"},
  };
  for (const auto& f : faults) {
    // A fresh copy for each fault, so that one broken table is not still there for the next.
    jbtest::ContentCopy content(true, false);
    if (f.text.empty())
      std::filesystem::remove(content.strings(f.file));
    else
      jbtest::writeFile(content.strings(f.file), f.text);
    jbtest::expectTableProblem(content, f.expected, f.what);
  }
  // Which key is missing where, and the row of the second of two equal keys.
  jbtest::ContentCopy content(true, false);
  // Two rows for one key and no others: the table shows a repeated key and missing keys at once.
  jbtest::writeFile(content.strings("en.csv"), "KEY,TEXT\nworkshop.done,All done!\nworkshop.done,Done\n");
  std::string all;
  for (const auto& p : jarbloom::checkTables(content.path())) all += p.describe() + "\n";
  EXPECT_NE(all.find("strings/en.csv row 2, column \"KEY\": \"workshop.done\" is already given in row 1"), std::string::npos) << all;
  EXPECT_NE(all.find("column \"KEY\": \"money.yen\" is missing from strings/en.csv"), std::string::npos) << all;
  // A key given twice is still present, so it must be reported as repeated but not as missing as
  // well.
  EXPECT_EQ(all.find("\"workshop.done\" is missing"), std::string::npos) << all;
}

}  // namespace
