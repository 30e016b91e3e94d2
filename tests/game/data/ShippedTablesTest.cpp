// The data tables that ship with the game must let a player reach all of it: the first girl can
// be made and raised from the starting stock, every gene a girl needs walks in a town that opens
// before she is needed, every town has walkers, and the eight towns open one after the other as
// girl types are grown. These tests read the committed tables the way the game reads them (line
// feeds, commas, no quoting, C atoi for numbers) with a small reader of their own, and walk the
// progression a player would follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "game/data/GameRanges.h"

namespace {

using jarbloom::kGenes;
using jarbloom::kGirlTypes;
using jarbloom::kTowns;
using jarbloom::kWalkerKinds;
constexpr int kItems = jarbloom::kItemKinds;
constexpr int kRoomExtensions = 3;
// Distinct girl types that must have been grown to open town n (the room's fixed rule).
constexpr int kTownOpensAt[kTowns + 1] = {0, 0, 3, 5, 10, 15, 20, 25, 27};
// Preservative is refused for a girl whose aging timer is at most this many seconds.
constexpr int kPreservativeRefusedAtOrBelow = 60;

std::vector<std::string> split(const std::string& text, char delim) {
  std::vector<std::string> pieces;
  std::string::size_type start = 0;
  for (;;) {
    auto pos = text.find(delim, start);
    if (pos == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

class Table {
 public:
  explicit Table(std::string name) : name_(std::move(name)) {
    std::ifstream in(std::string(JB_SOURCE_DIR) + "/content/CSV/" + name_, std::ios::binary);
    loaded_ = static_cast<bool>(in);
    std::stringstream buffer;
    buffer << in.rdbuf();
    raw_ = buffer.str();
    lines_ = split(raw_, '\n');
    header_ = split(lines_[0], ',');
    for (const auto& line : lines_) {
      std::map<std::string, std::string> row;
      auto cells = split(line, ',');
      for (std::size_t c = 0; c < cells.size() && c < header_.size(); ++c) row[header_[c]] = cells[c];
      rows_.push_back(std::move(row));
    }
  }

  const std::string& name() const { return name_; }
  bool loaded() const { return loaded_; }
  const std::string& raw() const { return raw_; }
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& header() const { return header_; }

  bool has(int row, const std::string& column) const {
    return row >= 0 && row < static_cast<int>(rows_.size()) && rows_[row].count(column) > 0;
  }

  std::string text(int row, const std::string& column) const {
    if (!has(row, column)) {
      ADD_FAILURE() << name_ << ": row " << row << " has no cell in column " << column;
      return {};
    }
    return rows_[row].at(column);
  }

  int number(int row, const std::string& column) const { return std::atoi(text(row, column).c_str()); }

 private:
  std::string name_;
  bool loaded_ = false;
  std::string raw_;
  std::vector<std::string> lines_;
  std::vector<std::string> header_;
  std::vector<std::map<std::string, std::string>> rows_;
};

std::string col(const char* prefix, int n) { return prefix + std::to_string(n); }

class ShippedTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* name : {"girlssystem.csv", "townsystem.csv", "towngirlssystem.csv", "townsname.csv",
                             "dnaname.csv", "itemsystem.csv", "gamesystem.csv", "soundsystem.csv",
                             "text.csv", "twitter.csv"}) {
      tables_.emplace(name, Table(name));
    }
  }

  static const Table& table(const std::string& name) { return tables_.at(name); }
  static const Table& girls() { return table("girlssystem.csv"); }
  static const Table& walkers() { return table("towngirlssystem.csv"); }
  static const Table& game() { return table("gamesystem.csv"); }
  static const Table& items() { return table("itemsystem.csv"); }

  // Whether walker kind k walks in town t: the town lists it and its weight is not zero.
  static bool walksIn(int kind, int town) {
    return walkers().number(kind, col("STAGE", town)) != 0 && walkers().number(kind, col("PROBABILLY", town)) != 0;
  }

  static std::set<int> genesWalkingIn(int firstTown, int lastTown) {
    std::set<int> genes;
    for (int town = firstTown; town <= lastTown; ++town)
      for (int kind = 1; kind <= kWalkerKinds; ++kind)
        if (walksIn(kind, town))
          for (int g = 1; g <= kGenes; ++g)
            if (walkers().number(kind, col("GETDNA", g)) != 0) genes.insert(g);
    return genes;
  }

  struct Need {
    int gene;
    int count;
  };
  static std::vector<Need> needs(int type) {
    std::vector<Need> out;
    for (int k = 1; k <= 4; ++k) {
      int gene = girls().number(type, col("NEEDDNA", k));
      if (gene != 0) out.push_back({gene, girls().number(type, col("NEEDDNACOUNT", k))});
    }
    return out;
  }

  static std::map<std::string, Table> tables_;
};

std::map<std::string, Table> ShippedTables::tables_;

TEST_F(ShippedTables, EveryTableHasTheRowsAndColumnsTheGameAsksFor) {
  struct Layout {
    std::string file;
    int firstRow, lastRow;
    std::vector<std::string> columns;
  };
  std::vector<Layout> layouts = {
      {"girlssystem.csv", 1, kGirlTypes,
       {"GIRLSNAME", "GIRLSEXPLAIN", "GIRLSCANEXPLAIN", "NEEDMONEY", "NEEDDNA1", "NEEDDNA2", "NEEDDNA3", "NEEDDNA4",
        "NEEDDNACOUNT1", "NEEDDNACOUNT2", "NEEDDNACOUNT3", "NEEDDNACOUNT4", "EYECOUNT", "MOUTHCOUNT",
        "NEEDLEVELUPITEM1", "NEEDLEVELUPITEM2", "NEEDLEVELUPITEM3", "SALEPLICE", "CLOSECANPLICE"}},
      {"townsystem.csv", 1, 1, {"GIRLSCAPA", "GIRLSCREATETIME", "NEEDPERFUMETAPCOUNT", "BACKGROUNDGIRLSCREATETIME"}},
      {"townsystem.csv", 1, kGirlTypes, {}},
      {"towngirlssystem.csv", 1, kWalkerKinds, {}},
      {"townsname.csv", 1, kTowns, {"TOWNSNAME"}},
      {"dnaname.csv", 1, kGenes, {"DNANAME"}},
      {"itemsystem.csv", 1, kItems + kRoomExtensions, {"ITEMPLICE1"}},
      {"itemsystem.csv", 1, kItems, {"ITEMNAMES"}},
      {"gamesystem.csv", 1, 1, {"INITIALMONEY", "BUSUTIMER", "BABATIMER", "PHOTOREWARDPERCENT", "PHOTOREWARDCAP"}},
      {"soundsystem.csv", 1, 3, {}},
      {"twitter.csv", 1, 1, {"twitter"}},
  };
  for (int t = 2; t <= kTowns; ++t) layouts[2].columns.push_back(col("TOWN", t));
  for (int t = 1; t <= kTowns; ++t) {
    layouts[3].columns.push_back(col("PROBABILLY", t));
    layouts[3].columns.push_back(col("STAGE", t));
  }
  for (int g = 1; g <= kGenes; ++g) layouts[3].columns.push_back(col("GETDNA", g));
  for (int k = 1; k <= kItems; ++k) layouts[8].columns.push_back(col("INITIALITEMCOUNT", k));
  for (int g = 1; g <= kGenes; ++g) layouts[8].columns.push_back(col("INITIALDNA", g));
  for (int t = 1; t <= kGirlTypes; ++t) layouts[9].columns.push_back(col("GIRL", t));

  for (const auto& layout : layouts) {
    const Table& t = table(layout.file);
    ASSERT_TRUE(t.loaded()) << layout.file << " is missing";
    for (int row = layout.firstRow; row <= layout.lastRow; ++row)
      for (const auto& column : layout.columns)
        EXPECT_TRUE(t.has(row, column)) << layout.file << ": row " << row << " lacks column " << column;
  }
}

TEST_F(ShippedTables, LinesAreUnixLinesWithNoMoreCellsThanTheHeader) {
  for (const auto& [name, t] : tables_) {
    ASSERT_TRUE(t.loaded()) << name;
    EXPECT_EQ(t.raw().find('\r'), std::string::npos) << name << " has carriage returns";
    EXPECT_EQ(t.raw().find('"'), std::string::npos) << name << " has quotes, which the reader keeps as text";
    std::set<std::string> unique(t.header().begin(), t.header().end());
    EXPECT_EQ(unique.size(), t.header().size()) << name << " repeats a column name";
    for (std::size_t i = 0; i < t.lines().size(); ++i)
      EXPECT_LE(split(t.lines()[i], ',').size(), t.header().size()) << name << ": line " << i << " is too long";
  }
}

TEST_F(ShippedTables, NamesAndTextsAreFilledIn) {
  struct Texts {
    std::string file, column;
    int rows;
  };
  for (const auto& [file, column, rows] :
       std::vector<Texts>{{"girlssystem.csv", "GIRLSNAME", kGirlTypes}, {"girlssystem.csv", "GIRLSEXPLAIN", kGirlTypes},
                          {"girlssystem.csv", "GIRLSCANEXPLAIN", kGirlTypes}, {"townsname.csv", "TOWNSNAME", kTowns},
                          {"dnaname.csv", "DNANAME", kGenes}, {"twitter.csv", "twitter", 1}}) {
    for (int row = 1; row <= rows; ++row) EXPECT_FALSE(table(file).text(row, column).empty()) << file << " row " << row;
  }
  // The shop lists the items under these names and the girl popup labels its buttons the same way.
  const char* itemNames[kItems + 1] = {"", "开罐器", "护手霜", "化妆品", "防腐剂"};
  for (int k = 1; k <= kItems; ++k) EXPECT_EQ(items().text(k, "ITEMNAMES"), itemNames[k]);
}

TEST_F(ShippedTables, FirstGirlTypeCanBeMadeAndRaisedFromTheStartingStock) {
  EXPECT_LE(girls().number(1, "NEEDMONEY"), game().number(1, "INITIALMONEY"));
  for (const auto& need : needs(1))
    EXPECT_LE(need.count, game().number(1, col("INITIALDNA", need.gene))) << "gene " << need.gene;
  // The room tutorial raises the first can before the shop can be opened, so the starting items
  // must cover every level of girl type 1.
  for (int level = 1; level <= 3; ++level)
    EXPECT_LE(girls().number(1, col("NEEDLEVELUPITEM", level)), game().number(1, col("INITIALITEMCOUNT", level)))
        << "level " << level;
}

TEST_F(ShippedTables, GirlRequirementsAreWellFormed) {
  for (int type = 1; type <= kGirlTypes; ++type) {
    std::set<int> seen;
    for (int k = 1; k <= 4; ++k) {
      int gene = girls().number(type, col("NEEDDNA", k));
      int count = girls().number(type, col("NEEDDNACOUNT", k));
      EXPECT_GE(gene, 0) << "type " << type;
      EXPECT_LE(gene, kGenes) << "type " << type;
      // A count without a gene is never charged; a gene without a count would be free.
      EXPECT_EQ(gene != 0, count > 0) << "type " << type << " row " << k;
      // The workshop checks and charges each row on its own: a repeated gene would pass the check
      // with too few genes held and then drive the stock negative.
      if (gene != 0) {
        EXPECT_TRUE(seen.insert(gene).second) << "type " << type << " needs gene " << gene << " twice";
      }
    }
    EXPECT_FALSE(seen.empty()) << "type " << type << " needs no gene";
    EXPECT_GT(girls().number(type, "NEEDMONEY"), 0) << "type " << type;
    EXPECT_GT(girls().number(type, "EYECOUNT"), 0) << "type " << type;
    for (int level = 1; level <= 3; ++level)
      EXPECT_GE(girls().number(type, col("NEEDLEVELUPITEM", level)), 1) << "type " << type << " level " << level;
  }
}

TEST_F(ShippedTables, EveryTownHasWalkersAndEveryWalkerGivesGenes) {
  for (int town = 1; town <= kTowns; ++town) {
    int walking = 0;
    for (int kind = 1; kind <= kWalkerKinds; ++kind) {
      int weight = walkers().number(kind, col("PROBABILLY", town));
      EXPECT_GE(weight, 0) << "kind " << kind << " town " << town;
      EXPECT_LE(weight, 9) << "kind " << kind << " town " << town;
      if (walksIn(kind, town)) ++walking;
    }
    EXPECT_GE(walking, 1) << "nobody walks in town " << town;
  }
  for (int kind = 1; kind <= kWalkerKinds; ++kind) {
    int genes = 0;
    for (int g = 1; g <= kGenes; ++g) genes += walkers().number(kind, col("GETDNA", g)) != 0;
    EXPECT_GE(genes, 1) << "walker kind " << kind << " gives nothing";
  }
}

TEST_F(ShippedTables, EveryNeededGeneWalksInSomeTown) {
  std::set<int> available = genesWalkingIn(1, kTowns);
  for (int type = 1; type <= kGirlTypes; ++type)
    for (const auto& need : needs(type))
      EXPECT_TRUE(available.count(need.gene)) << "gene " << need.gene << " of type " << type << " is given nowhere";
}

// Plays the unlock order: with the towns open so far, every type whose genes all walk in them
// can be grown; growing enough distinct types opens the next town.
TEST_F(ShippedTables, AllTownsAndGirlTypesOpenUpInOrder) {
  int townsOpen = 1;
  std::set<int> grown;
  for (bool changed = true; changed;) {
    changed = false;
    std::set<int> genes = genesWalkingIn(1, townsOpen);
    for (int type = 1; type <= kGirlTypes; ++type) {
      auto need = needs(type);
      bool makeable = std::all_of(need.begin(), need.end(), [&](const Need& n) { return genes.count(n.gene) > 0; });
      if (makeable && grown.insert(type).second) changed = true;
    }
    while (townsOpen < kTowns && static_cast<int>(grown.size()) >= kTownOpensAt[townsOpen + 1]) {
      ++townsOpen;
      changed = true;
    }
  }
  EXPECT_EQ(townsOpen, kTowns) << "stuck with " << grown.size() << " girl types grown";
  EXPECT_EQ(static_cast<int>(grown.size()), kGirlTypes);
}

TEST_F(ShippedTables, SellingGirlsPaysForCansItemsAndRoomExtensions) {
  for (int k = 1; k <= kItems; ++k) EXPECT_GT(items().number(k, "ITEMPLICE1"), 0) << "item " << k;
  for (int type = 1; type <= kGirlTypes; ++type) {
    int cost = girls().number(type, "NEEDMONEY");
    for (int level = 1; level <= 3; ++level)
      cost += girls().number(type, col("NEEDLEVELUPITEM", level)) * items().number(level, "ITEMPLICE1");
    int profit = girls().number(type, "SALEPLICE") - cost;
    EXPECT_GT(profit, 0) << "raising type " << type << " loses money";
    // Making a can and selling it unopened must not pay.
    EXPECT_LT(girls().number(type, "CLOSECANPLICE"), girls().number(type, "NEEDMONEY")) << "type " << type;
  }
  int previous = 0;
  for (int level = 1; level <= kRoomExtensions; ++level) {
    int price = items().number(kItems + level, "ITEMPLICE1");
    EXPECT_GT(price, previous) << "extension after room level " << level;
    previous = price;
  }
}

TEST_F(ShippedTables, AgingLeavesRoomForPreservative) {
  int busu = game().number(1, "BUSUTIMER");
  int baba = game().number(1, "BABATIMER");
  EXPECT_GT(busu, 0);
  // One preservative must take back more than the margin below which it is refused, and a girl
  // must age within a play session for preservative to matter at all.
  EXPECT_GT(baba / 3, kPreservativeRefusedAtOrBelow);
  EXPECT_LE(baba, 3600);
}

TEST_F(ShippedTables, VoiceLengthsMoveTheMouth) {
  const Table& sounds = table("soundsystem.csv");
  for (int line = 1; line <= 3; ++line)
    for (int type = 1; type <= kGirlTypes; ++type)
      EXPECT_GE(static_cast<int>(sounds.number(line, col("GIRL", type)) / 2.5), 1)
          << "girl " << type << " line " << line << " would speak with a still mouth";
}

bool everyCharacterIsThreeBytes(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    auto lead = static_cast<unsigned char>(s[i]);
    if ((lead & 0xF0) != 0xE0 || i + 2 >= s.size() || (static_cast<unsigned char>(s[i + 1]) & 0xC0) != 0x80 ||
        (static_cast<unsigned char>(s[i + 2]) & 0xC0) != 0x80)
      return false;
    i += 3;
  }
  return true;
}

TEST_F(ShippedTables, StoryChaptersEndWithMarkersAndTypeWholeCharacters) {
  const Table& story = table("text.csv");
  int chapters = 0;
  while (std::find(story.header().begin(), story.header().end(), col("STAGE", chapters + 1)) != story.header().end())
    ++chapters;
  ASSERT_GE(chapters, 2);
  EXPECT_EQ(chapters, static_cast<int>(story.header().size())) << "columns other than STAGE1..STAGEn";
  EXPECT_LE(chapters, 9) << "chapter pictures are named with one digit";
  for (int chapter = 1; chapter <= chapters; ++chapter) {
    const std::string column = col("STAGE", chapter);
    int row = 1;
    std::string cell;
    for (; story.has(row, column); ++row) {
      cell = story.text(row, column);
      if (cell == "END" || cell == "GAME" || cell == "NEXT") break;
      EXPECT_FALSE(cell.empty()) << column << " row " << row;
      // The story types three bytes at a time: a shorter character would be split mid-way.
      EXPECT_TRUE(everyCharacterIsThreeBytes(cell)) << column << " row " << row << ": " << cell;
    }
    ASSERT_TRUE(story.has(row, column)) << column << " runs out without a marker";
    EXPECT_GT(row, 1) << column << " is empty";
    // "NEXT" only shows a button that does nothing; the story would hang there.
    EXPECT_EQ(cell, chapter < chapters ? "END" : "GAME") << column << " row " << row;
  }
}

}  // namespace
