// Launching the game: first-run seeding from the tables, what later launches leave alone, the
// per-launch resets, the first screen, the design size, the background and foreground steps, a
// broken table or a newer store at launch, and a first launch killed while seeding.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>

#include "game/app/GameApp.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/GameClock.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"
#include "game/story/StoryLayer.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/StoreDump.h"
#include "game/town/TownLayer.h"

namespace {

namespace fs = std::filesystem;
using jbtest::BootOptions;
using jbtest::ContentCopy;
using jbtest::Headless;
using jbtest::kTestEpoch;
using jbtest::PlainTable;
using jbtest::TempDir;
using jbtest::dumpOf;
using jbtest::dumpOnDisk;
using Dump = jbtest::StoreDump;

// What the first launch must write, worked out from the tables independently of the game's code.
Dump expectedSeed(const fs::path& content, long time) {
  // The tables come from the folder passed in, so a test that edits a content copy gets an
  // expectation that follows its edits.
  auto table = [&](const char* name) { return PlainTable(content / "CSV" / name); };
  const PlainTable girls = table("girlssystem.csv"), towns = table("townsystem.csv"),
                   walkers = table("towngirlssystem.csv");
  const std::string t = std::to_string(time);
  auto n = [](int v) { return std::to_string(v); };
  Dump d;
  // The capacity in row 1 is used for all eight towns. Slots count from 0 and come before the town
  // in the key, so slot 0 of town 3 is "girlsrandom03"; a capacity of 0 gives no such keys.
  const int capa = towns.number(1, "GIRLSCAPA");
  for (int town = 1; town <= 8; ++town) {
    // Values carry the stored type in front, so comparing two dumps also catches a number saved
    // under the wrong type.
    d["saveTime" + n(town)] = "int " + t;
    for (int j = 0; j < capa; ++j) d["girlsrandom" + n(j) + n(town)] = "int 1000";
  }
  d["gametimer"] = "int " + t;
  d["townsLevel"] = "int 1";
  for (int g = 1; g <= 29; ++g) {
    d["girlsname" + n(g)] = "text " + girls.text(g, "GIRLSNAME");
    // The gene slot comes before the girl's number: slot 2 of girl 15 is "needgene215".
    for (int k = 1; k <= 4; ++k) {
      d["needgene" + n(k) + n(g)] = "int " + n(girls.number(g, "NEEDDNA" + n(k)));
      d["needgenecount" + n(k) + n(g)] = "int " + n(girls.number(g, "NEEDDNACOUNT" + n(k)));
    }
    // Town 1 gets no unlock key. The row is the girl and the column the town, and any number other
    // than 0 unlocks, not just 1.
    for (int town = 2; town <= 8; ++town)
      d["newtownsunlock" + n(g) + n(town)] = towns.number(g, "TOWN" + n(town)) != 0 ? "bool true" : "bool false";
    d["needmoney" + n(g)] = "int " + n(girls.number(g, "NEEDMONEY"));
    d["eyecount" + n(g)] = "int " + n(girls.number(g, "EYECOUNT"));
    d["mouthcount" + n(g)] = "int " + n(girls.number(g, "MOUTHCOUNT"));
    d["girlscanexplain" + n(g)] = "text " + girls.text(g, "GIRLSCANEXPLAIN");
  }
  // The two numbers are joined without a separator, yet no two pairs share a key: only b = 10 ends
  // in 0, so "110" can only be a = 1, b = 10.
  for (int a = 1; a <= 16; ++a)
    for (int b = 1; b <= 10; ++b) d["getgirlsnege" + n(a) + n(b)] = "int " + n(walkers.number(a, "GETDNA" + n(b)));
  d["appfirst"] = "bool false";
  // "showinterstitial" is left out because the launch writes it, not the seeding. Tests that start
  // the whole game add it themselves; the kill test, which calls seedFirstRun directly, does not.
  return d;
}

// Looks only at the direct children of the running scene, and gives false when no scene is
// running.
template <class Layer>
bool runningSceneHolds() {
  auto scene = jb::Director::shared().getRunningScene();
  if (!scene) return false;
  for (const auto& child : scene->getChildren())
    if (std::dynamic_pointer_cast<Layer>(child)) return true;
  return false;
}

class GameAppTest : public ::testing::Test {
 protected:
  // These are static and outlive the game object, so values a test leaves in them would reach the
  // next test in the same process.
  void TearDown() override {
    RoomLayer::roomswich = false;
    RoomLayer::ChangeMYroom = false;
    TownLayer::townswich = false;
    TownLayer::stage = 1;
    RoomLayer::busutimer.fill(0);
    RoomLayer::babatimer.fill(0);
  }
  GameApp app_;
};

TEST_F(GameAppTest, FirstLaunchSeedsExactlyTheTablesAndShowsTheStory) {
  Headless game(app_);
  ASSERT_TRUE(game.started());
  Dump expected = expectedSeed(JB_CONTENT_DIR, long(kTestEpoch));
  expected["showinterstitial"] = "int 0";
  EXPECT_EQ(dumpOf(game.store()), expected);
  game.frames(1);  // the first scene takes over at the first frame
  EXPECT_TRUE(runningSceneHolds<StoryLayer>());
  EXPECT_EQ(jb::View::shared().designSize().width, 320);
  EXPECT_EQ(jb::View::shared().designSize().height, 568);
  EXPECT_FLOAT_EQ(jb::View::shared().contentScaleFactor(), 2.0f);
  // What the desktop window's loop keeps to between frames.
  EXPECT_DOUBLE_EQ(jb::View::shared().animationInterval(), 1.0 / 60.0);
  // Durable, not only pending: another connection sees all of it.
  EXPECT_EQ(dumpOnDisk(game.saveDir()), expected);
}

TEST_F(GameAppTest, LaterLaunchesRewriteNoSeededKeyAndResetThePerLaunchState) {
  ContentCopy content;
  TempDir save;
  Dump first;
  {
    Headless game(app_, {.saveDir = save.str(), .contentDir = content.path().string()});
    ASSERT_TRUE(game.started());
    // Taken before the flag below is changed, so the later comparison also requires the second
    // launch to put that flag back to int 0.
    first = dumpOf(game.store());
    // Stored as a bool on purpose: the next launch has to change the type back to int as well as
    // the value.
    game.store().setBool("showinterstitial", true);
    game.store().flush();
  }
  // The tables change and time passes; none of it may reach the seeded copies.
  content.setCell("girlssystem.csv", 1, 3, "999999");
  // Column 0 is GIRLSCAPA, so seeding again would show up as a different set of "girlsrandom"
  // keys.
  content.setCell("townsystem.csv", 1, 0, "2");
  // Each static is moved off the value expected after the launch, so a reset that did not happen
  // cannot go unnoticed.
  TownLayer::stage = 5;
  RoomLayer::cantutorialswich = true;
  TopScroll::tutorial5on = true;
  RoomLayer::noBababaTimerPlus = true;
  RoomLayer::ChangeMYroom = true;
  // The clock is 5000 seconds on, so a rewritten "gametimer" or "saveTime" would differ from the
  // first dump.
  Headless game(app_, {.saveDir = save.str(), .clock = kTestEpoch + 5000, .contentDir = content.path().string()});
  ASSERT_TRUE(game.started());
  EXPECT_EQ(dumpOf(game.store()), first);
  EXPECT_EQ(game.store().typeOf("showinterstitial"), jb::StoreType::Int);
  EXPECT_FALSE(game.store().getBool("showinterstitial"));
  EXPECT_EQ(TownLayer::stage, 1);
  EXPECT_FALSE(RoomLayer::cantutorialswich);
  EXPECT_FALSE(TopScroll::tutorial5on);
  EXPECT_FALSE(RoomLayer::noBababaTimerPlus);
  EXPECT_TRUE(RoomLayer::ChangeMYroom) << "cleared only by the first run";
}

TEST_F(GameAppTest, DesignSizeFollowsTheFrameShape) {
  struct Case {
    int w, h;
    float designW, designH;
  };
  // The square frame gets the landscape size, and 720x1280, whose shape is slightly different from
  // 320x568, still gets exactly that size: the design size is picked from two, not scaled to fit.
  for (const Case& c : {Case{640, 1136, 320, 568}, Case{1136, 640, 568, 320}, Case{800, 800, 568, 320},
                        Case{720, 1280, 320, 568}}) {
    BootOptions options;
    options.width = c.w;
    options.height = c.h;
    Headless game(app_, options);
    ASSERT_TRUE(game.started());
    EXPECT_EQ(jb::View::shared().designSize().width, c.designW) << c.w << "x" << c.h;
    EXPECT_EQ(jb::View::shared().designSize().height, c.designH) << c.w << "x" << c.h;
  }
}

TEST_F(GameAppTest, AfterTheStoryTheMainScreenComesFirst) {
  TempDir save;
  {
    // The inner scope closes this connection before the game opens the same folder.
    jb::KeyValueStore store(save.path());
    store.setBool("endstory", true);
    store.flush();
  }
  Headless game(app_, {.saveDir = save.str()});
  ASSERT_TRUE(game.started());
  game.frames(1);
  EXPECT_TRUE(runningSceneHolds<TopScroll>());
  EXPECT_FALSE(runningSceneHolds<StoryLayer>());
}

TEST_F(GameAppTest, WalkerCountAndTownUnlockCellsShapeTheSeed) {
  ContentCopy content;
  // With no walkers the "girlsrandom" keys must vanish while the eight "saveTime" keys stay.
  content.setCell("townsystem.csv", 1, 0, "0");  // GIRLSCAPA
  content.setCell("townsystem.csv", 5, 5, "0");  // row 5, TOWN3
  content.setCell("townsystem.csv", 6, 5, "7");
  content.setCell("townsystem.csv", 7, 5, "12");
  BootOptions options;
  options.contentDir = content.path().string();
  Headless game(app_, options);
  ASSERT_TRUE(game.started());
  Dump got = dumpOf(game.store());
  for (const auto& [key, value] : got) EXPECT_FALSE(key.starts_with("girlsrandom")) << key;
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(got["saveTime" + std::to_string(t)], "int " + std::to_string(long(kTestEpoch)));
  // The key ends in girl then town: "53" is girl 5 in town 3. Cells of 7 and 12 must count as
  // unlocked just as 1 would.
  EXPECT_EQ(got["newtownsunlock53"], "bool false");
  EXPECT_EQ(got["newtownsunlock63"], "bool true");
  EXPECT_EQ(got["newtownsunlock73"], "bool true");
  Dump expected = expectedSeed(content.path(), long(kTestEpoch));
  expected["showinterstitial"] = "int 0";
  EXPECT_EQ(got, expected);
}

TEST_F(GameAppTest, BackgroundStoresTheClocksAndForegroundRebuildsTheTownFirst) {
  Headless game(app_);
  ASSERT_TRUE(game.started());
  // The last town visited selects which "saveTime" key the background step updates, here
  // "saveTime3".
  game.store().setInt("pasttown", 3);
  for (int i = 1; i <= 40; ++i) {
    // The two arrays get different formulas so that swapping them would show: slot 7 is saved as
    // "float 7.5" and "float 14". Halves and whole numbers this small are exact in a float, so the
    // text can be compared.
    RoomLayer::busutimer[i] = i + 0.5f;
    RoomLayer::babatimer[i] = 2.0f * i;
  }
  // Moves the time off the seeded one; otherwise an untouched key would look like an updated one.
  jb::clock::advance(777);
  const long now = long(jb::clock::now());
  game.runner().background();
  EXPECT_FALSE(jb::Director::shared().isAnimating());

  Dump saved = dumpOnDisk(game.saveDir());  // flushed
  EXPECT_EQ(saved["saveTime3"], "int " + std::to_string(now));
  EXPECT_EQ(saved["saveTime2"], "int " + std::to_string(long(kTestEpoch))) << "only the last town's time moves";
  EXPECT_EQ(saved["gametimer"], "int " + std::to_string(now));
  for (int i = 1; i <= 40; ++i) {
    EXPECT_EQ(saved["busutimer" + std::to_string(i)], "float " + std::to_string(i) + ".5");
    EXPECT_EQ(saved["babatimer" + std::to_string(i)], "float " + std::to_string(2 * i));
  }

  // Both flags are set, so the final check shows that the town wins over the room.
  TownLayer::townswich = true;
  RoomLayer::roomswich = true;
  game.runner().foreground();
  EXPECT_TRUE(jb::Director::shared().isAnimating());
  game.frames(120);
  EXPECT_TRUE(runningSceneHolds<TownLayer>());
}

TEST_F(GameAppTest, ForegroundFromTheRoomRebuildsTheMainScreen) {
  Headless game(app_);
  ASSERT_TRUE(game.started());
  game.frames(1);
  ASSERT_TRUE(runningSceneHolds<StoryLayer>());
  game.runner().background();
  // Set after the background step, so it is the foreground step that finds the room flag, with the
  // town flag off.
  RoomLayer::roomswich = true;
  RoomLayer::ChangeMYroom = true;
  game.runner().foreground();
  game.frames(120);
  EXPECT_TRUE(runningSceneHolds<TopScroll>());
  EXPECT_FALSE(RoomLayer::ChangeMYroom);
}

TEST_F(GameAppTest, ABrokenTableStopsTheFirstLaunchWithNothingSeeded) {
  ContentCopy content;
  {
    PlainTable girls(content.table("girlssystem.csv"));
    std::string shortened;
    // Keeps the heading row and rows 1 to 20 of the table. The seeding needs rows up to 29, so row
    // 21 is the first one missing and the one the message must name.
    for (int r = 0; r <= 20; ++r) {
      if (r) shortened += '\n';
      for (size_t c = 0; c < girls.rows()[r].size(); ++c) shortened += (c ? "," : "") + girls.rows()[r][c];
    }
    content.write("girlssystem.csv", shortened);
  }
  TempDir save;
  {
    // The launch runs inside the Headless constructor, so capturing has to start before it.
    testing::internal::CaptureStderr();
    Headless game(app_, {.saveDir = save.str(), .contentDir = content.path().string()});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(game.started());
    EXPECT_EQ(game.exitCode(), 3);
    EXPECT_NE(err.find("CSV/girlssystem.csv row 21"), std::string::npos) << err;
  }
  // The twenty good rows come before the missing one, so an empty store shows that nothing read
  // before the failure was written.
  EXPECT_TRUE(dumpOnDisk(save.path()).empty()) << "a part of the seed was kept";

  // With the table whole again, the same save folder must seed completely: the failed launch may
  // leave no mark that the first run is done.
  fs::remove(content.table("girlssystem.csv"));
  fs::copy_file(fs::path(JB_CONTENT_DIR) / "CSV/girlssystem.csv", content.table("girlssystem.csv"));
  Headless game(app_, {.saveDir = save.str(), .contentDir = content.path().string()});
  ASSERT_TRUE(game.started());
  Dump expected = expectedSeed(content.path(), long(kTestEpoch));
  expected["showinterstitial"] = "int 0";
  EXPECT_EQ(dumpOf(game.store()), expected);
}

TEST_F(GameAppTest, AStoreFromANewerVersionIsRefusedWithAMessage) {
  TempDir save;
  {
    // Builds the store with plain SQLite, since the version number in the file has to be set by
    // hand. It is closed before the game opens it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(jb::KeyValueStore::fileIn(save.path()).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv (key TEXT PRIMARY KEY, type INTEGER, value);"
                           "PRAGMA user_version=2;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  testing::internal::CaptureStderr();
  Headless game(app_, {.saveDir = save.str()});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(game.started());
  EXPECT_EQ(game.exitCode(), 3);
  EXPECT_NE(err.find("newer version"), std::string::npos) << err;
}

// A first launch killed at any moment of the seeding leaves either nothing or all of it, and the
// next launch then has all of it.
TEST(GameAppKillTest, AKilledFirstLaunchLeavesNoneOrAllOfTheSeed) {
  jbtest::ContentRootScope scope(JB_CONTENT_DIR);
  const Dump all = expectedSeed(JB_CONTENT_DIR, 1700000000);
  // The kill comes at a random point up to 8 ms after the child reports ready, so rounds can hit
  // different moments of the seeding. The loop stops after 20 rounds or once 1.5 seconds have
  // passed, whichever is first.
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayMicros(0, 8000);
  int none = 0, complete = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  for (int round = 0; round < 20 && std::chrono::steady_clock::now() < deadline; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir save;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      jb::FileUtils::shared().setContentRoot(JB_CONTENT_DIR);
      jb::FileUtils::shared().setSearchPaths({});
      GetCSVdata::clearCache();
      jb::KeyValueStore::openShared(save.path());
      // Sent only after the store is open, so the parent's delay is spent on the seeding and not
      // on opening the file.
      char ready = 1;
      if (write(fds[1], &ready, 1) != 1) _exit(4);
      GameApp::seedFirstRun(1700000000);
      // _exit leaves at once, without the exit handlers copied from the parent and without
      // returning into the test runner, where the child would destroy the parent's save folder.
      _exit(0);
    }
    // With the parent's write end closed, a child that dies before reporting makes the read return
    // 0 and fail the check instead of blocking forever.
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    usleep(delayMicros(random));
    // A child that has already finished stays a zombie until waitpid, so its process id is still
    // valid here. That round simply counts as complete.
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone before the store is read.
    waitpid(pid, &status, 0);

    Dump got = dumpOnDisk(save.path());
    if (got.empty()) {
      ++none;
      // The next launch seeds it all.
      jb::KeyValueStore::openShared(save.path());
      GameApp::seedFirstRun(1700000000);
      jb::KeyValueStore::closeShared();
      EXPECT_EQ(dumpOnDisk(save.path()), all);
    } else {
      ++complete;
      // Any partial seed lands in this branch too and fails the comparison, so all-or-nothing
      // needs no check of its own.
      EXPECT_EQ(got, all);
    }
  }
  // Only asks that at least one round ran. How the kills split depends on timing, so the two
  // counts are recorded rather than tested.
  EXPECT_GT(none + complete, 0);
  RecordProperty("killed_before_commit", none);
  RecordProperty("killed_after_commit", complete);
}

}  // namespace
