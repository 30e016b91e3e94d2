// The monkey's own judgement: the invariants it checks on a saved game, the journal it keeps of
// commits and the verdict after a kill, and the script a failure leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "engine/system/Log.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/Harness.h"
#include "tools/monkey/Invariants.h"
#include "tools/monkey/Journal.h"
#include "tools/monkey/Kills.h"
#include "tools/monkey/Monkey.h"

namespace fs = std::filesystem;
using jb::KeyValueStore;
namespace monkey = jarbloom::monkey;

namespace {

// One occupied slot in order: a grown girl of type 3 in slot 1, with the counts that go with it.
void soundRoom(KeyValueStore& s) {
  s.setBool("emptyCan1", true);
  s.setInt("putCanLevel1", 4);
  s.setInt("putcantype1", 3);
  s.setInt("amountPutCan", 1);
  s.setInt("putCanNow", 1);
  s.setInt("AmountMoney", 500);
}

struct SavedCase {
  const char* name;
  std::function<void(KeyValueStore&)> write;
  const char* problem;  // a part of what the check must say; null: sound
};

TEST(MonkeySavedStateTest, EachBrokenRuleIsNamedAndASoundSaveHasNone) {
  const SavedCase cases[] = {
      {"sound", [](KeyValueStore&) {}, nullptr},
      {"an empty save", nullptr, nullptr},
      {"plain-looking girl", [](KeyValueStore& s) { s.setInt("putcantype1", 35); }, nullptr},
      {"old woman", [](KeyValueStore& s) { s.setInt("putCanLevel1", 5), s.setInt("putcantype1", 42); }, nullptr},
      {"a full room", [](KeyValueStore& s) { s.setInt("putCanNow", 40); }, nullptr},
      {"negative money", [](KeyValueStore& s) { s.setInt("AmountMoney", -1); }, "\"AmountMoney\" is -1"},
      {"negative items", [](KeyValueStore& s) { s.setInt("amountItem4", -2); }, "\"amountItem4\" is -2"},
      {"negative cans", [](KeyValueStore& s) { s.setInt("amountCan29", -1); }, "\"amountCan29\" is -1"},
      {"negative genes", [](KeyValueStore& s) { s.setInt("amountGene10", -3); }, "\"amountGene10\" is -3"},
      {"level 0", [](KeyValueStore& s) { s.setInt("putCanLevel1", 0); }, "slot 1 is at level 0"},
      {"level 6", [](KeyValueStore& s) { s.setInt("putCanLevel1", 6); }, "slot 1 is at level 6"},
      {"old type on a can", [](KeyValueStore& s) { s.setInt("putCanLevel1", 1), s.setInt("putcantype1", 41); },
       "holds type 41 at level 1"},
      {"plain type on a baby", [](KeyValueStore& s) { s.setInt("putCanLevel1", 3), s.setInt("putcantype1", 34); },
       "holds type 34 at level 3"},
      {"girl type on an old woman", [](KeyValueStore& s) { s.setInt("putCanLevel1", 5); }, "holds type 3 at level 5"},
      {"type 30", [](KeyValueStore& s) { s.setInt("putcantype1", 30); }, "holds type 30 at level 4"},
      {"a slot emptied without the count", [](KeyValueStore& s) { s.setBool("emptyCan1", false); },
       "\"amountPutCan\" is 1 with 0 slots occupied"},
      {"a can put down without the count", [](KeyValueStore& s) { s.setBool("emptyCan7", true); },
       "\"amountPutCan\" is 1 with 2 slots occupied"},
      {"41 in the room", [](KeyValueStore& s) { s.setInt("putCanNow", 41); }, "\"putCanNow\" is 41"},
      {"room level 5", [](KeyValueStore& s) { s.setInt("stagelevel", 5); }, "\"stagelevel\" is 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    jbtest::TempDir dir;
    KeyValueStore store(dir.path());
    if (c.write) {
      soundRoom(store);
      c.write(store);
    }
    auto problem = monkey::checkSavedState(store);
    if (!c.problem) {
      EXPECT_FALSE(problem) << *problem;
    } else {
      ASSERT_TRUE(problem);
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
  }
}

class MonkeyJournalTest : public ::testing::Test {
 protected:
  fs::path journal() const { return dir_.path() / "journal"; }
  fs::path save() const { return dir_.path() / "save"; }
  void appendLine(const std::string& line) { monkey::JournalWriter(journal()).append(line); }
  // The state `write` leaves on top of what the save holds, committed without the journal.
  std::string commitUnjournalled(const std::function<void(KeyValueStore&)>& write) {
    KeyValueStore store(save());
    write(store);
    store.flush();
    return monkey::hashText(monkey::stateHash(store));
  }
  jbtest::TempDir dir_;
};

TEST_F(MonkeyJournalTest, CommitsMadeWithTheJournalAttachedAreFoundOnDisk) {
  {
    KeyValueStore store(save());
    monkey::JournalWriter writer(journal());
    int afterCommit = 0;
    writer.attach(store, [&] { ++afterCommit; });
    soundRoom(store);
    store.flush();
    store.setInt("AmountMoney", 900);
    store.flush();
    EXPECT_EQ(afterCommit, 2);
  }
  int commits = 0;
  EXPECT_EQ(monkey::judgeSaveAfterKill(save(), journal(), nullptr, &commits), "");
  EXPECT_EQ(commits, 2);
  std::ifstream in(journal());
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;  // about and committed, twice
}

TEST_F(MonkeyJournalTest, AKillInsideACommitMayLeaveEitherSideOfItButNothingElse) {
  const std::string before = commitUnjournalled(soundRoom);
  appendLine("committed " + before);
  EXPECT_EQ(monkey::judgeSaveAfterKill(save(), journal()), "");

  // The commit was announced, then the kill: on disk it is either not there yet, or whole.
  const std::string after = commitUnjournalled([](KeyValueStore& s) { s.setInt("AmountMoney", 40); });
  appendLine("about " + after);
  EXPECT_EQ(monkey::judgeSaveAfterKill(save(), journal()), "");

  // A state nobody announced: a committed action lost, or one kept by halves.
  commitUnjournalled([](KeyValueStore& s) { s.setInt("AmountMoney", 41); });
  const std::string why = monkey::judgeSaveAfterKill(save(), journal());
  EXPECT_NE(why.find("neither the last committed state " + before + " nor the one announced after it " + after),
            std::string::npos)
      << why;
}

TEST_F(MonkeyJournalTest, AJournalThatContradictsItselfOrACutLastLine) {
  const std::string state = commitUnjournalled(soundRoom);
  appendLine("about " + state);
  appendLine("committed " + state);
  {
    std::ofstream cut(journal(), std::ios::app);
    cut << "about 12ab";  // the kill fell while the line was written: never synced, never relied on
  }
  EXPECT_EQ(monkey::judgeSaveAfterKill(save(), journal()), "");

  // A whole last line that makes no sense was written and synced: it is no cut line.
  fs::remove(journal());
  appendLine("about " + state);
  appendLine("committed " + state);
  appendLine("about 12ab");
  EXPECT_NE(monkey::judgeSaveAfterKill(save(), journal()).find("journal line 3 reads"), std::string::npos);

  fs::remove(journal());
  appendLine("about 0000000000000001");
  appendLine("committed " + state);
  EXPECT_NE(monkey::judgeSaveAfterKill(save(), journal()).find("after announcing 0000000000000001"), std::string::npos);
}

TEST_F(MonkeyJournalTest, ADamagedOrInconsistentSaveFailsWhateverTheJournalSays) {
  const std::string broken = commitUnjournalled([](KeyValueStore& s) {
    soundRoom(s);
    s.setBool("emptyCan1", false);  // the slot emptied, the placed count not lowered
  });
  appendLine("committed " + broken);
  EXPECT_NE(monkey::judgeSaveAfterKill(save(), journal()).find("\"amountPutCan\" is 1 with 0"), std::string::npos);

  {
    std::ofstream garbage(KeyValueStore::fileIn(save()), std::ios::binary | std::ios::trunc);
    garbage << std::string(4096, 'x');
  }
  fs::remove(save() / "save.db-wal");
  EXPECT_NE(monkey::judgeSaveAfterKill(save(), journal()).find("the save does not open"), std::string::npos);
}

TEST(MonkeyPlayTest, ABrokenInvariantStopsThePlayWithTheSeedTheFrameAndAReplayableScript) {
  jbtest::TempDir dir;
  const fs::path saveDir = dir.path() / "save";
  {
    // A save that already breaks the placed count: the very first frame's check finds it.
    KeyValueStore store(saveDir);
    soundRoom(store);
    store.setInt("amountPutCan", 2);
  }
  monkey::PlayOptions o;
  o.seed = 77;
  o.frames = 100;
  o.saveDir = saveDir.string();
  o.scriptOut = (dir.path() / "failure.script").string();
  o.contentDir = JB_CONTENT_DIR;
  o.quiet = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(monkey::play(o), monkey::kBroken);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("seed 77, frame 1: saved placed count \"amountPutCan\" is 2 with 1 slots occupied"),
            std::string::npos)
      << said;
  std::ifstream script(o.scriptOut);
  std::string header, why, replay, command, first;
  std::getline(script, header);
  std::getline(script, why);
  std::getline(script, replay);
  std::getline(script, command);
  std::getline(script, first);
  EXPECT_EQ(header, "# jarbloom-monkey play --seed 77 --clock 1768467600: failed at frame 1");
  EXPECT_NE(command.find("--clock 1768467600 --seed 77 --save-dir COPY-OF-" + o.scriptOut + ".save"), std::string::npos)
      << command;
  EXPECT_EQ(first, "wait 0.016667");
  // The save it started from is kept beside the script, so the replay starts where the monkey did.
  EXPECT_TRUE(fs::exists(fs::path(o.scriptOut + ".save") / "save.db"));
  KeyValueStore kept(o.scriptOut + ".save");
  EXPECT_EQ(kept.getInt("amountPutCan"), 2);
}

TEST(MonkeyPlayTest, APictureMissingFromTheContentIsAFaultNotAPlaceholder) {
  // The header's coin is drawn as soon as the room is up.
  jbtest::ContentCopy content;
  std::filesystem::remove(content.path() / "money.png");
  jbtest::TempDir save;
  monkey::PlayOptions o;
  o.seed = 5;
  o.frames = 2000;
  o.saveDir = save.str();
  o.scriptOut = (save.path() / "failure.script").string();
  o.contentDir = content.path().string();
  o.quiet = true;
  jb::resetWarnOnce();  // a warning given earlier in this process is not given again
  testing::internal::CaptureStderr();
  EXPECT_EQ(monkey::play(o), monkey::kBroken);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("missing picture \"money.png\""), std::string::npos) << said;
}

}  // namespace
