// Saved values only a damaged or hand-edited save can hold, met by the real game at launch: each
// is read as the nearest value the game can use, with one warning naming its key, and the game
// plays on (the store keeps what it held until the game writes that key again). Counted on: the
// room level, the money, the save's copy of the recipes, the story chapter, long saved texts, the
// tutorial flags and the header's can count.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/Log.h"
#include "engine/text/LabelAtlas.h"
#include "game/data/SaveKeys.h"
#include "game/data/TextLimits.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"
#include "tests/game/room/RoomTouchSupport.h"
#include "tests/support/RunTool.h"

namespace {

namespace K = jarbloom::keys;
using roomtouch::Slot;
using roomtouch::Tutorials;

// The log sink captures nothing and writes here, so the list outlives a single launch and is
// shared by the fixture's tests; launchOn empties it before the launch it measures.
std::vector<std::string>& logged() {
  static std::vector<std::string> lines;
  return lines;
}

class SavedValues : public roomtouch::RoomTouchFixture {
 protected:
  void SetUp() override {
    RoomTouchFixture::SetUp();
    // The sink is handed a view, and emplace_back builds a string of its own from it, so the lines
    // can still be read after the log call has returned.
    jb::setLogSink([](std::string_view line) { logged().emplace_back(line); });
  }
  void TearDown() override {
    RoomTouchFixture::TearDown();
    // Taken out after the base teardown, so lines logged while the game is closed still have a
    // sink to go to.
    jb::setLogSink(nullptr);
  }
  // Prepares the save and launches the game on it, with only this launch's warnings kept.
  void launchOn(const std::vector<Slot>& slots, Tutorials t, const std::function<void(jb::KeyValueStore&)>& write,
                int frames = 10) {
    // The tests call this once per case, so the game of the case before is let go before the save
    // is prepared again.
    h_.reset();
    prepare(slots, t, write);
    // Several cases break the same key. Warnings already given must be forgotten, or a later case
    // could count 0 where it expects 1. Both resets come after prepare, so what preparing the save
    // logs is not counted.
    jb::resetWarnOnce();
    logged().clear();
    launch(frames);
  }
  // Warnings of this launch that name `key` in quotes.
  int warningsAbout(const std::string& key) const {
    int n = 0;
    // The quotes keep needmoney1 from matching a line about needmoney12. Lines are counted, not
    // occurrences, so a line naming the key twice counts once.
    for (const auto& line : logged()) n += line.find("\"" + key + "\"") != std::string::npos ? 1 : 0;
    return n;
  }
  // Joins the labels from last to first: labels holding "5" and then "2" read as "25". An empty
  // vector gives an empty text.
  static std::string shown(const std::vector<std::shared_ptr<jb::LabelAtlas>>& digits) {
    std::string text;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) text += (*it)->getString();
    return text;
  }
};

TEST_F(SavedValues, ANumberTheGameCannotUseIsReadAsTheNearestWithOneWarning) {
  struct Case {
    std::string key;
    int saved;
    int used;
    // A function rather than a value, because the number has to be fetched after the launch and
    // not when the table of cases is built.
    std::function<int()> read;
  };
  auto roomLevel = [] { return TopScroll::roomlevel; };
  auto money = [] { return RoomLayer::amountMoney; };
  // The cases step just past the limits and out to the ends of int. Room levels run from 1 to 4,
  // so 0 becomes 1 and 5 becomes 4; needgene stops at 10, so 12 becomes 10; money and the other
  // recipe numbers stop at 0 from below.
  const std::vector<Case> cases = {
      {K::key(K::stagelevel), 3, 3, roomLevel},  // a level the room has: no warning
      {K::key(K::stagelevel), 0, 1, roomLevel},
      {K::key(K::stagelevel), -3, 1, roomLevel},
      {K::key(K::stagelevel), INT_MIN, 1, roomLevel},
      {K::key(K::stagelevel), 5, 4, roomLevel},
      {K::key(K::stagelevel), INT_MAX, 4, roomLevel},
      {K::key(K::AmountMoney), -1, 0, money},
      {K::key(K::AmountMoney), INT_MIN, 0, money},
      {K::key(K::needmoney, 1), -500, 0, [] { return RoomLayer::needmoney[1]; }},
      {K::key(K::needmoney, 29), INT_MIN, 0, [] { return RoomLayer::needmoney[29]; }},
      {K::key(K::needgenecount, 1, 1), -3, 0, [] { return RoomLayer::needgenecount[1][1]; }},
      {K::key(K::needgene, 2, 7), -1, 0, [] { return RoomLayer::needgene[2][7]; }},
      {K::key(K::needgene, 2, 7), 12, 10, [] { return RoomLayer::needgene[2][7]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " saved as " + std::to_string(c.saved));
    launchOn({{1, 4, 3}}, {}, [&](jb::KeyValueStore& s) { s.setInt(c.key, c.saved); });
    ASSERT_TRUE(room_) << "the game plays on";
    EXPECT_EQ(c.read(), c.used);
    // A value used as saved must stay silent: level 3 read as 3 expects no warning, level 5 read
    // as 4 expects one.
    EXPECT_EQ(warningsAbout(c.key), c.saved == c.used ? 0 : 1);
    if (c.key == K::key(K::stagelevel)) {
      // The room must be built from the corrected level too: a saved 5 has to give the size and
      // offset of level 4.
      EXPECT_EQ(room_->getContentSize(), RoomLayer::roomSizeFor(c.used)) << "the room of the level used";
      EXPECT_FLOAT_EQ(room_->geometry.roomYOffset, RoomLayer::roomOffsets(c.used).y);
    }
    if (c.key == K::key(K::AmountMoney)) {
      EXPECT_EQ(shown(room_->counters.moneyDigits), "0") << "no debt drawn without its sign";
    }
    EXPECT_EQ(h_->store().getInt(c.key), c.saved) << "the save is not rewritten by reading it";
  }
}

TEST_F(SavedValues, ASavedNameLongerThanTheLimitIsCutWithOneWarning) {
  struct Case {
    const char* what;
    std::string unit;  // one character
    size_t characters;
  };
  // The limit counts characters, not bytes. "美" takes three bytes in UTF-8, so a name of
  // kMaxNameCharacters of them is three times that many bytes and must still pass uncut and
  // without a warning.
  const Case cases[] = {
      {"a latin name at the limit", "a", jarbloom::kMaxNameCharacters},
      {"a chinese name at the limit", "美", jarbloom::kMaxNameCharacters},
      {"one character over", "美", jarbloom::kMaxNameCharacters + 1},
      {"two million characters", "x", 2000000},
  };
  const std::string key = K::key(K::girlsname, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name;
    // Appended unit by unit, as the string constructor that repeats a char could not repeat a
    // character of several bytes.
    for (size_t i = 0; i < c.characters; ++i) name += c.unit;
    launchOn({{1, 4, 3}}, {}, [&](jb::KeyValueStore& s) { s.setString(key, name); });
    ASSERT_TRUE(room_);
    const bool longer = c.characters > jarbloom::kMaxNameCharacters;
    std::string expected;
    for (size_t i = 0; i < std::min(c.characters, jarbloom::kMaxNameCharacters); ++i) expected += c.unit;
    EXPECT_EQ(RoomLayer::girlsname[5], expected) << "cut between whole characters";
    EXPECT_EQ(warningsAbout(key), longer ? 1 : 0);
    EXPECT_EQ(h_->store().getString(key).size(), name.size()) << "the save keeps it";
  }
}

// Flags hold only as an unbroken run from t2 on, and a step whose can is absent falls back
// further. Unlike the numbers above, the corrected flags are written back to the save.
TEST_F(SavedValues, TutorialFlagsThatCannotGoOnGoBackToTheFirstStepNotDone) {
  struct Case {
    const char* what;
    Tutorials saved;
    std::vector<Slot> slots;
    Tutorials resumed;
    const char* prompt;  // a text of the step the room shows, "" for none
    bool canArriving = false;  // the workshop's put sent a can to the room
  };
  const Tutorials none{false, false, false, false, false};
  const Tutorials town{true, false, false, false, false};
  const Tutorials firstCan{true, true, true, false, false};
  // Uses the default flags of Tutorials, which the last case counts as everything done: no prompt,
  // no warning, nothing changed.
  const Tutorials all{};
  const std::vector<Slot> growing = {{1, 2, 1}};
  // With t2, t3 and t4 set, an empty table or a lone girl at level 4 leads back to t2 alone, while
  // a can at level 2 keeps all three. With t6 set but not t5, t6 is cleared and the first three
  // stay.
  const std::vector<Case> cases = {
      {"the can step saved without its drop", {true, true, false, false, false}, {}, town, "我们这就开始培育美女！"},
      {"the same with the can on its way", {true, true, false, false, false}, {}, {true, true, false, false, false},
       "触摸罐头后不要松手，", true},
      {"the girl step with an empty table", firstCan, {}, town, "我们这就开始培育美女！"},
      {"the girl step with only a grown girl", firstCan, {{1, 4, 1}}, town, "我们这就开始培育美女！"},
      {"the girl step with a can to grow", firstCan, growing, firstCan, "点击罐头！"},
      {"later steps without the town", {false, true, true, true, true}, growing, none, "从罐头中培育美女，"},
      {"the tips saved before the girl", {true, true, true, false, true}, growing, firstCan, "点击罐头！"},
      {"the girl saved before the can", {true, false, false, true, true}, growing, town, "我们这就开始培育美女！"},
      {"everything done", all, {}, all, ""},
  };
  const char* prompts[] = {"从罐头中培育美女，", "我们这就开始培育美女！", "触摸罐头后不要松手，", "点击罐头！"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This is a static that outlives a launch, so it is set for each case, back to 0 as well;
    // otherwise the can of the second case would still be on its way in the third. The matching
    // switch goes into the save below.
    RoomLayer::putcanimmydetype = c.canArriving ? 1 : 0;
    launchOn(c.slots, c.saved, [&](jb::KeyValueStore& s) { s.setBool(K::key(K::putcanimmydeswich), c.canArriving); });
    ASSERT_TRUE(room_);
    h_->seconds(1);
    // All four prompts are looked up in each case, so a prompt of another step fails the test, and
    // an empty c.prompt demands that none of them shows.
    for (const char* p : prompts) EXPECT_EQ(bool(h_->byText(p)), std::string(p) == c.prompt) << p;
    const bool changed = c.saved.t2 != c.resumed.t2 || c.saved.t3 != c.resumed.t3 || c.saved.t4 != c.resumed.t4 ||
                         c.saved.t5 != c.resumed.t5 || c.saved.t6 != c.resumed.t6;
    int warnings = 0;
    // One warning covers the flags together: going from firstCan to town clears both t3 and t4 and
    // still expects a single line.
    for (const auto& line : logged()) warnings += line.find("tutorial flags") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, changed ? 1 : 0);
    // Saved back in order, so the town and the workshop read the same.
    EXPECT_EQ(onDiskBool(K::tutorial2), c.resumed.t2);
    EXPECT_EQ(onDiskBool(K::tutorial3), c.resumed.t3);
    EXPECT_EQ(onDiskBool(K::tutorial4), c.resumed.t4);
    EXPECT_EQ(onDiskBool(K::tutorial5), c.resumed.t5);
    EXPECT_EQ(onDiskBool(K::tutorial6), c.resumed.t6);
  }
}

TEST_F(SavedValues, TheHeaderCountsTheCansTheRoomShows) {
  struct Case {
    const char* what;
    std::vector<Slot> slots;
    int placed;  // "amountPutCan"
    const char* shown;
  };
  // The saved count may exceed what can be drawn. In the last case amountPutCan says 3, but the
  // slots at levels 0 and -2 are not shown, which leaves the one at level 5 and a header of "1".
  const Case cases[] = {
      {"every slot shown", {{1, 4, 3}, {2, 1, 5, 900, 500}}, 2, "2"},
      {"one slot saved at level 9", {{1, 4, 3}, {2, 9, 5, 900, 500}}, 2, "1"},
      {"one at level 0 and one at -2", {{1, 0, 3}, {2, -2, 5, 900, 500}, {3, 5, 41, 600, 500}}, 3, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    launchOn(c.slots, {}, [&](jb::KeyValueStore& s) { s.setInt(K::key(K::amountPutCan), c.placed); });
    ASSERT_TRUE(room_);
    EXPECT_EQ(shown(room_->counters.canDigits), c.shown);
    // Ties the header to the sprites really in the room, so the two cannot agree with the table
    // separately and differ from each other.
    EXPECT_EQ(int(room_->sprites.mainSprites.size()), std::stoi(c.shown));
  }
}

// The story is what a fresh launch shows, so it is driven through the program itself: a chapter
// past the end opened nothing (exit 3, blaming text.csv) on every launch.
TEST(SavedStoryChapter, AChapterTheStoryDoesNotHaveShowsTheNearestAndThePlayerGoesOn) {
  struct Case {
    int saved;
    int shown;
  };
  // The chapters shown are 1 and 2: a saved 3 or 99 shows 2, and 0 or INT_MIN shows 1.
  const Case cases[] = {{1, 1}, {2, 2}, {3, 2}, {8, 2}, {99, 2}, {0, 1}, {-7, 1}, {INT_MIN, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    jbtest::TempDir save;
    auto set = jbtest::runTool({"save", "set", save.str(), "readTextStage", "int", std::to_string(c.saved)});
    ASSERT_EQ(set.code, 0) << set.out;
    const std::string script = (save.path() / "story.script").string();
    {
      // The inner block closes the stream, so the whole script is on disk before the game, a
      // process of its own, opens it.
      std::ofstream out(script);
      // A saved 99 makes this expect op_02.png. The script then skips the story and waits for the
      // header picture, which proves that the player gets past it.
      out << "wait 0.1\nexpect-picture op_0" << c.shown << ".png\nwait 2.5\ntap-picture skip.png\nwait 4.5\n"
          << "expect-picture bg_header_yellow.png\n";
    }
    auto game = jbtest::runGame({"--headless", "--software", "--save-dir", save.str(), "--clock",
                                 std::to_string(long(jbtest::kTestEpoch)), "--script", script});
    EXPECT_EQ(game.code, 0) << game.out;
    // The game runs as a separate program, so its warnings are counted in its output and not
    // through logged(). Occurrences count here, so the key may be named just once in the whole
    // run.
    size_t warnings = 0;
    for (size_t at = game.out.find("\"readTextStage\""); at != std::string::npos;
         at = game.out.find("\"readTextStage\"", at + 1))
      ++warnings;
    EXPECT_EQ(warnings, c.saved == c.shown ? 0u : 1u) << game.out;
  }
}

}  // namespace
