// The data tables' names and descriptions as the player reads them: the tables' own Chinese cells,
// or the English siblings' with no Chinese left; and the faults of a sibling table that the table
// check names by file, row and column.
#include <gtest/gtest.h>

#include <string>

#include "game/data/GameRanges.h"
#include "game/data/GetCSVdata.h"
#include "game/data/TableCheck.h"
#include "game/text/Strings.h"
#include "game/text/TableTexts.h"
#include "tests/support/DataFixtures.h"

namespace {

using jarbloom::Language;
using jarbloom::Strings;
namespace shown = jarbloom::shown;

class TableTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { GetCSVdata::clearCache(); }
  void TearDown() override {
    Strings::use(Language::Chinese);
    GetCSVdata::clearCache();
  }
  jbtest::ContentCopy content_{true, false};
  jbtest::ContentRootScope root_{content_.path()};
};

TEST_F(TableTextsTest, ChineseShowsTheTablesOwnCellsAndEnglishItsSiblingsWithNoChineseLeft) {
  Strings::use(Language::Chinese);
  for (int t = 1; t <= jarbloom::kGirlTypes; ++t) {
    EXPECT_EQ(shown::girlName(t), GetCSVdata::girlsname(t, "GIRLSNAME"));
    EXPECT_EQ(shown::girlExplain(t), GetCSVdata::girlsexplain(t, "GIRLSEXPLAIN"));
    // The save's copy is what a Chinese screen has always shown, even where it differs.
    EXPECT_EQ(shown::girlName(t, "存档里的名字"), "存档里的名字");
  }
  for (int t = 1; t <= jarbloom::kTowns; ++t) EXPECT_EQ(shown::townName(t), GetCSVdata::townsname(t, "TOWNSNAME"));
  for (int g = 1; g <= jarbloom::kGenes; ++g) EXPECT_EQ(shown::geneName(g), GetCSVdata::dnaName(g, "DNANAME"));
  for (int i = 1; i <= jarbloom::kItemKinds; ++i) EXPECT_EQ(shown::itemName(i), GetCSVdata::itemName(i, "ITEMNAMES"));
  EXPECT_EQ(shown::shareText(), GetCSVdata::tweet(1));

  Strings::use(Language::English);
  std::vector<std::string> english;
  for (int t = 1; t <= jarbloom::kGirlTypes; ++t) {
    EXPECT_EQ(shown::girlName(t, GetCSVdata::girlsname(t, "GIRLSNAME")), shown::girlName(t)) << "not the saved Chinese";
    english.push_back(shown::girlName(t));
    english.push_back(shown::girlExplain(t));
  }
  for (int t = 1; t <= jarbloom::kTowns; ++t) english.push_back(shown::townName(t));
  for (int g = 1; g <= jarbloom::kGenes; ++g) english.push_back(shown::geneName(g));
  for (int i = 1; i <= jarbloom::kItemKinds; ++i) english.push_back(shown::itemName(i));
  for (const std::string& text : english) {
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(jarbloom::hasChineseCharacters(text)) << text;
  }
  EXPECT_EQ(shown::townName(2), "Harbour Quarter");
  EXPECT_EQ(shown::itemName(1), "Can opener");
  // The post keeps the game's hashtag; the rest is English.
  EXPECT_EQ(shown::shareText().rfind("The miracle game", 0), 0u) << shown::shareText();
  // What the save and analytics read stays the Chinese table's in English too.
  EXPECT_EQ(GetCSVdata::itemName(1, "ITEMNAMES"), "开罐器");
}

TEST_F(TableTextsTest, EachFaultOfASiblingTableIsNamedByFileRowAndColumn) {
  struct Fault {
    const char* what;
    const char* file;
    std::string text;  // empty: the file is removed
    std::string expected;
  };
  const std::string towns = jbtest::readFile(content_.table("townsname_en.csv"));
  const Fault faults[] = {
      {"a missing sibling", "dnaname_en.csv", "", "CSV/dnaname_en.csv: missing or unreadable"},
      {"a row missing", "townsname_en.csv", towns.substr(0, towns.rfind("Central")),
       "CSV/townsname_en.csv row 8, column \"TOWNSNAME\": empty"},
      {"a short table", "townsname_en.csv", "TOWNSNAME\nYouth Street\n",
       "CSV/townsname_en.csv row 3, column \"TOWNSNAME\": the row is missing"},
      {"an empty name", "itemsystem_en.csv", "ITEMNAMES\nCan opener\n\nCosmetics\nPreservative\n",
       "CSV/itemsystem_en.csv row 2, column \"ITEMNAMES\": empty"},
      {"a text column missing", "girlssystem_en.csv", "GIRLSNAME\nA\n",
       "CSV/girlssystem_en.csv row 0, column \"GIRLSEXPLAIN\": the header lacks this column"},
      {"a description too long", "twitter_en.csv", "twitter\n" + std::string(401, 'a') + "\n",
       "CSV/twitter_en.csv row 1, column \"twitter\": the text has 401 characters"},
      {"a placeholder the Chinese lacks", "twitter_en.csv", "twitter\nGet %d cans!\n",
       "CSV/twitter_en.csv row 1, column \"twitter\": the text's placeholders differ from those of twitter.csv"},
  };
  for (const Fault& f : faults) {
    jbtest::ContentCopy content(true, false);
    if (f.text.empty())
      std::filesystem::remove(content.table(f.file));
    else
      content.write(f.file, f.text);
    jbtest::expectTableProblem(content, f.expected, f.what);
  }
  // The shipped siblings are whole.
  std::string all;
  for (const auto& p : jarbloom::checkTables(content_.path())) all += p.describe() + "\n";
  EXPECT_EQ(all, "");
}

}  // namespace
