// One player action or game step is one commit of the save. The unit cases check how
// SaveTransaction gathers the writes of the game's accessors; the kill cases run the real game in
// a child process, stop it dead after each of its commits in turn (and at random moments), and
// check that the store always holds a whole step or none of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/store/KeyValueStore.h"
#include "engine/system/FileUtils.h"
#include "game/app/GameApp.h"
#include "game/data/Amountdata.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTransaction.h"
#include "game/room/RoomLayer.h"
#include "tests/support/GameLaunch.h"
#include "tests/support/Harness.h"

namespace {

namespace K = jarbloom::keys;
using jbtest::kTestEpoch;

class SaveTransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    jb::FileUtils::shared().setContentRoot(JB_CONTENT_DIR);
    jb::KeyValueStore::openShared(dir_.path());
    jarbloom::store().setCommitObserver([this] { ++commits_; });
  }
  void TearDown() override { jb::KeyValueStore::closeShared(); }

  // What a second reader of the file sees: only what was committed.
  int onDisk(const std::string& key) {
    jb::KeyValueStore reader(dir_.path());
    return reader.getInt(key, -1);
  }

  jbtest::TempDir dir_;
  int commits_ = 0;
};

TEST_F(SaveTransactionTest, TheAccessorsOfOneActionCommitOnceAtItsEnd) {
  {
    jarbloom::SaveTransaction sale;
    Amountdata::amountMoneySave(900);
    Amountdata::emptyCanSave(4, false);
    {
      jarbloom::SaveTransaction counters;  // a helper's own transaction joins the action
      Amountdata::amountPutCanSave(2);
    }
    K::writeBool(K::bijohalf, {4}, false);
    jarbloom::commitSave();
    EXPECT_EQ(commits_, 0);
    EXPECT_EQ(onDisk("AmountMoney"), -1) << "nothing reaches the disk before the action ends";
    EXPECT_EQ(Amountdata::amountMoney(), 900) << "the game reads its own writes at once";
  }
  EXPECT_EQ(commits_, 1);
  EXPECT_EQ(onDisk("AmountMoney"), 900);
  EXPECT_EQ(onDisk("amountPutCan"), 2);
  // Outside a transaction an accessor commits by itself.
  Amountdata::stagelevelSave(2);
  EXPECT_EQ(commits_, 2);
  EXPECT_EQ(onDisk("stagelevel"), 2);
}

TEST_F(SaveTransactionTest, AnActionInterruptedByAnErrorLeavesTheSaveAsItWas) {
  Amountdata::amountMoneySave(500);
  const int before = commits_;
  EXPECT_THROW(
      {
        jarbloom::SaveTransaction sale;
        Amountdata::amountMoneySave(1500);
        Amountdata::putCanLevelSave(3, 4);
        throw std::runtime_error("a broken table half-way");
      },
      std::runtime_error);
  EXPECT_EQ(commits_, before);
  EXPECT_EQ(Amountdata::amountMoney(), 500) << "the half action is forgotten, not kept pending";
  EXPECT_EQ(Amountdata::putCanLevel(3), 1);
  jarbloom::commitSave();
  EXPECT_EQ(onDisk("AmountMoney"), 500);
  EXPECT_EQ(onDisk("putCanLevel3"), -1);
}

// ---------------------------------------------------------------------------------------------
// Kills

// GameApp, with the process killed at once after its `killAfter`-th commit.
class KilledAfterCommit : public jb::Application {
 public:
  explicit KilledAfterCommit(int killAfter) : killAfter_(killAfter) {}
  bool applicationDidFinishLaunching() override {
    jarbloom::store().setCommitObserver([this] {
      if (++commits_ == killAfter_) raise(SIGKILL);
    });
    return game_.applicationDidFinishLaunching();
  }
  void applicationDidEnterBackground() override { game_.applicationDidEnterBackground(); }
  void applicationWillEnterForeground() override { game_.applicationWillEnterForeground(); }
  jb::SurfaceAttributes surfaceAttributes() const override { return game_.surfaceAttributes(); }

 private:
  GameApp game_;
  int killAfter_;
  int commits_ = 0;
};

class KilledGame : public ::testing::Test {
 protected:
  static constexpr double kAway = 10;  // seconds between leaving and the launch

  // A room left with a baby and a grown girl both past their aging thresholds: the next room
  // build turns them plain-looking and old, in one step with the time it caught up to.
  void SetUp() override {
    jb::FileUtils::shared().setContentRoot(JB_CONTENT_DIR);
    const float busu = float(GetCSVdata::busucount(1, "BUSUTIMER"));
    const float baba = float(GetCSVdata::babacount(1, "BABATIMER"));
    // Prepared in a child of its own: the game's first launch starts the picture workers, and a
    // process with threads running cannot fork safely (a child would inherit their locks mid-use).
    // The children that are killed are forked from this thread-free process.
    const pid_t preparer = fork();
    ASSERT_GE(preparer, 0);
    if (preparer == 0) {
      prepareInThisProcess(busu, baba);
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(preparer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "preparing the save failed: status " << status;
  }

  void prepareInThisProcess(float busu, float baba) {
    GameApp app;
    jbtest::BootOptions o;
    o.saveDir = dir_.str();
    jbtest::prepareSave(app, o, [&](jb::KeyValueStore& s) {
      s.setBool(K::key(K::endstory), true);
      for (const K::KeySpec* t : {&K::tutorial2, &K::tutorial3, &K::tutorial4, &K::tutorial5, &K::tutorial6})
        s.setBool(K::key(*t), true);
      struct Slot {
        int slot, level, type;
        float busu, baba;
      };
      for (const Slot c : {Slot{1, 3, 5, busu + 1, 0}, Slot{2, 4, 7, 0, baba + 1}}) {
        s.setBool(K::key(K::emptyCan, c.slot), true);
        s.setInt(K::key(K::putCanLevel, c.slot), c.level);
        s.setInt(K::key(K::putcantype, c.slot), c.type);
        s.setFloat(K::key(K::busutimer, c.slot), c.busu);
        s.setFloat(K::key(K::babatimer, c.slot), c.baba);
        s.setFloat(K::key(K::canPositionX, c.slot), 700);
        s.setFloat(K::key(K::canPositionY, c.slot), 500);
      }
      s.setInt(K::key(K::amountPutCan), 2);
      s.setInt(K::key(K::gametimer), int(kTestEpoch));
    });
  }

  // Launches the game in a child and lets it run its room for a few frames and go to the
  // background. Returns true when the child was killed (false: it finished first).
  bool playInChild(int killAfter, int killAfterMicros = -1) {
    pid_t pid = fork();
    if (pid == 0) {
      KilledAfterCommit app(killAfter);
      jbtest::BootOptions o;
      o.saveDir = dir_.str();
      o.clock = kTestEpoch + kAway;
      jbtest::Headless game(app, o);
      if (!game.started()) _exit(2);
      game.frames(3);
      game.runner().background();
      _exit(0);
    }
    if (killAfterMicros >= 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros));
      kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the game failed in the child: status " << status;
    return WIFSIGNALED(status);
  }

  // The store holds the room as it was left or as the whole build left it: never a slot half
  // aged, and never aged slots without the time they were caught up to (or the reverse).
  void expectWholeStepOrNone(const std::string& when) {
    SCOPED_TRACE(when);
    jb::KeyValueStore s(dir_.path());
    EXPECT_EQ(s.openReport().find("moved aside"), std::string::npos) << s.openReport();
    const int gametimer = s.getInt(K::key(K::gametimer));
    const bool built = gametimer != int(kTestEpoch);
    const int babyLevel = s.getInt(K::key(K::putCanLevel, 1)), babyType = s.getInt(K::key(K::putcantype, 1));
    const int girlLevel = s.getInt(K::key(K::putCanLevel, 2)), girlType = s.getInt(K::key(K::putcantype, 2));
    if (!built) {
      EXPECT_EQ(babyLevel, 3);
      EXPECT_EQ(babyType, 5);
      EXPECT_GT(s.getFloat(K::key(K::busutimer, 1)), 0.0f);
      EXPECT_EQ(girlLevel, 4);
      EXPECT_EQ(girlType, 7);
      EXPECT_GT(s.getFloat(K::key(K::babatimer, 2)), 0.0f);
      return;
    }
    EXPECT_GE(gametimer, int(kTestEpoch + kAway));
    EXPECT_EQ(babyLevel, 4);
    EXPECT_TRUE(babyType >= 34 && babyType <= 36) << babyType;
    EXPECT_EQ(s.getInt(K::key(K::pastBijoNumber, 1)), 5);
    EXPECT_EQ(s.getFloat(K::key(K::busutimer, 1)), 0.0f);
    EXPECT_EQ(girlLevel, 5);
    EXPECT_TRUE(girlType >= 41 && girlType <= 43) << girlType;
    EXPECT_EQ(s.getInt(K::key(K::pastBijoNumber, 2)), 7);
    EXPECT_EQ(s.getFloat(K::key(K::babatimer, 2)), 0.0f);
  }

  jbtest::TempDir dir_;
};

TEST_F(KilledGame, AfterEveryCommitTheStoreHoldsAWholeStep) {
  int killAfter = 1;
  for (; killAfter < 50 && playInChild(killAfter); ++killAfter) {
    expectWholeStepOrNone("killed after commit " + std::to_string(killAfter));
    if (HasFailure()) return;
  }
  EXPECT_GT(killAfter, 3) << "the launch, the build and the background each commit";
  expectWholeStepOrNone("after a whole run");
}

TEST_F(KilledGame, KilledAtAnyMomentTheStoreHoldsAWholeStep) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> micros(0, 400000);
  for (int round = 0; round < 12; ++round) {
    playInChild(0, micros(random));
    expectWholeStepOrNone("round " + std::to_string(round));
    if (HasFailure()) return;
  }
}

}  // namespace
