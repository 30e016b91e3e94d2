// jarbloom-tool's save and table commands, run as the real program on real save folders and
// tables: what they print, what they change, and how they refuse bad input.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/data/TableCheck.h"
#include "game/data/TextLimits.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/RunTool.h"
#include "tests/support/StoreDump.h"

namespace {

namespace fs = std::filesystem;
using jbtest::ContentCopy;
using jbtest::TempDir;

using jbtest::runTool;
using jbtest::ToolRun;

// Each test gets a fixture object of its own, so it starts from a new folder holding just these
// five keys, and what one test writes never reaches another.
class SaveToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is local to SetUp and is closed when it returns. The programs the tests start
    // therefore find a folder that this process no longer has open.
    jb::KeyValueStore store(save_.path());
    store.setInt("AmountMoney", 1500);
    store.setBool("endstory", true);
    store.setFloat("myScale", 0.75f);
    // The tab and the carriage return are there for the dump, whose fields are separated by tabs
    // and whose entries are lines. Printed raw, they would look like an extra field or a line end.
    store.setString("girlsname1", "邻家\t姐姐\r");
    store.setInt("showinterstitial", 0);
    store.flush();
  }
  TempDir save_;
};

TEST_F(SaveToolTest, DumpListsEveryKeySortedWithTypeAndValue) {
  ToolRun r = runTool({"save", "dump", save_.str()});
  EXPECT_EQ(r.code, 0) << r.out;
  // The order is by byte value and not the order of writing: "AmountMoney" comes first because
  // capitals sort before small letters, and "girlsname1" precedes "myScale" although it was stored
  // after it. In the name, tab and carriage return come out as a backslash and a letter, so the
  // entry stays one line of three fields.
  EXPECT_EQ(r.out,
            "AmountMoney\tint\t1500\n"
            "endstory\tbool\ttrue\n"
            "girlsname1\ttext\t邻家\\t姐姐\\r\n"
            "myScale\tfloat\t0.75\n"
            "showinterstitial\tint\t0\n");
}

TEST_F(SaveToolTest, GetAndSetWorkOnTheStoreAndRefuseBadInput) {
  // Unlike dump, get prints the bare value and a line end, with neither key nor type.
  EXPECT_EQ(runTool({"save", "get", save_.str(), "AmountMoney"}).out, "1500\n");
  ToolRun missing = runTool({"save", "get", save_.str(), "stagelevel"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.out.find("stagelevel"), std::string::npos);

  struct Case {
    // What follows the folder on the command line: key, type, value and, in one case, a flag.
    std::vector<std::string> args;
    int code;
    const char* key;
    const char* afterwards;  // the dump line for key after the command, or "" when absent
  };
  // The cases run in order on one save. 9999999999 is past 2147483647, the largest 32-bit int, and
  // must be refused rather than wrapped or cut. "nan" is something C's float parsing accepts, so
  // it needs a refusal of its own. The accepted key is spelled "myPositonX"; "myPositionX" is
  // another key and is written with --force. Correcting the spelling of the first would change
  // what its case tests.
  const std::vector<Case> cases = {
      {{"stagelevel", "int", "3"}, 0, "stagelevel", "stagelevel\tint\t3"},
      {{"needgene112", "int", "-4"}, 0, "needgene112", "needgene112\tint\t-4"},
      {{"tutorial5", "bool", "true"}, 0, "tutorial5", "tutorial5\tbool\ttrue"},
      {{"myPositonX", "float", "-12.5"}, 0, "myPositonX", "myPositonX\tfloat\t-12.5"},
      {{"girlsname2", "text", "a b"}, 0, "girlsname2", "girlsname2\ttext\ta b"},
      {{"AmountMoney", "text", "lots"}, 1, "AmountMoney", "AmountMoney\tint\t1500"},  // not how the game reads it
      {{"AmountMoney", "int", "12x"}, 1, "AmountMoney", "AmountMoney\tint\t1500"},
      {{"AmountMoney", "int", "9999999999"}, 1, "AmountMoney", "AmountMoney\tint\t1500"},
      {{"showinterstitial", "int", "0"}, 0, "showinterstitial", "showinterstitial\tint\t0"},  // as the launch writes it
      {{"endstory", "bool", "yes"}, 1, "endstory", "endstory\tbool\ttrue"},
      {{"myScale", "float", "nan"}, 1, "myScale", "myScale\tfloat\t0.75"},
      {{"AmountMoney", "number", "1"}, 1, "AmountMoney", "AmountMoney\tint\t1500"},
      {{"myPositionZ", "float", "1"}, 1, "myPositionZ", ""},  // a key the game never reads
      {{"myPositionX", "float", "1", "--force"}, 0, "myPositionX", "myPositionX\tfloat\t1"},
      {{"needgene512", "int", "1"}, 1, "needgene512", ""},  // gene slot 5 does not exist
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"save", "set", save_.str()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ToolRun r = runTool(args);
    EXPECT_EQ(r.code, c.code) << c.args[0] << " " << c.args[1] << " " << c.args[2] << ": " << r.out;
  }
  // Each case sets its own key, or fails to change a key that keeps its first value.
  std::map<std::string, std::string> lines;
  // One dump after all the cases shows the final state, so a refused command that wrote something
  // anyway is caught here even if its exit code was right.
  std::string dump = runTool({"save", "dump", save_.str()}).out;
  for (const auto& line : GetCSVdata::split(dump, '\n'))
    if (!line.empty()) lines[line.substr(0, line.find('\t'))] = line;
  // Looking up a key that the dump lacks yields an empty string, which is what `afterwards` holds
  // for keys that must stay absent, such as "myPositionZ".
  for (const auto& c : cases) EXPECT_EQ(lines[c.key], c.afterwards) << c.args[0] << " " << c.args[1] << " " << c.args[2];
}

TEST_F(SaveToolTest, AMissingSaveIsNotCreatedAndANewerStoreIsRefused) {
  TempDir other;
  // The parent folder exists and this one does not, so a tool that creates folders on opening
  // would show up in the exists checks below.
  fs::path nowhere = other.path() / "no-such-save";
  ToolRun r = runTool({"save", "dump", nowhere.string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(fs::exists(nowhere));
  r = runTool({"save", "set", nowhere.string(), "stagelevel", "int", "2"});
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(fs::exists(nowhere));
  // Here the folder exists but is empty. Reading must fail without leaving a new store file
  // behind, which also keeps the folder empty for the hand-made store further down.
  r = runTool({"save", "get", other.str(), "stagelevel"});
  EXPECT_EQ(r.code, 1);
  EXPECT_FALSE(fs::exists(jb::KeyValueStore::fileIn(other.path())));
  // A save can be prepared in an empty folder before the first launch.
  TempDir fresh;
  r = runTool({"save", "set", fresh.str(), "endstory", "bool", "true"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(runTool({"save", "dump", fresh.str()}).out, "endstory\tbool\ttrue\n");

  {
    sqlite3* db = nullptr;
    // The store is made with SQLite directly, since its user_version has to be 2, a number the
    // tool must refuse. The connection is closed before the tool runs.
    ASSERT_EQ(sqlite3_open(jb::KeyValueStore::fileIn(other.path()).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY, type INTEGER, value); PRAGMA user_version=2;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  r = runTool({"save", "dump", other.str()});
  // Exit code 3 sets a store from a newer version apart from the missing saves above, which give
  // 1.
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.out.find("newer version"), std::string::npos) << r.out;
}

TEST_F(SaveToolTest, ADamagedStoreIsReportedAndLeftExactlyAsItWas) {
  // Garbage where the store should be, and a store whose pages were overwritten part-way.
  struct Damage {
    const char* what;
    // Receives the path of the store file itself, not of the save folder.
    std::function<void(const fs::path&)> apply;
  };
  const std::vector<Damage> damages = {
      {"garbage", [](const fs::path& file) { jbtest::writeFile(file, std::string(8192, 'x')); }},
      {"damaged pages",
       [](const fs::path& file) {
         std::string bytes = jbtest::readFile(file);
         // A file of 4096 bytes or less would pass through the loop below unchanged. The assertion
         // leaves only this lambda, so the commands still run afterwards, but the test is already
         // marked as failed.
         ASSERT_GT(bytes.size(), 4096u);
         // The first 4096 bytes stay, and with them SQLite's file header, so the file still looks
         // like a database and the damage lies further in. The filler is the low byte of i * 7: 0
         // at 4096, 7 at 4097, 14 at 4098.
         for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(i * 7);
         jbtest::writeFile(file, bytes);
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    TempDir save;
    {
      jb::KeyValueStore store(save.path());
      // 300 values of 40 characters are 12,000 bytes before any keys, well beyond the 4096 that
      // the second kind of damage leaves alone.
      for (int i = 0; i < 300; ++i) store.setString("girlsname" + std::to_string(i), std::string(40, 'a' + i % 26));
      store.flush();
    }
    d.apply(jb::KeyValueStore::fileIn(save.path()));
    // Recorded after the damage, and with every file in the folder. A repaired store, a file moved
    // aside or a new side file would each make the later comparison fail.
    const jbtest::FolderBytes before = jbtest::bytesOf(save.path());
    // The first list spells out its type because the element type of the outer braces cannot be
    // deduced from bare inner braces. The set command belongs here too: even a write must not
    // replace a damaged store.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"save", "dump", save.str()}, {"save", "get", save.str(), "girlsname1"},
          {"save", "set", save.str(), "stagelevel", "int", "2"}}) {
      SCOPED_TRACE(args[1]);
      ToolRun r = runTool(args);
      EXPECT_EQ(r.code, 1) << r.out;
      EXPECT_NE(r.out.find("damaged"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find(save.str()), std::string::npos) << r.out;
      EXPECT_TRUE(jbtest::sameBytes(jbtest::bytesOf(save.path()), before))
          << "recovery is the game's, not the tool's: " << jbtest::listing(jbtest::bytesOf(save.path()));
    }
  }
}

TEST_F(SaveToolTest, ReadingLeavesTheFolderAsItWasAndWritingWaitsForTheGameToClose) {
  // Compared after a dump and a get, and before anything writes: names and bytes must both match,
  // so a side file left by a reader counts as a change.
  const jbtest::FolderBytes before = jbtest::bytesOf(save_.path());
  EXPECT_EQ(runTool({"save", "dump", save_.str()}).code, 0);
  EXPECT_EQ(runTool({"save", "get", save_.str(), "AmountMoney"}).out, "1500\n");
  EXPECT_TRUE(jbtest::sameBytes(jbtest::bytesOf(save_.path()), before)) << jbtest::listing(jbtest::bytesOf(save_.path()));

  // A game running on the folder holds it; reading goes on, writing is refused until it closes.
  jb::KeyValueStore::openShared(save_.path());
  ToolRun r = runTool({"save", "set", save_.str(), "AmountMoney", "int", "5"});
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("in use by another running game"), std::string::npos) << r.out;
  // The old value shows both that reading works during the hold and that the refused set changed
  // nothing.
  EXPECT_EQ(runTool({"save", "get", save_.str(), "AmountMoney"}).out, "1500\n");
  // A second game on the same folder is turned away as well, with exit code 3 where the tool gives
  // 1.
  r = jbtest::runGame({"--headless", "--software", "--save-dir", save_.str(), "--seconds", "0.1"});
  EXPECT_EQ(r.code, 3) << r.out;
  EXPECT_NE(r.out.find("in use by another running game"), std::string::npos) << r.out;
  jb::KeyValueStore::closeShared();
  // The same command as the refused one, so only the hold can have made the difference.
  r = runTool({"save", "set", save_.str(), "AmountMoney", "int", "5"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(runTool({"save", "get", save_.str(), "AmountMoney"}).out, "5\n");
}

TEST(CheckTables, TheShippedTablesPass) {
  ToolRun r = runTool({"check-tables", JB_CONTENT_DIR});
  EXPECT_EQ(r.code, 0) << r.out;
}

// Each fault in a copy of the shipped tables is found and named by file, row and column.
TEST(CheckTables, EachFaultIsNamedByFileRowAndColumn) {
  struct Fault {
    const char* what;
    std::function<void(const ContentCopy&)> make;
    std::string expected;  // the start of the problem's description
  };
  // Row 0 is the header and the first line of data is row 1; setCell takes a column as a number
  // from 0 or by its header name. A missing line is named by the row it would have had: with two
  // towns written, row 3 is the first one lacking. Likewise "END,c" in row 2 leaves STAGE2 without
  // its marker, and the problem is put at row 3. The last chapter must close with "GAME", an
  // earlier one with "END".
  const std::vector<Fault> faults = {
      {"letters for a number", [](auto& c) { c.setCell("girlssystem.csv", 3, 3, "abc"); },
       "CSV/girlssystem.csv row 3, column \"NEEDMONEY\": \"abc\" is not a whole number"},
      {"gene number past 10", [](auto& c) { c.setCell("girlssystem.csv", 4, 5, "11"); },
       "CSV/girlssystem.csv row 4, column \"NEEDDNA2\": 11 is outside 0..10"},
      {"weight past 9", [](auto& c) { c.setCell("towngirlssystem.csv", 2, 1, "10"); },
       "CSV/towngirlssystem.csv row 2, column \"PROBABILLY2\": 10 is outside 0..9"},
      {"empty name", [](auto& c) { c.setCell("townsname.csv", 5, 0, ""); },
       "CSV/townsname.csv row 5, column \"TOWNSNAME\": empty"},
      {"photo reward past the money held", [](auto& c) { c.setCell("gamesystem.csv", 1, "PHOTOREWARDPERCENT", "101"); },
       "CSV/gamesystem.csv row 1, column \"PHOTOREWARDPERCENT\": 101 is outside 0..100"},
      {"photo reward taking money", [](auto& c) { c.setCell("gamesystem.csv", 1, "PHOTOREWARDPERCENT", "-20"); },
       "CSV/gamesystem.csv row 1, column \"PHOTOREWARDPERCENT\": -20 is outside 0..100"},
      {"photo reward cap below zero", [](auto& c) { c.setCell("gamesystem.csv", 1, "PHOTOREWARDCAP", "-1"); },
       "CSV/gamesystem.csv row 1, column \"PHOTOREWARDCAP\": -1 is outside 0.."},
      {"photo reward cap as a fraction", [](auto& c) { c.setCell("gamesystem.csv", 1, "PHOTOREWARDCAP", "2.5"); },
       "CSV/gamesystem.csv row 1, column \"PHOTOREWARDCAP\": \"2.5\" is not a whole number"},
      {"renamed column", [](auto& c) { c.setCell("gamesystem.csv", 0, 15, "BUSUTIME"); },
       "CSV/gamesystem.csv row 0, column \"BUSUTIMER\": the header lacks this column"},
      {"long line", [](auto& c) { c.setCell("dnaname.csv", 2, 0, "x,y"); },
       "CSV/dnaname.csv row 2, column 2: the line has 2 cells"},
      {"missing rows", [](auto& c) { c.write("townsname.csv", "TOWNSNAME\n一\n二"); },
       "CSV/townsname.csv row 3, column \"TOWNSNAME\": the row is missing"},
      {"short line", [](auto& c) { c.write("itemsystem.csv", "ITEMPLICE1,ITEMNAMES\n1,a\n2\n3,c\n4,d\n5\n6\n7"); },
       "CSV/itemsystem.csv row 2, column \"ITEMNAMES\": the line ends before this column"},
      {"carriage returns", [](auto& c) { c.write("twitter.csv", "twitter\r\nhello\r\n"); },
       "CSV/twitter.csv row 0, column \"twitter\": the lines end with a carriage return"},
      {"empty story line", [](auto& c) { c.write("text.csv", "STAGE1,STAGE2\na,b\n,c\nEND,GAME"); },
       "CSV/text.csv row 2, column \"STAGE1\": empty line"},
      {"chapter without marker", [](auto& c) { c.write("text.csv", "STAGE1,STAGE2\na,b\nEND,c"); },
       "CSV/text.csv row 3, column \"STAGE2\": the chapter runs out without \"GAME\""},
      {"story ends with END", [](auto& c) { c.write("text.csv", "STAGE1\na\nEND"); },
       "CSV/text.csv row 2, column \"STAGE1\": the chapter should end with \"GAME\""},
      {"missing file", [](auto& c) { fs::remove(c.table("soundsystem.csv")); },
       "CSV/soundsystem.csv: missing or unreadable"},
  };
  for (const auto& f : faults) {
    // A new copy for each fault, so that no fault is found in the wake of an earlier one.
    ContentCopy content(true, false);
    f.make(content);
    jbtest::expectTableProblem(content, f.expected, f.what);
  }
  {
    // Line ends are one problem, not one per line, and do not hide the column.
    ContentCopy content(true, false);
    content.write("twitter.csv", "twitter\r\nhello\r\n");
    content.write("townsname.csv", "TOWNSNAME\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
    // Called directly so that problems can be counted. The two files have 2 and 9 lines, so one
    // problem per line would give 11. A header read as "TOWNSNAME" plus a carriage return would
    // add a missing column.
    auto problems = jarbloom::checkTables(content.path());
    std::string all;
    for (const auto& p : problems) all += p.describe() + "\n";
    EXPECT_EQ(problems.size(), 2u) << all;
  }
  // The program prints the same and fails.
  ContentCopy content(true, false);
  content.setCell("girlssystem.csv", 3, 3, "abc");
  ToolRun r = runTool({"check-tables", content.path().string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("CSV/girlssystem.csv row 3, column \"NEEDMONEY\""), std::string::npos) << r.out;
}

// A text is measured in characters, not bytes: a Chinese name of the limit's length passes, one
// character more is named by file, row and column, by the tool and by every launch of the game.
TEST(CheckTables, ATextLongerThanTheGameDrawsIsNamedAndStopsTheLaunch) {
  using jarbloom::kMaxNameCharacters;
  using jarbloom::kMaxTextCharacters;
  // The character takes three bytes in UTF-8, so n of them are 3n bytes. A check that counted
  // bytes would refuse the names of exactly the limit's length.
  auto chinese = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "美";
    return s;
  };
  struct Case {
    const char* file;
    int row;
    const char* column;
    std::string text;
    bool refused;
  };
  // The limit and the limit plus one are tried on the same cell, once for a name and once for a
  // longer text, which pins the boundary from both sides. The 200,000 letters are there for the
  // length of the message, checked at the end of the loop.
  const std::vector<Case> cases = {
      {"girlssystem.csv", 1, "GIRLSNAME", chinese(kMaxNameCharacters), false},
      {"girlssystem.csv", 1, "GIRLSNAME", chinese(kMaxNameCharacters + 1), true},
      {"girlssystem.csv", 7, "GIRLSNAME", std::string(200000, 'x'), true},
      {"townsname.csv", 3, "TOWNSNAME", std::string(kMaxNameCharacters + 1, 'a'), true},
      {"dnaname.csv", 10, "DNANAME", chinese(kMaxNameCharacters + 1), true},
      {"itemsystem.csv", 4, "ITEMNAMES", chinese(kMaxNameCharacters + 1), true},
      {"girlssystem.csv", 2, "GIRLSEXPLAIN", chinese(kMaxTextCharacters), false},
      {"girlssystem.csv", 2, "GIRLSEXPLAIN", chinese(kMaxTextCharacters + 1), true},
      {"girlssystem.csv", 29, "GIRLSCANEXPLAIN", chinese(kMaxTextCharacters + 1), true},
      {"twitter.csv", 1, "twitter", std::string(kMaxTextCharacters + 1, 'x'), true},
      {"text.csv", 1, "STAGE2", chinese(kMaxTextCharacters + 1), true},
  };
  for (const Case& c : cases) {
    // Stops before the count, so the same string serves to look for the problem and to make sure
    // it is absent.
    const std::string where = std::string("CSV/") + c.file + " row " + std::to_string(c.row) + ", column \"" +
                              c.column + "\": the text has ";
    // The byte count tells apart cases that share file, row and column, such as the first two.
    SCOPED_TRACE(where + std::to_string(c.text.size()) + " bytes");
    ContentCopy content(true, false);
    content.setCell(c.file, c.row, c.column, c.text);
    ToolRun tool = runTool({"check-tables", content.path().string()});
    EXPECT_EQ(tool.code, c.refused ? 1 : 0) << tool.out.substr(0, 2000);
    // Compares two truths, so it also fails when an accepted text is named as a problem.
    EXPECT_EQ(tool.out.find(where) != std::string::npos, c.refused) << tool.out.substr(0, 2000);
    if (!c.refused) continue;
    TempDir save;
    ToolRun game = jbtest::runGame({"--headless", "--software", "--content", content.path().string(), "--save-dir",
                                    save.str(), "--seconds", "0.1"});
    EXPECT_EQ(game.code, 3);
    EXPECT_NE(game.out.find(where), std::string::npos) << game.out.substr(0, 2000);
    // Holds for the 200,000 letter name as well, which would break the bound if the message quoted
    // it.
    EXPECT_LT(game.out.size(), 2000u) << "the message names the text, it does not repeat it";
  }
}

}  // namespace
