// A script's texts, written as the Chinese screens show them, and what the runner looks for in
// English: a strings-table text by its key, a text made from a pattern with its values (names
// among them) put into the English pattern, a data table's name, a story line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/GetCSVdata.h"
#include "game/text/ScriptTexts.h"
#include "game/text/Strings.h"
#include "tests/support/DataFixtures.h"

namespace {

using jarbloom::Language;
using jarbloom::Strings;

TEST(ScriptTexts, AChineseTextIsAlsoLookedForAsTheEnglishTablesGiveIt) {
  jbtest::ContentRootScope root(JB_CONTENT_DIR);
  GetCSVdata::clearCache();
  Strings::use(Language::Chinese);
  EXPECT_EQ(jarbloom::scriptTextInLanguage("关闭"), std::vector<std::string>{"关闭"}) << "Chinese: the text itself";

  Strings::use(Language::English);
  struct Case {
    const char* what;
    std::string text;
    std::string english;  // empty: nothing but the text itself
  };
  const Case cases[] = {
      {"a strings-table text", "关闭", "Close"},
      {"a text with line breaks", "没有道具。\n去商店里买吧！", "No items left.\nBuy some at the shop!"},
      {"a number in a pattern", "1800円", "¥1800"},
      {"a number inside a longer pattern", "5000円可扩建", "Extend for ¥5000"},
      {"a name and a count", "护手霜（1）", "Hand cream (1)"},
      {"a town's name", "港湾观光区", "Harbour Quarter"},
      {"a girl's name", "书店店员", "Bookseller"},
      {"a gene's name in a pattern", "笑容的基因取得！", "Got the Smile gene!"},
      {"a story line", GetCSVdata::text(1, 1), GetCSVdata::textCell("text_en.csv", 1, "STAGE1")},
      {"a pattern's number must be a number", "abc円", ""},
      {"a text the tables do not know", "Hello", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto found = jarbloom::scriptTextInLanguage(c.text);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), c.text) << "the text itself first";
    if (c.english.empty()) {
      EXPECT_EQ(found.size(), 1u);
    } else {
      EXPECT_NE(std::find(found.begin(), found.end(), c.english), found.end()) << c.english;
    }
  }
  Strings::use(Language::Chinese);
}

}  // namespace
