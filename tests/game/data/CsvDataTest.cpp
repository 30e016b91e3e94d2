// The data-table reader: the parsing rules on small tables, faults reported with file, row and
// column, the per-file cache giving what a fresh read gives, and each named lookup reading its
// own file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/data/GetCSVdata.h"
#include "engine/system/ContentError.h"
#include "tests/support/DataFixtures.h"

namespace {

using jbtest::ContentCopy;
using jbtest::ContentRootScope;

// A text with n delimiters always gives n + 1 pieces: "a,,b," has three commas and gives four
// pieces, the second and the last of them empty. The empty text therefore gives one empty piece,
// not none, and bytes other than the delimiter, such as UTF-8 or a carriage return, pass through
// unchanged.
TEST(CsvSplit, KeepsEmptyPiecesAndTheLastPiece) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"a,b,c", {"a", "b", "c"}},
      {"", {""}},
      {"abc", {"abc"}},
      {",", {"", ""}},
      {"a,,b,", {"a", "", "b", ""}},
      {"中文,x\r", {"中文", "x\r"}},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCSVdata::split(c.text, ','), c.pieces) << '"' << c.text << '"';
  // The line feed that ends a table gives one more, empty piece. This is why a table ending in a
  // line feed has an extra row that can be looked up below.
  EXPECT_EQ(GetCSVdata::split("l1\nl2\n", '\n'), (std::vector<std::string>{"l1", "l2", ""}));
}

class CsvReader : public ::testing::Test {
 protected:
  ContentCopy content_{false, false};
  // Must stay declared after content_: members are built in declaration order and this one takes
  // its path. On teardown it goes first, while the copy still exists.
  ContentRootScope scope_{content_.path()};
};

TEST_F(CsvReader, CellsReadAsTheRulesSay) {
  // Rows count from the header as 0, so "3,,x" is row 1 and "short", with a single cell, is row 5.
  content_.write("edge.csv",
                 "A,B,C\n"
                 "3,,x\n"
                 "-5, 7,7.9\n"
                 "+4,\t12abc,-\n"
                 "2147483647,99999999999,-99999999999\n"
                 "short\n");
  // Only the line feed ends a line, so the header's last cell is "T\r". The column must still be
  // found as "T", although reading row 0 as text shows the carriage return.
  content_.write("crlf.csv", "N,T\r\n12,name\r\n");
  // Both K columns have a cell in row 1, so the second one gives the result. Row 2 has one cell
  // and never reaches the second K, which leaves the first one's "only".
  content_.write("dup.csv", "K,K,L\nfirst,second,third\nonly\n");
  struct Case {
    const char* file;
    int row;
    const char* column;
    int number;
    std::string text;
  };
  // A number is read after leading blanks and an optional sign, up to the first character that is
  // not a digit: "7.9" gives 7 and "\t12abc" gives 12. Without digits the result is 0, not an
  // error.
  const std::vector<Case> cases = {
      {"edge.csv", 1, "A", 3, "3"},
      {"edge.csv", 1, "B", 0, ""},
      {"edge.csv", 1, "C", 0, "x"},
      {"edge.csv", 0, "A", 0, "A"},  // row 0 is the header line itself
      {"edge.csv", 2, "A", -5, "-5"},
      {"edge.csv", 2, "B", 7, " 7"},
      {"edge.csv", 2, "C", 7, "7.9"},
      {"edge.csv", 3, "A", 4, "+4"},
      {"edge.csv", 3, "B", 12, "\t12abc"},
      {"edge.csv", 3, "C", 0, "-"},
      {"edge.csv", 4, "A", 2147483647, "2147483647"},
      {"edge.csv", 4, "B", 2147483647, "99999999999"},   // held at the int range
      {"edge.csv", 4, "C", -2147483647 - 1, "-99999999999"},
      {"edge.csv", 5, "A", 0, "short"},
      {"edge.csv", 6, "A", 0, ""},  // the empty row after the final line feed
      {"crlf.csv", 1, "N", 12, "12"},
      {"crlf.csv", 1, "T", 0, "name\r"},  // the last cell keeps its carriage return
      {"crlf.csv", 0, "T", 0, "T\r"},
      {"dup.csv", 1, "K", 0, "second"},  // the later of two equal names wins
      {"dup.csv", 2, "K", 0, "only"},    // ... unless the line stops before it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " row " + std::to_string(c.row) + " " + c.column);
    // Both readings come from the same cell: the number is derived from it, while the text keeps
    // its blanks, sign and trailing characters.
    EXPECT_EQ(GetCSVdata::intCell(c.file, c.row, c.column), c.number);
    EXPECT_EQ(GetCSVdata::textCell(c.file, c.row, c.column), c.text);
  }
}

TEST_F(CsvReader, BrokenTablesNameTheFileRowAndColumn) {
  // Row 2 stops after its first cell, so C is past its end. Row 3 is the empty row after the final
  // line feed: it has an empty cell for A but nothing for B.
  content_.write("edge.csv", "A,B,C\n1,2,3\n4\n");
  // The header has two names and row 2 has three cells. The case below asks for the sound row 1
  // and must fail all the same, with both the broken place and the requested cell in the message.
  content_.write("long.csv", "A,B\n1,2\n1,2,3\n");
  struct Case {
    const char* file;
    int row;
    const char* column;
    std::vector<std::string> inMessage;
  };
  const std::vector<Case> cases = {
      {"edge.csv", 9, "A", {"CSV/edge.csv", "row 9", "\"A\"", "no such row"}},
      {"edge.csv", -1, "A", {"CSV/edge.csv", "row -1", "no such row"}},
      {"edge.csv", 1, "Z", {"CSV/edge.csv", "row 1", "\"Z\"", "no such column"}},
      {"edge.csv", 1, "a", {"CSV/edge.csv", "\"a\"", "no such column"}},  // names are case-sensitive
      {"edge.csv", 2, "C", {"CSV/edge.csv", "row 2", "\"C\"", "ends before"}},
      {"edge.csv", 3, "B", {"CSV/edge.csv", "row 3", "\"B\"", "ends before"}},
      // A line longer than the header breaks the table for every lookup in it.
      {"long.csv", 1, "A", {"CSV/long.csv", "row 2", "column 3", "header", "looking up row 1, column \"A\""}},
      {"absent.csv", 1, "A", {"CSV/absent.csv", "cannot be found"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " row " + std::to_string(c.row) + " " + c.column);
    // Both accessors must fail alike. A 0 from intCell would look the same as a valid empty cell.
    for (bool asText : {false, true}) {
      try {
        if (asText)
          GetCSVdata::textCell(c.file, c.row, c.column);
        else
          GetCSVdata::intCell(c.file, c.row, c.column);
        // Reached only when the lookup returned normally. It records the failure without leaving
        // the loop, so the remaining cases still run.
        ADD_FAILURE() << "no ContentError";
      } catch (const jb::ContentError& e) {
        // The parts are searched for separately, so the message may order and join them freely.
        for (const auto& part : c.inMessage) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
      }
    }
  }
}

TEST_F(CsvReader, EachFileIsParsedOnceUntilTheCacheIsCleared) {
  content_.write("t.csv", "V\n1\n");
  EXPECT_EQ(GetCSVdata::intCell("t.csv", 1, "V"), 1);
  // The file now holds 2, but the kept table still answers 1: a change on disk is not noticed
  // until clearCache.
  content_.write("t.csv", "V\n2\n");
  EXPECT_EQ(GetCSVdata::intCell("t.csv", 1, "V"), 1) << "the parsed file was not kept";
  GetCSVdata::clearCache();
  EXPECT_EQ(GetCSVdata::intCell("t.csv", 1, "V"), 2);

  // A table holding 2 was cached just before, so reading 3 shows that switching the cache off also
  // bypasses what it already holds.
  GetCSVdata::setCacheEnabled(false);
  content_.write("t.csv", "V\n3\n");
  EXPECT_EQ(GetCSVdata::intCell("t.csv", 1, "V"), 3);
  // The switch is static and outlives this test, so it is put back for later tests in the same
  // process.
  GetCSVdata::setCacheEnabled(true);
}

TEST_F(CsvReader, AFileThatFailsIsNotKeptAsGood) {
  // Two cells under a one-name header make the whole table fail to load, even though column V has
  // a value.
  content_.write("t.csv", "V\n1,2\n");
  EXPECT_THROW(GetCSVdata::intCell("t.csv", 1, "V"), jb::ContentError);
  // There is no clearCache before the second read: the failed load itself must leave nothing
  // behind that would answer or throw again.
  content_.write("t.csv", "V\n5\n");
  EXPECT_EQ(GetCSVdata::intCell("t.csv", 1, "V"), 5);
}

// Every named lookup against the shipped tables, read with and without the cache, and against
// the plain reading of its own file: a lookup bound to the wrong file or column shows here.
TEST(CsvLookups, EachLookupReadsItsOwnFileTheSameWithAndWithoutTheCache) {
  ContentRootScope scope(JB_CONTENT_DIR);
  using jbtest::PlainTable;
  // The function type gives lookups of the same signature one list and one loop; name only labels
  // a failure.
  struct IntLookup {
    const char* name;
    std::function<int(int, const std::string&)> fn;
    const char* file;
    int row;
    std::string column;
  };
  // No expected values are written here. They come from PlainTable, so shipped numbers can change
  // freely as long as these rows and columns exist.
  const std::vector<IntLookup> ints = {
      {"soundSystem", GetCSVdata::soundSystem, "soundsystem.csv", 2, "GIRL7"},
      {"newTownsUnlock", GetCSVdata::newTownsUnlock, "townsystem.csv", 5, "TOWN3"},
      {"townsystem", GetCSVdata::townsystem, "townsystem.csv", 1, "GIRLSCAPA"},
      {"propabilly", GetCSVdata::propabilly, "towngirlssystem.csv", 1, "PROBABILLY2"},
      {"stagenumber", GetCSVdata::stagenumber, "towngirlssystem.csv", 1, "STAGE1"},
      {"getgirlsgene", GetCSVdata::getgirlsgene, "towngirlssystem.csv", 2, "GETDNA2"},
      {"needmoney", GetCSVdata::needmoney, "girlssystem.csv", 2, "NEEDMONEY"},
      {"needgene", GetCSVdata::needgene, "girlssystem.csv", 2, "NEEDDNACOUNT2"},
      {"needlevelupitemcout", GetCSVdata::needlevelupitemcout, "girlssystem.csv", 3, "NEEDLEVELUPITEM2"},
      {"salesPlice", GetCSVdata::salesPlice, "girlssystem.csv", 4, "SALEPLICE"},
      {"closecanplice", GetCSVdata::closecanplice, "girlssystem.csv", 4, "CLOSECANPLICE"},
      {"eyecount", GetCSVdata::eyecount, "girlssystem.csv", 5, "MOUTHCOUNT"},
      {"itemPlice", GetCSVdata::itemPlice, "itemsystem.csv", 6, "ITEMPLICE1"},
      {"initialMoney", GetCSVdata::initialMoney, "gamesystem.csv", 1, "INITIALITEMCOUNT4"},
      {"initialGene", GetCSVdata::initialGene, "gamesystem.csv", 1, "INITIALDNA2"},
      {"busucount", GetCSVdata::busucount, "gamesystem.csv", 1, "BUSUTIMER"},
      {"babacount", GetCSVdata::babacount, "gamesystem.csv", 1, "BABATIMER"},
  };
  struct TextLookup {
    const char* name;
    std::function<std::string(int, const std::string&)> fn;
    const char* file;
    int row;
    std::string column;
  };
  // The last two take other arguments and are wrapped to fit: text gets the number 2 where the
  // plain reading uses column STAGE2, and tweet gets only a row, so its column here serves the
  // plain reading alone.
  const std::vector<TextLookup> texts = {
      {"townsname", GetCSVdata::townsname, "townsname.csv", 3, "TOWNSNAME"},
      {"girlsname", GetCSVdata::girlsname, "girlssystem.csv", 7, "GIRLSNAME"},
      {"girlsexplain", GetCSVdata::girlsexplain, "girlssystem.csv", 7, "GIRLSEXPLAIN"},
      {"canExplain", GetCSVdata::canExplain, "girlssystem.csv", 7, "GIRLSCANEXPLAIN"},
      {"itemName", GetCSVdata::itemName, "itemsystem.csv", 2, "ITEMNAMES"},
      {"dnaName", GetCSVdata::dnaName, "dnaname.csv", 4, "DNANAME"},
      {"text", [](int row, const std::string&) { return GetCSVdata::text(row, 2); }, "text.csv", 2, "STAGE2"},
      {"tweet", [](int row, const std::string&) { return GetCSVdata::tweet(row); }, "twitter.csv", 1, "twitter"},
  };
  // Both modes are compared with the same plain reading, so a mismatch in just one of them points
  // at the cache, and in both at the lookup's binding or parsing.
  for (bool cached : {true, false}) {
    GetCSVdata::setCacheEnabled(cached);
    for (const auto& l : ints) {
      EXPECT_EQ(l.fn(l.row, l.column), PlainTable::shipped(l.file).number(l.row, l.column))
          << l.name << (cached ? " cached" : " uncached");
    }
    for (const auto& l : texts) {
      EXPECT_EQ(l.fn(l.row, l.column), PlainTable::shipped(l.file).text(l.row, l.column))
          << l.name << (cached ? " cached" : " uncached");
    }
  }
  // The loop ends with the cache off, so it is switched on again for the checks below and for
  // later tests.
  GetCSVdata::setCacheEnabled(true);
  // Same file, same result type: the column alone picks the cell, whatever the lookup's name.
  EXPECT_EQ(GetCSVdata::eyecount(3, "MOUTHCOUNT"), GetCSVdata::needmoney(3, "MOUTHCOUNT"));
  EXPECT_EQ(GetCSVdata::initialGene(1, "INITIALMONEY"), GetCSVdata::initialMoney(1, "INITIALMONEY"));
}

}  // namespace
