// The saved-state accessors and the key registry: defaults, table defaults read while a key is
// absent, the exact keys written, flushing, and keys that never coincide.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/data/Amountdata.h"
#include "game/data/SaveKeys.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/StoreDump.h"

namespace keys = jarbloom::keys;

namespace {

using jb::KeyValueStore;

// The tests read and write game amounts through static accessors that work on one shared store,
// with starting amounts taken from a content table. Each test therefore gets its own one-row
// gamesystem.csv, whose money, item and gene values all differ so that a mixed-up column shows,
// and its own save folder opened as the shared store. The store must be open before an accessor
// runs and is closed after each test, while the folder object still exists.
class AmountdataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_.write("gamesystem.csv",
                   "INITIALMONEY,INITIALITEMCOUNT1,INITIALITEMCOUNT2,INITIALITEMCOUNT3,INITIALITEMCOUNT4,"
                   "INITIALDNA1,INITIALDNA2,INITIALDNA3,INITIALDNA4,INITIALDNA5,INITIALDNA6,INITIALDNA7,"
                   "INITIALDNA8,INITIALDNA9,INITIALDNA10,BUSUTIMER,BABATIMER\n"
                   "1234,11,12,13,14,21,22,23,24,25,26,27,28,29,30,600,900\n");
    KeyValueStore::openShared(save_.path());
  }
  void TearDown() override { KeyValueStore::closeShared(); }
  KeyValueStore& store() { return KeyValueStore::shared(); }
  // Closes and reopens the store on the same folder, so what a test reads next comes from disk and
  // not from memory. A save that was never flushed would be missing here.
  void reopen() {
    KeyValueStore::closeShared();
    KeyValueStore::openShared(save_.path());
  }
  // Columns count from 0 and row 1 is the data row below the header: column 3 is
  // INITIALITEMCOUNT3, and column 11 is INITIALDNA7, since the ten gene columns start at 5. The
  // cache is cleared last so that the next read parses the edited file.
  void changeTable(int money, int item3, int gene7) {
    content_.setCell("gamesystem.csv", 1, 0, std::to_string(money));
    content_.setCell("gamesystem.csv", 1, 3, std::to_string(item3));
    content_.setCell("gamesystem.csv", 1, 11, std::to_string(gene7));
    GetCSVdata::clearCache();
  }

  jbtest::ContentCopy content_{false, false};
  // Must stay below content_: members are built in order of declaration, and this one takes its
  // path from content_.
  jbtest::ContentRootScope scope_{content_.path()};
  jbtest::TempDir save_;
};

TEST_F(AmountdataTest, StockReadsTheTableUntilSavedAndNeverAfter) {
  EXPECT_EQ(Amountdata::amountMoney(), 1234);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(Amountdata::amountItem(k), 10 + k) << "item " << k;
  for (int g = 1; g <= 10; ++g) EXPECT_EQ(Amountdata::amountGene(g), 20 + g) << "gene " << g;
  // A read that stored its default would freeze the old table value, and the table change below
  // would go unnoticed.
  EXPECT_TRUE(store().entries().empty()) << "reading wrote a key";

  changeTable(500, 33, 77);  // still absent: each read looks at the table again
  EXPECT_EQ(Amountdata::amountMoney(), 500);
  EXPECT_EQ(Amountdata::amountItem(3), 33);
  EXPECT_EQ(Amountdata::amountGene(7), 77);

  Amountdata::amountMoneySave(9);
  Amountdata::amountItemSave(3, 0);
  Amountdata::amountGeneSave(7, 2);
  // The table now says 1 for all three, a value none of the saves used, so a fall-back to the
  // table cannot pass for a saved 9, 0 or 2.
  changeTable(1, 1, 1);
  reopen();  // the saves were flushed
  EXPECT_EQ(Amountdata::amountMoney(), 9);
  EXPECT_EQ(Amountdata::amountItem(3), 0) << "a saved 0 is a value, not an absent key";
  EXPECT_EQ(Amountdata::amountGene(7), 2);
  EXPECT_EQ(Amountdata::amountItem(2), 12) << "the other kinds still come from the table";
}

TEST_F(AmountdataTest, FixedDefaultsOnAFreshStore) {
  struct Case {
    const char* name;
    std::function<double()> read;
    double expected;
  };
  // Each reader's int, bool or float result is widened to double so that one table can hold them
  // all. The scale is written 0.45f because a float 0.45 widened to double is not close enough to
  // the double 0.45 for EXPECT_DOUBLE_EQ.
  const std::vector<Case> cases = {
      {"stagelevel", [] { return Amountdata::stagelevel(); }, 1},
      {"amountCan", [] { return Amountdata::amountCan(5); }, 0},
      {"amountPutCan", [] { return Amountdata::amountPutCan(); }, 0},
      {"putCanLevel", [] { return Amountdata::putCanLevel(40); }, 1},
      {"emptyCan", [] { return Amountdata::emptyCan(1); }, 0},
      {"canPositionX", [] { return Amountdata::canPositionX(3); }, 0},
      {"canPositionY", [] { return Amountdata::canPositionY(3); }, 0},
      {"putcantype", [] { return Amountdata::putcantype(2); }, 1},
      {"itemusing", [] { return Amountdata::itemusing(2); }, 0},
      {"babyType", [] { return Amountdata::babyType(2); }, 1},
      {"pastBijoNumber", [] { return Amountdata::pastBijoNumber(2); }, 1},
      {"unlockgirls", [] { return Amountdata::unlockgirls(29); }, 0},
      {"unlockcans", [] { return Amountdata::unlockcans(29); }, 0},
      {"putCanNow", [] { return Amountdata::putCanNow(); }, 0},
      {"myPositonX", [] { return Amountdata::myPositonX(); }, -306.5},
      {"myPositionY", [] { return Amountdata::myPositionY(); }, 0},
      {"myScale", [] { return Amountdata::myScale(); }, 0.45f},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.read(), c.expected) << c.name;
}

TEST_F(AmountdataTest, SavesWriteTheExactKeysAndFlush) {
  Amountdata::stagelevelSave(3);
  Amountdata::amountCanSave(12, 4);
  Amountdata::amountPutCanSave(6);
  Amountdata::putCanLevelSave(40, 5);
  Amountdata::emptyCanSave(1, true);
  // The floats in this test have exact binary forms, so their dumped text can be compared
  // literally.
  Amountdata::canPositionXSave(2, 12.5f);
  Amountdata::canPositionYSave(2, -3.25f);
  Amountdata::putcantypesave(3, 41);
  Amountdata::itemusingSave(4, 2);
  Amountdata::babyTypeSave(5, 3);
  Amountdata::pastBijoNumberSave(6, 17);
  Amountdata::unlockgirlsSave(7, true);
  // The saver takes a number but the key holds a bool: 5 is stored as true and 0 as false.
  Amountdata::unlockcansSave(8, 5);
  Amountdata::unlockcansSave(9, 0);
  Amountdata::putCanNowSave(11);
  Amountdata::myPositionXSave(-100.0f);
  Amountdata::myPositionYSave(20.0f);
  Amountdata::myScaleSave(0.75f);
  reopen();
  const jbtest::StoreDump got = jbtest::dumpOf(store());
  const jbtest::StoreDump expected = {
      {"stagelevel", "int 3"},         {"amountCan12", "int 4"},        {"amountPutCan", "int 6"},
      {"putCanLevel40", "int 5"},      {"emptyCan1", "bool true"},      {"canPositionX2", "float 12.5"},
      {"canPositionY2", "float -3.25"}, {"putcantype3", "int 41"},       {"itemusing4", "int 2"},
      {"babyType5", "int 3"},          {"pastBijoNumber6", "int 17"},   {"unlockgirls7", "bool true"},
      {"unlockcans8", "bool true"},    {"unlockcans9", "bool false"},   {"putCanNow", "int 11"},
      {"myPositonX", "float -100"},    {"myPositionY", "float 20"},     {"myScale", "float 0.75"},
  };
  // Comparing the whole dump also catches an extra or misspelled key, which reading values back
  // through the accessors would miss.
  EXPECT_EQ(got, expected);
  EXPECT_FLOAT_EQ(Amountdata::myPositonX(), -100.0f);
  EXPECT_FLOAT_EQ(Amountdata::canPositionY(2), -3.25f);
  EXPECT_TRUE(Amountdata::unlockcans(8));
}

TEST_F(AmountdataTest, OnlyTheMisspelledXPositionIsRead) {
  // With only this spelling present, the reader must still give its default; 55 would mean it
  // looked here.
  store().setFloat("myPositionX", 55.0f);
  EXPECT_FLOAT_EQ(Amountdata::myPositonX(), -306.5f);
  store().setFloat("myPositonX", 44.0f);
  EXPECT_FLOAT_EQ(Amountdata::myPositonX(), 44.0f);
}

TEST_F(AmountdataTest, ShowInterstitialWrittenAsIntegerZeroReadsFalse) {
  store().setInt(keys::key(keys::showinterstitial), 0);
  EXPECT_FALSE(keys::readBool(keys::showinterstitial));
  // 2 rather than 1 shows that any non-zero integer counts as true, not just 1.
  store().setInt(keys::key(keys::showinterstitial), 2);
  EXPECT_TRUE(keys::readBool(keys::showinterstitial));
}

TEST(SaveKeys, FormsPlainDecimalKeysAndRejectsTheWrongIndexCount) {
  using namespace jarbloom::keys;
  // Indices are joined without a separator, so 1 and 12 give 112.
  EXPECT_EQ(key(needgene, 1, 12), "needgene112");
  EXPECT_EQ(key(girlsrandom, 0, 8), "girlsrandom08");
  EXPECT_EQ(key(getgirlsnege, 16, 10), "getgirlsnege1610");
  EXPECT_EQ(key(amountItem, {4}), "amountItem4");
  EXPECT_EQ(key(myPositonX), "myPositonX");
  EXPECT_THROW(key(needgene, 1), std::logic_error);
  EXPECT_THROW(key(AmountMoney, 1), std::logic_error);
  EXPECT_THROW(readInt(AmountMoney), std::logic_error) << "table defaults go through Amountdata";
  EXPECT_THROW(readInt(endstory), std::logic_error) << "wrong type";
}

// Every index of a range; the walker positions' long range by its first 250 and its last 20, which
// covers every digit count the keys can have.
std::vector<int> indicesOf(const keys::IndexRange& r) {
  std::vector<int> out;
  for (int v = r.first; v <= r.last; ++v) {
    // For a range 1 to 1000, the values 1 to 250 are taken, then v jumps from 251 to 980 and runs
    // on to 1000. The second condition stops the jump from repeating, which would loop forever at
    // the end, and leaves short ranges whole.
    if (v - r.first >= 250 && r.last - v >= 20) v = r.last - 20;
    out.push_back(v);
  }
  return out;
}

// Within their ranges, no two keys of one pattern (or of two patterns) are the same text, and
// every key maps back to the pattern and indices that formed it.
TEST(SaveKeys, KeysNeverCoincideAndMatchBack) {
  using namespace jarbloom::keys;
  // Shared by all patterns, so a clash between two of them is found as well as one within a
  // pattern. Joined indices make this possible: 1, 12 and 11, 2 would both end in 112 if a
  // pattern's ranges allowed both.
  std::map<std::string, std::string> seen;
  int checked = 0;
  for (const KeySpec* keySpec : all()) {
    int placeholders = 0;
    for (size_t p = keySpec->pattern.find("%d"); p != std::string_view::npos; p = keySpec->pattern.find("%d", p + 2))
      ++placeholders;
    // The arity decides below how many indices are passed, so it must agree with the pattern
    // first.
    ASSERT_EQ(placeholders, keySpec->arity) << keySpec->pattern;
    auto visit = [&](std::vector<int> idx) {
      std::string k = idx.empty() ? key(*keySpec) : idx.size() == 1 ? key(*keySpec, idx[0]) : key(*keySpec, idx[0], idx[1]);
      // On a duplicate, emplace keeps the earlier entry, so the message can name both patterns.
      auto [it, fresh] = seen.emplace(k, std::string(keySpec->pattern));
      EXPECT_TRUE(fresh) << k << " formed by " << keySpec->pattern << " and " << it->second;
      auto m = match(k);
      // Inside the lambda a failed ASSERT leaves only this visit, before m is dereferenced; the
      // loops go on.
      ASSERT_TRUE(m.has_value()) << k;
      EXPECT_EQ(m->keySpec, keySpec) << k;
      EXPECT_EQ(m->indices, idx) << k;
      ++checked;
    };
    if (keySpec->arity == 0) {
      visit({});
    } else if (keySpec->arity == 1) {
      for (int a : indicesOf(keySpec->index[0])) visit({a});
    } else {
      for (int a : indicesOf(keySpec->index[0]))
        for (int b : indicesOf(keySpec->index[1])) visit({a, b});
    }
  }
  // Guards against an empty registry or empty ranges, with which the loops would check nothing and
  // pass.
  EXPECT_GT(checked, 1000);
  EXPECT_FALSE(match("myPositionX").has_value());
  EXPECT_FALSE(match("needgene5").has_value()) << "gene slot 5 does not exist";
  // key() writes 12 without a leading zero, so accepting 012 would give one entry two spellings.
  EXPECT_FALSE(match("amountCan012").has_value());
}

}  // namespace
