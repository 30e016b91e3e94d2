// What the game does at launch with tables and saved state it cannot honour, driven through the
// real program as a player's shell starts it: a table that check-tables rejects stops the launch
// with exit 3 and the same words, before the save is touched; a table that is only odd (a
// byte-order mark) is read as meant; a save that lost its first-run mark keeps the player's
// progress; a saved view the room cannot show opens the default view and stays saved.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/Harness.h"
#include "tests/support/Pixels.h"
#include "tests/support/RunTool.h"
#include "tests/support/StoreDump.h"

namespace {

namespace K = jarbloom::keys;
using jbtest::ContentCopy;
using jbtest::TempDir;

const std::string kClock = std::to_string(long(jbtest::kTestEpoch));

jbtest::ToolRun launch(const ContentCopy& content, const TempDir& save, const std::string& seconds = "0.2") {
  return jbtest::runGame({"--headless", "--software", "--content", content.path().string(), "--save-dir",
                          save.str(), "--clock", kClock, "--seconds", seconds});
}

// A save folder as a player leaves it after the story: prepared by a first launch on the
// shipped tables.
void playFirstLaunch(const TempDir& save) {
  ContentCopy shipped;
  auto first = launch(shipped, save);
  ASSERT_EQ(first.code, 0) << first.out;
  auto set = jbtest::runTool({"save", "set", save.str(), "endstory", "bool", "true"});
  ASSERT_EQ(set.code, 0) << set.out;
}

TEST(LaunchInput, ATableCheckTablesRejectsStopsTheLaunchWithItsWordsAndTouchesNoSave) {
  struct Case {
    const char* file;
    int row;
    const char* column;
    const char* value;
    const char* says;  // what check-tables says of it, and so the game
  };
  const std::vector<Case> cases = {
      {"gamesystem.csv", 1, "BUSUTIMER", "0", "CSV/gamesystem.csv row 1, column \"BUSUTIMER\": 0 is outside 1.."},
      {"gamesystem.csv", 1, "BUSUTIMER", "-5", "column \"BUSUTIMER\": -5 is outside 1.."},
      {"townsystem.csv", 1, "GIRLSCAPA", "-5", "CSV/townsystem.csv row 1, column \"GIRLSCAPA\": -5 is outside 0..100"},
      {"townsystem.csv", 1, "GIRLSCAPA", "150", "column \"GIRLSCAPA\": 150 is outside 0..100"},
      {"townsystem.csv", 1, "GIRLSCAPA", "100000000000000000000",
       "column \"GIRLSCAPA\": 100000000000000000000 is outside 0..100"},
      {"gamesystem.csv", 1, "INITIALMONEY", "100000000000000000000",
       "column \"INITIALMONEY\": 100000000000000000000 is outside 0.."},
      {"gamesystem.csv", 1, "INITIALMONEY", "-1000", "column \"INITIALMONEY\": -1000 is outside 0.."},
      {"gamesystem.csv", 1, "PHOTOREWARDPERCENT", "500",
       "CSV/gamesystem.csv row 1, column \"PHOTOREWARDPERCENT\": 500 is outside 0..100"},
      {"girlssystem.csv", 4, "NEEDMONEY", "12abc", "CSV/girlssystem.csv row 4, column \"NEEDMONEY\": \"12abc\" is not a whole number"},
  };
  TempDir save;
  playFirstLaunch(save);
  const jbtest::FolderBytes before = jbtest::bytesOf(save.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " = " + c.value);
    ContentCopy content;
    content.setCell(c.file, c.row, c.column, c.value);

    auto check = jbtest::runTool({"check-tables", content.path().string()});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.out.find(c.says), std::string::npos) << check.out;

    auto game = launch(content, save);
    EXPECT_EQ(game.code, 3) << game.out;
    EXPECT_NE(game.out.find(c.says), std::string::npos) << game.out;
    EXPECT_TRUE(jbtest::sameBytes(jbtest::bytesOf(save.path()), before))
        << "a refused launch must leave the save as it was: " << jbtest::listing(jbtest::bytesOf(save.path()));
  }
}

TEST(LaunchInput, AByteOrderMarkBeforeTheHeaderIsSkippedAndMentionedOnce) {
  ContentCopy content;
  const std::string girls = jbtest::readFile(content.table("girlssystem.csv"));
  content.write("girlssystem.csv", std::string(GetCSVdata::kByteOrderMark) + girls);

  auto check = jbtest::runTool({"check-tables", content.path().string()});
  size_t mentions = 0;
  for (size_t at = check.out.find("byte-order mark"); at != std::string::npos; at = check.out.find("byte-order mark", at + 1))
    ++mentions;
  EXPECT_EQ(mentions, 1u) << check.out;
  EXPECT_EQ(check.out.find("the header lacks"), std::string::npos) << check.out;

  TempDir save;
  auto game = launch(content, save);
  ASSERT_EQ(game.code, 0) << game.out;
  // The first column's names reach the seeded copies as they stand in the shipped table.
  jb::KeyValueStore store(save.path(), jb::StoreAccess::Inspect);
  ContentCopy shipped;
  jbtest::ContentRootScope root(shipped.path());
  EXPECT_EQ(store.getString(K::key(K::girlsname, 1)), GetCSVdata::girlsname(1, "GIRLSNAME"));
  EXPECT_FALSE(store.getString(K::key(K::girlsname, 1)).empty());
}

TEST(LaunchInput, ASaveThatLostItsFirstRunMarkKeepsThePlayersProgress) {
  TempDir save;
  playFirstLaunch(save);
  struct Progress {
    const char* key;
    const char* type;
    const char* value;
  };
  const std::vector<Progress> progress = {
      {"townsLevel", "int", "5"},        {"saveTime3", "int", "1768000000"}, {"girlsrandom23", "int", "4"},
      {"needgenecount13", "int", "99"}, {"needmoney7", "int", "1"},         {"girlsname2", "text", "改名"},
  };
  for (const auto& p : progress) ASSERT_EQ(jbtest::runTool({"save", "set", save.str(), p.key, p.type, p.value}).code, 0);
  for (const std::string how : {"lost", "unreadable"}) {
    SCOPED_TRACE("the first-run mark is " + how);
    TempDir copy;
    std::filesystem::copy_file(jb::KeyValueStore::fileIn(save.path()), jb::KeyValueStore::fileIn(copy.path()));
    if (how == "lost") {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(jb::KeyValueStore::fileIn(copy.path()).c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db, "DELETE FROM kv WHERE key = 'appfirst'", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    } else {
      ASSERT_EQ(jbtest::runTool({"save", "set", copy.str(), "appfirst", "text", "no", "--force"}).code, 0);
    }
    ContentCopy shipped;
    auto game = launch(shipped, copy);
    ASSERT_EQ(game.code, 0) << game.out;
    EXPECT_NE(game.out.find("first-run"), std::string::npos) << "one warning says what happened: " << game.out;
    jb::KeyValueStore store(copy.path(), jb::StoreAccess::Inspect);
    EXPECT_FALSE(store.getBool("appfirst", true));
    for (const auto& p : progress) {
      auto got = jbtest::runTool({"save", "get", copy.str(), p.key});
      EXPECT_EQ(got.out, std::string(p.value) + "\n") << p.key;
    }
  }
}
TEST(LaunchInput, ASavedViewTheRoomCannotShowOpensTheDefaultViewAndStaysSaved) {
  struct Case {
    const char* key;
    const char* value;
  };
  const std::vector<Case> cases = {
      {"myScale", "0"},          {"myScale", "-0.5"},         {"myScale", "1000"},
      {"myPositonX", "1e30"},    {"myPositionY", "-1e30"},    {"myPositonX", "5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    TempDir save;
    playFirstLaunch(save);
    for (const char* t : {"tutorial2", "tutorial3", "tutorial4", "tutorial5", "tutorial6"})
      ASSERT_EQ(jbtest::runTool({"save", "set", save.str(), t, "bool", "true"}).code, 0);
    ASSERT_EQ(jbtest::runTool({"save", "set", save.str(), c.key, "float", c.value}).code, 0);
    // The launch advert first, closed as a player does; then the room as it stands.
    TempDir work;
    const std::string shot = (work.path() / "room.png").string(), script = (work.path() / "look.script").string();
    jbtest::writeFile(script, "wait 0.3\ntap-text 关闭\nwait 0.5\nscreenshot " + shot + "\n");
    ContentCopy shipped;
    auto game = jbtest::runGame({"--headless", "--software", "--content", shipped.path().string(), "--save-dir",
                                 save.str(), "--clock", kClock, "--script", script});
    ASSERT_EQ(game.code, 0) << game.out;
    EXPECT_NE(game.out.find("default view"), std::string::npos) << game.out;
    // The room is on screen: the middle of the picture is not the black of an empty screen.
    auto pixels = jbtest::loadPixels(shot);
    ASSERT_TRUE(pixels);
    const auto* rgba = static_cast<const Uint8*>(pixels->pixels) + (pixels->h / 2) * pixels->pitch + (pixels->w / 2) * 4;
    EXPECT_GT(int(rgba[0]) + rgba[1] + rgba[2], 60) << "the middle of the room is dark";
    EXPECT_EQ(jbtest::runTool({"save", "get", save.str(), c.key}).out.substr(0, 1), std::string(c.value).substr(0, 1))
        << "the saved value stays as it was until the player moves the view";
  }
}

// A small file system of its own, so that the disk really fills up; skipped where mounting one is
// not allowed (it needs root).
class FullDisk {
 public:
  FullDisk() : where_(std::filesystem::temp_directory_path() / ("jb-game-full-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(where_);
    mounted_ = mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=2m") == 0;
  }
  ~FullDisk() {
    if (mounted_) umount2(where_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove(where_, ec);
  }
  bool mounted() const { return mounted_; }
  std::filesystem::path save() const { return where_ / "save"; }
  void empty() const { std::filesystem::remove(where_ / "filler"); }
  // Takes all the room but `leave` bytes.
  void fill(size_t leave = 0) const {
    std::filesystem::remove(where_ / "filler");
    const size_t available = std::filesystem::space(where_).available;
    jbtest::writeFile(where_ / "filler", std::string(available > leave ? available - leave : 0, 'f'));
  }

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
};

TEST(LaunchInput, AGameThatCouldNotSaveSaysDiskFullAndExitsThree) {
  FullDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  ContentCopy shipped;
  const std::vector<std::string> run = {"--headless", "--software", "--content", shipped.path().string(),
                                        "--save-dir", disk.save().string(), "--seconds", "0.2"};
  // The very first launch with a little room left: the store opens, the seeding cannot be saved.
  disk.fill(48 * 1024);
  auto first = jbtest::runGame(run);
  EXPECT_EQ(first.code, 3) << first.out;
  EXPECT_NE(first.out.find("could not be saved"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("disk full"), std::string::npos) << first.out;
  // A later launch on a disk with no room at all: refused at the start, the save as it was.
  std::filesystem::remove_all(disk.save());
  disk.empty();
  ASSERT_EQ(jbtest::runGame(run).code, 0);
  disk.fill();
  const jbtest::FolderBytes before = jbtest::bytesOf(disk.save());
  auto later = jbtest::runGame(run);
  EXPECT_EQ(later.code, 3) << later.out;
  EXPECT_NE(later.out.find("disk full"), std::string::npos) << later.out;
  EXPECT_TRUE(jbtest::sameBytes(jbtest::bytesOf(disk.save()), before)) << jbtest::listing(jbtest::bytesOf(disk.save()));
}

}  // namespace
