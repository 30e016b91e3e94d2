/*
 * Checks the key-value store against real files: what is written must read back the same, before a
 * flush, after it and after a reopen. Each fixture test works in a temporary directory of its own,
 * and most open a second store on it to see what reached the disk. Sudden death is tried in a
 * forked child that is killed, since a normal exit from scope would let the destructor flush.
 * Batches, commit observers, failed commits, damaged files and unusable directories are covered
 * too. Several tests depend on the order in which stores are closed, which is why they use inner
 * scopes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/system/FileUtils.h"

namespace fs = std::filesystem;
using jb::KeyValueStore;
using jb::StoreError;
using jb::StoreType;

namespace {

// A file that is missing or cannot be read gives an empty string, so tests that compare contents
// before and after first make sure there was something to compare.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is closed when the function returns, so the bytes are there
// for the store opened next.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Sorted, because a directory is listed in no fixed order and the results are compared as whole
// lists.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "jb-store-XXXXXX").string();
    // mkdtemp fills in the X's inside the string itself, so the directory's name can only be taken
    // from the pattern afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The shared store outlives a test, so it is closed before its directory is deleted; otherwise
    // it would carry over into the next test.
    KeyValueStore::closeShared();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs `body` in a child process that must die by a signal, as a killed game would.
  void inChildThenDie(const std::function<void()>& body) {
    // The child cannot report through the test framework, because its assertions stay in its own
    // process. A body therefore calls _exit with a number of its own when a step goes wrong; the
    // parent sees a normal exit instead of a signal and prints the status.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      body();
      // Reached when the body returns, and by then a store local to it has been closed and
      // flushed. A body that wants to die with the store open has to raise the signal itself.
      raise(SIGKILL);
      _exit(99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A failure here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child failed with status " << status;
  }

  fs::path dir_;
};

// One value of each kind that is easy to lose on the way to disk and back.
struct RoundTripCase {
  std::string key;
  StoreType type;
  std::function<void(KeyValueStore&)> write;
  std::function<void(KeyValueStore&)> check;
};

std::vector<RoundTripCase> roundTripCases() {
  std::vector<RoundTripCase> cases;
  // The closures copy the key and the value, since they run long after this call has returned. The
  // default passed when reading is the opposite of the value, so a lost key cannot pass for a
  // stored one.
  auto addBool = [&](std::string key, bool v) {
    cases.push_back({key, StoreType::Bool, [=](KeyValueStore& s) { s.setBool(key, v); },
                     [=](KeyValueStore& s) { EXPECT_EQ(s.getBool(key, !v), v) << key; }});
  };
  // The default is a number that none of the cases store, for the same reason.
  auto addInt = [&](std::string key, int32_t v) {
    cases.push_back({key, StoreType::Int, [=](KeyValueStore& s) { s.setInt(key, v); },
                     [=](KeyValueStore& s) { EXPECT_EQ(s.getInt(key, 12345), v) << key; }});
  };
  auto addFloat = [&](std::string key, float v) {
    cases.push_back({key, StoreType::Float, [=](KeyValueStore& s) { s.setFloat(key, v); },
                     [=](KeyValueStore& s) {
                       // Bit for bit: -0.0, denormals and NaN must survive too.
                       EXPECT_EQ(std::bit_cast<uint32_t>(s.getFloat(key, 7.0f)), std::bit_cast<uint32_t>(v))
                           << key << " read back as " << s.getFloat(key, 7.0f);
                     }});
  };
  auto addText = [&](std::string key, std::string v) {
    cases.push_back({key, StoreType::Text, [=](KeyValueStore& s) { s.setString(key, v); },
                     [=](KeyValueStore& s) { EXPECT_EQ(s.getString(key, "default"), v) << key; }});
  };
  addBool("emptyCan1", true);
  addBool("emptyCan2", false);
  addInt("AmountMoney", 0);
  addInt("intMin", std::numeric_limits<int32_t>::min());
  addInt("intMax", std::numeric_limits<int32_t>::max());
  addInt("minusOne", -1);
  addFloat("myPositonX", -306.5f);
  addFloat("myScale", 0.45f);
  addFloat("tenth", 0.1f);
  addFloat("negativeZero", -0.0f);
  addFloat("denormal", std::numeric_limits<float>::denorm_min());
  addFloat("floatMax", std::numeric_limits<float>::max());
  addFloat("infinity", -std::numeric_limits<float>::infinity());
  addFloat("notANumber", std::numeric_limits<float>::quiet_NaN());
  addText("girlsname1", "钱不够");
  // Must come back as an empty text and not as the default, which tells a stored empty value from
  // a missing key.
  addText("emptyText", "");
  // The length is given because a string built from the literal alone would end at the zero byte.
  addText("embeddedNul", std::string("a\0b", 3));
  addText("longText", std::string(100000, 'x'));
  return cases;
}

TEST_F(StoreTest, ValuesOfEveryTypeSurviveFlushAndReopenExactly) {
  auto cases = roundTripCases();
  {
    KeyValueStore store(dir_);
    for (auto& c : cases) c.write(store);
    for (auto& c : cases) c.check(store);  // pending
    ASSERT_TRUE(store.flush());
    for (auto& c : cases) c.check(store);
  }
  // The first store is closed by now, so these values can only come from the file.
  KeyValueStore reopened(dir_);
  for (auto& c : cases) {
    c.check(reopened);
    EXPECT_EQ(reopened.typeOf(c.key), c.type) << c.key;
  }
  // All the keys are different, so equal counts mean that nothing was merged and nothing extra was
  // saved.
  EXPECT_EQ(reopened.entries().size(), cases.size());
}

TEST_F(StoreTest, MissingKeysReadAsTheirDefaultsAndKeysAreCaseSensitive) {
  KeyValueStore store(dir_);
  EXPECT_FALSE(store.has("appfirst"));
  EXPECT_EQ(store.typeOf("appfirst"), std::nullopt);
  EXPECT_TRUE(store.getBool("appfirst", true));
  EXPECT_FALSE(store.getBool("appfirst"));
  EXPECT_EQ(store.getInt("stagelevel", 1), 1);
  EXPECT_EQ(store.getInt("stagelevel"), 0);
  EXPECT_EQ(store.getFloat("myScale", 0.45f), 0.45f);
  EXPECT_EQ(store.getFloat("myScale"), 0.0f);
  EXPECT_EQ(store.getString("girlsname1", "none"), "none");
  EXPECT_EQ(store.getString("girlsname1"), "");

  store.setFloat("myPositonX", 12.5f);
  // The two keys differ by one letter and are two separate keys: the read gets its default, not
  // the 12.5 just stored.
  EXPECT_EQ(store.getFloat("myPositionX", -306.5f), -306.5f);
  store.setInt("Key", 1);
  EXPECT_FALSE(store.has("key"));
  EXPECT_EQ(store.getInt("key", 2), 2);
}

// How a value written as one type reads as another.
struct CrossReadCase {
  const char* what;
  std::function<void(KeyValueStore&)> write;
  std::function<void(KeyValueStore&)> check;
};

TEST_F(StoreTest, CrossTypeReadsConvertAsTheGameExpects) {
  // Numbers and bools convert into each other: anything but 0 is true, floats lose their fraction
  // towards zero (-2.9 gives -2), and values too large for an int stop at its limits. NaN has no
  // int, so the default 7 comes back. Text is not parsed, and a number is not turned into text:
  // those reads give the default as well.
  const std::vector<CrossReadCase> cases = {
      {"int 0 as bool", [](auto& s) { s.setInt("k", 0); }, [](auto& s) { EXPECT_FALSE(s.getBool("k", true)); }},
      {"int 5 as bool", [](auto& s) { s.setInt("k", 5); }, [](auto& s) { EXPECT_TRUE(s.getBool("k", false)); }},
      {"int -1 as bool", [](auto& s) { s.setInt("k", -1); }, [](auto& s) { EXPECT_TRUE(s.getBool("k", false)); }},
      {"bool true as int", [](auto& s) { s.setBool("k", true); }, [](auto& s) { EXPECT_EQ(s.getInt("k", 7), 1); }},
      {"bool false as int", [](auto& s) { s.setBool("k", false); }, [](auto& s) { EXPECT_EQ(s.getInt("k", 7), 0); }},
      {"bool true as float", [](auto& s) { s.setBool("k", true); }, [](auto& s) { EXPECT_EQ(s.getFloat("k", 7), 1.0f); }},
      {"int as float", [](auto& s) { s.setInt("k", -40); }, [](auto& s) { EXPECT_EQ(s.getFloat("k", 7), -40.0f); }},
      {"float 2.9 as int", [](auto& s) { s.setFloat("k", 2.9f); }, [](auto& s) { EXPECT_EQ(s.getInt("k", 7), 2); }},
      {"float -2.9 as int", [](auto& s) { s.setFloat("k", -2.9f); }, [](auto& s) { EXPECT_EQ(s.getInt("k", 7), -2); }},
      {"huge float as int", [](auto& s) { s.setFloat("k", 1e10f); },
       [](auto& s) { EXPECT_EQ(s.getInt("k", 7), std::numeric_limits<int32_t>::max()); }},
      {"huge negative float as int", [](auto& s) { s.setFloat("k", -1e10f); },
       [](auto& s) { EXPECT_EQ(s.getInt("k", 7), std::numeric_limits<int32_t>::min()); }},
      {"NaN as int", [](auto& s) { s.setFloat("k", std::nanf("")); }, [](auto& s) { EXPECT_EQ(s.getInt("k", 7), 7); }},
      {"float 0 as bool", [](auto& s) { s.setFloat("k", 0.0f); }, [](auto& s) { EXPECT_FALSE(s.getBool("k", true)); }},
      {"float 0.5 as bool", [](auto& s) { s.setFloat("k", 0.5f); }, [](auto& s) { EXPECT_TRUE(s.getBool("k", false)); }},
      {"text as int", [](auto& s) { s.setString("k", "12"); }, [](auto& s) { EXPECT_EQ(s.getInt("k", 7), 7); }},
      {"text as bool", [](auto& s) { s.setString("k", "true"); }, [](auto& s) { EXPECT_FALSE(s.getBool("k", false)); }},
      {"text as float", [](auto& s) { s.setString("k", "1.5"); }, [](auto& s) { EXPECT_EQ(s.getFloat("k", 7), 7.0f); }},
      {"int as text", [](auto& s) { s.setInt("k", 3); }, [](auto& s) { EXPECT_EQ(s.getString("k", "d"), "d"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path sub = dir_ / "case";
    // Every case uses the key "k", so each starts without the file the last one left.
    fs::remove_all(sub);
    {
      KeyValueStore store(sub);
      c.write(store);
      // Checked once while the value is pending and again after a reopen, so both ways of reading
      // have to convert alike.
      c.check(store);
    }  // the destructor flushes
    KeyValueStore reopened(sub);
    c.check(reopened);
  }
}

TEST_F(StoreTest, RewritingAKeyUnderAnotherTypeReplacesItsType) {
  {
    KeyValueStore store(dir_);
    store.setInt("showinterstitial", 0);
    ASSERT_TRUE(store.flush());
  }
  {
    KeyValueStore store(dir_);
    EXPECT_EQ(store.typeOf("showinterstitial"), StoreType::Int);
    EXPECT_FALSE(store.getBool("showinterstitial", true));
    store.setBool("showinterstitial", true);
    EXPECT_EQ(store.typeOf("showinterstitial"), StoreType::Bool);
    ASSERT_TRUE(store.flush());
  }
  KeyValueStore store(dir_);
  EXPECT_EQ(store.typeOf("showinterstitial"), StoreType::Bool);
  EXPECT_TRUE(store.getBool("showinterstitial", false));
  // The 1 is the new bool read as an int. The old int 0 would have given 0, and a lost key 7.
  EXPECT_EQ(store.getInt("showinterstitial", 7), 1);
}

TEST_F(StoreTest, WritesAreSeenAtOnceButSurviveADeathOnlyOnceFlushed) {
  inChildThenDie([&] {
    KeyValueStore store(dir_);
    store.setInt("AmountMoney", 500);
    store.setBool("endstory", true);
    // The different exit numbers show in the parent's message which step failed.
    if (!store.flush()) _exit(1);
    store.setInt("AmountMoney", 900);
    store.setInt("stagelevel", 2);
    if (store.getInt("AmountMoney") != 900 || store.getInt("stagelevel") != 2) _exit(2);
    raise(SIGKILL);  // while the store is still open: no destructor gets to flush
  });
  KeyValueStore store(dir_);
  // The last flushed amount, not the 900 that the child could already read back.
  EXPECT_EQ(store.getInt("AmountMoney"), 500);
  EXPECT_TRUE(store.getBool("endstory"));
  EXPECT_FALSE(store.has("stagelevel"));
  // A store whose writer was killed is not a damaged one, so the file must stay where it is.
  EXPECT_EQ(store.openReport().find("moved aside"), std::string::npos) << store.openReport();
}

TEST_F(StoreTest, ClosingTheStoreFlushesWhatIsPending) {
  {
    KeyValueStore store(dir_);
    store.setInt("pasttown", 3);
  }
  KeyValueStore store(dir_);
  EXPECT_EQ(store.getInt("pasttown", 1), 3);
}

TEST_F(StoreTest, ABatchHoldsEveryFlushInsideItAndCommitsOnceAtTheOutermostEnd) {
  inChildThenDie([&] {
    KeyValueStore store(dir_);
    int commits = 0;
    // Counts real commits, which flush's return value cannot tell: inside a batch it returns true
    // although nothing has been saved.
    store.setCommitObserver([&] { ++commits; });
    store.setInt("AmountMoney", 100);
    if (!store.flush() || commits != 1) _exit(1);
    store.beginBatch();
    store.setInt("AmountMoney", 40);
    if (!store.flush()) _exit(2);  // held: the batch decides
    store.beginBatch();            // an inner step joins the action
    store.setInt("amountCan3", 1);
    store.flush();
    if (store.endBatch(true)) _exit(3);  // only the outermost end commits
    // Still the one commit from before the batch, while reads already see the batch's 40.
    if (commits != 1 || store.getInt("AmountMoney") != 40) _exit(4);
    raise(SIGKILL);  // mid-action: nothing of it may be on disk
  });
  {
    KeyValueStore store(dir_);
    // The child died with the batch open, so the file holds the amount from before it, and the key
    // first set inside the batch is absent.
    EXPECT_EQ(store.getInt("AmountMoney"), 100);
    EXPECT_FALSE(store.has("amountCan3"));
  }
  inChildThenDie([&] {
    KeyValueStore store(dir_);
    store.beginBatch();
    store.setInt("AmountMoney", 40);
    store.flush();
    store.setInt("amountCan3", 1);
    // The outermost end saves both amounts and returns true, and the batch is over. The flush
    // between the two writes saved nothing on its own.
    if (!store.endBatch(true) || store.inBatch()) _exit(1);
  });
  KeyValueStore store(dir_);
  EXPECT_EQ(store.getInt("AmountMoney"), 40);
  EXPECT_EQ(store.getInt("amountCan3"), 1);
}

// What the file itself holds for `key` (a second connection, as a relaunch would read it).
std::string onDisk(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  // Stays "absent" if the file cannot be opened, has no table yet or has no such key; the caller
  // does not need to tell these apart.
  std::string value = "absent";
  // Opened for reading only, so that looking at the file from inside an observer cannot create or
  // change it.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      // SQLite turns the stored number into text here, so an amount of 100 comes back as "100".
      if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // The statement has to go before the connection, because sqlite3_close refuses while one is
    // open. Finalizing a null statement does nothing, so a failed prepare needs no branch of its
    // own.
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

TEST_F(StoreTest, TheBeforeCommitObserverSeesTheCommittedStateAheadWhileTheFileStillHoldsTheOld) {
  KeyValueStore store(dir_);
  std::vector<std::string> events;
  // Both observers read the file through a second connection, which shows what a relaunch would
  // find at that moment: the old amount before the commit, the new one after it.
  store.setBeforeCommitObserver([&] {
    std::string seen;
    for (const auto& e : store.entries()) seen += e.key + "=" + e.value + " ";
    events.push_back("before " + seen + "| disk " + onDisk(store.path(), "AmountMoney"));
  });
  store.setCommitObserver([&] { events.push_back("after | disk " + onDisk(store.path(), "AmountMoney")); });

  store.setInt("AmountMoney", 100);
  ASSERT_TRUE(store.flush());
  ASSERT_TRUE(store.flush());  // nothing to save: no commit, so neither observer hears of it
  store.beginBatch();
  store.setInt("AmountMoney", 40);
  store.flush();  // held by the batch
  store.setBool("unlockcans3", true);
  ASSERT_TRUE(store.endBatch(true));
  store.beginBatch();
  store.setInt("AmountMoney", 1);
  store.endBatch(false);  // abandoned: never committed, never announced

  // Two commits make four events. The batch appears as a single commit with both of its keys,
  // listed in key order, and the amount of 1 from the abandoned batch appears nowhere.
  const std::vector<std::string> expected = {
      "before AmountMoney=100 | disk absent",
      "after | disk 100",
      "before AmountMoney=40 unlockcans3=true | disk 100",
      "after | disk 40",
  };
  EXPECT_EQ(events, expected);
}

TEST_F(StoreTest, AnAbandonedBatchForgetsItsWritesAndReadsSeeTheSavedValuesAgain) {
  KeyValueStore store(dir_);
  store.setInt("AmountMoney", 100);
  store.setString("girlsname1", "old");
  ASSERT_TRUE(store.flush());

  store.beginBatch();
  store.setInt("AmountMoney", 40);
  store.setInt("AmountMoney", 30);  // the same key twice still restores the saved value
  store.setString("girlsname1", "new");
  store.setBool("unlockcans3", true);  // never saved: absent again afterwards
  store.beginBatch();
  store.setInt("amountCan3", 1);
  EXPECT_FALSE(store.endBatch(false));  // an inner failure abandons the whole action
  // Written after the inner step failed but still inside the outer batch, so it is lost with the
  // rest. Ending the outer batch with true cannot bring it back.
  store.setInt("amountCan4", 2);
  EXPECT_FALSE(store.endBatch(true));
  EXPECT_FALSE(store.inBatch());

  EXPECT_EQ(store.getInt("AmountMoney"), 100);
  EXPECT_EQ(store.getString("girlsname1"), "old");
  // These keys had no saved value to return to, so they have to be absent and not merely zero.
  for (const char* key : {"unlockcans3", "amountCan3", "amountCan4"}) EXPECT_FALSE(store.has(key)) << key;
  // Nothing stays pending either: the next commit carries only what follows.
  store.setInt("stagelevel", 2);
  ASSERT_TRUE(store.flush());
  KeyValueStore second(dir_);
  EXPECT_EQ(second.getInt("AmountMoney"), 100);
  EXPECT_FALSE(second.has("unlockcans3"));
  EXPECT_EQ(second.getInt("stagelevel"), 2);
  // With no batch open there is nothing to end, and that is treated as a programming error, not as
  // a failed save.
  EXPECT_THROW(store.endBatch(true), std::logic_error);
}

TEST_F(StoreTest, AStoreClosedInsideAnUnfinishedBatchSavesNoneOfIt) {
  {
    KeyValueStore store(dir_);
    store.setInt("AmountMoney", 100);
    store.flush();
    store.beginBatch();
    store.setInt("AmountMoney", 40);
    // Capturing starts just before the scope ends, because the warning comes from the destructor.
    // It is read after the scope for the same reason.
    testing::internal::CaptureStderr();
  }
  EXPECT_NE(testing::internal::GetCapturedStderr().find("unfinished"), std::string::npos);
  KeyValueStore store(dir_);
  EXPECT_EQ(store.getInt("AmountMoney"), 100);
}

TEST(StoreDiskFull, AFullDiskIsCalledThatAndTheWritesWaitForRoom) {
  // A small file system of its own, so that the disk really fills up.
  const fs::path mountPoint = fs::temp_directory_path() / ("jb-full-" + std::to_string(getpid()));
  // The process number in the name keeps test runs going on at the same time apart.
  fs::create_directories(mountPoint);
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=512k") != 0) {
    fs::remove(mountPoint);
    GTEST_SKIP() << "mounting a small file system needs root";
  }
  // Unmounts on every way out of the test, failed assertions included. It is declared before the
  // stores, so it is destroyed after them and does not pull the file system away while one is
  // open.
  struct Unmount {
    fs::path where;
    ~Unmount() {
      umount2(where.c_str(), MNT_DETACH);
      std::error_code ec;
      fs::remove(where, ec);
    }
  } unmount{mountPoint};
  const fs::path save = mountPoint / "save";
  {
    KeyValueStore store(save);
    // The first save is made while there is room, so the later failure is about growing an
    // existing file and not about creating one.
    store.setInt("AmountMoney", 10);
    ASSERT_TRUE(store.flush());
    // Take nearly all that is left.
    writeBytes(mountPoint / "filler", std::string(fs::space(mountPoint).available - 8 * 1024, 'f'));
    // The filler left about 8 KiB free, and this text alone needs 64 KiB, so the commit cannot
    // fit.
    store.setString("girlsname1", std::string(64 * 1024, 'x'));
    store.setInt("AmountMoney", 20);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("disk full"), std::string::npos) << warning;
    EXPECT_NE(store.lastFailure().find("disk full"), std::string::npos) << store.lastFailure();
    // The failed flush must not drop anything: the writes stay pending and reads go on seeing the
    // new amount.
    EXPECT_TRUE(store.hasUnsavedWrites());
    EXPECT_EQ(store.getInt("AmountMoney"), 20);

    fs::remove(mountPoint / "filler");
    // Nothing is set again here. The flush that succeeds saves the writes the failed one kept, and
    // it clears the recorded failure.
    EXPECT_TRUE(store.flush()) << store.lastFailure();
    EXPECT_FALSE(store.hasUnsavedWrites());
    EXPECT_TRUE(store.lastFailure().empty());
  }
  KeyValueStore again(save);
  EXPECT_EQ(again.getInt("AmountMoney"), 20);
  EXPECT_EQ(again.getString("girlsname1").size(), 64u * 1024);
}

TEST_F(StoreTest, AFailedFlushKeepsTheWritesAndTheNextFlushSavesThem) {
  KeyValueStore store(dir_);
  store.setInt("AmountMoney", 10);
  ASSERT_TRUE(store.flush());

  // Another connection holding the write lock makes the commit impossible for now.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store.path().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait until the first write and
  // block nobody.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.setInt("AmountMoney", 20);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.flush());
  std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("save.db"), std::string::npos) << warning;
  EXPECT_EQ(store.getInt("AmountMoney"), 20);

  // The lock has to be gone before the next flush, or that would fail in the same way.
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store.flush());
  KeyValueStore second(dir_);  // a second reader sees what the file holds
  EXPECT_EQ(second.getInt("AmountMoney"), 20);
}

TEST_F(StoreTest, AGarbageFileIsMovedAsideKeptAndAFreshStoreStarts) {
  const std::string garbage = "this is not a database, just the remains of a bad copy\n";
  fs::path file = KeyValueStore::fileIn(dir_);
  writeBytes(file, garbage);
  // The path is copied before the suffix is added, so `file` keeps its name. The write-ahead log
  // belongs to the bad file and has to move with it, or it would lie beside the fresh one.
  writeBytes(fs::path(file) += "-wal", "stale wal");

  testing::internal::CaptureStderr();
  std::string report;
  {
    KeyValueStore store(dir_);
    // Copied out, because the report is needed after the store has been closed.
    report = store.openReport();
    EXPECT_TRUE(store.entries().empty());
    // Saved by the destructor, which shows that the store started in place of the bad file is a
    // working one.
    store.setInt("AmountMoney", 42);
  }
  std::string warning = testing::internal::GetCapturedStderr();

  std::smatch match;
  // The match points into `report`, which therefore has to stay alive and unchanged while the
  // match is used.
  ASSERT_TRUE(std::regex_search(report, match, std::regex(R"(save\.db\.corrupt-\d+)"))) << report;
  EXPECT_NE(report.find("moved aside"), std::string::npos) << report;
  EXPECT_NE(warning.find(match.str()), std::string::npos) << warning;
  EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
  fs::path aside = dir_ / match.str();
  EXPECT_EQ(readBytes(aside), garbage);
  EXPECT_EQ(readBytes(fs::path(aside) += "-wal"), "stale wal");

  KeyValueStore reopened(dir_);
  EXPECT_EQ(reopened.getInt("AmountMoney"), 42);
  // The fresh file is in order, so the reopen must not report the earlier move again.
  EXPECT_EQ(reopened.openReport().find("moved aside"), std::string::npos);

  // A second bad file in the same second must not replace the first one set aside.
  writeBytes(file, "second garbage");
  testing::internal::CaptureStderr();
  // The lambda closes the store before the files are looked at; the returned report is a copy.
  std::string secondReport = [&] {
    KeyValueStore again(dir_);
    return again.openReport();
  }();
  testing::internal::GetCapturedStderr();
  // The second number is optional: it appears when the first name is already taken, and it is what
  // keeps the earlier file from being overwritten.
  ASSERT_TRUE(std::regex_search(secondReport, match, std::regex(R"(save\.db\.corrupt-\d+(-\d+)?)")));
  EXPECT_NE(dir_ / match.str(), aside);
  EXPECT_EQ(readBytes(aside), garbage);
  EXPECT_EQ(readBytes(dir_ / match.str()), "second garbage");
}

TEST_F(StoreTest, DamagedPagesInsideAValidFileAreFoundAndTheFileMovedAside) {
  {
    KeyValueStore store(dir_);
    // 400 texts of 200 letters make about 80,000 bytes, enough to spread the table over many
    // pages.
    for (int i = 0; i < 400; ++i) store.setString("girlscanexplain" + std::to_string(i), std::string(200, 'a' + i % 26));
    ASSERT_TRUE(store.flush());
  }  // closing folds the WAL into the main file
  fs::path file = KeyValueStore::fileIn(dir_);
  std::string bytes = readBytes(file);
  // Makes sure the bytes overwritten next lie inside the file, with more data after them.
  ASSERT_GT(bytes.size(), 4096u * 6);
  // Spoils 600 bytes from offset 12288 on. The header at the front stays whole, so the file still
  // looks like a database and the damage has to be found by checking its contents.
  for (size_t i = 4096 * 3; i < 4096 * 3 + 600; ++i) bytes[i] = char(0xA5);
  writeBytes(file, bytes);

  testing::internal::CaptureStderr();
  KeyValueStore store(dir_);
  testing::internal::GetCapturedStderr();
  EXPECT_NE(store.openReport().find("moved aside"), std::string::npos) << store.openReport();
  EXPECT_TRUE(store.entries().empty());
  auto names = namesIn(dir_);
  // Found by its beginning, since the number at the end changes from run to run.
  auto aside = std::find_if(names.begin(), names.end(), [](auto& n) { return n.starts_with("save.db.corrupt-"); });
  ASSERT_NE(aside, names.end());
  // The file set aside is the damaged one, byte for byte, so whatever can be rescued from it is
  // still there.
  EXPECT_EQ(readBytes(dir_ / *aside), bytes);
}

TEST_F(StoreTest, AStoreFromANewerVersionIsRefusedAndLeftUntouched) {
  fs::path file = KeyValueStore::fileIn(dir_);
  {
    // The newer game left part of its data in the WAL: closing our connection must not fold it in.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Normally the last connection to close folds the log into the main file and removes it. This
    // setting leaves the log in place, as the test needs.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY, type INTEGER, value, extra);"
                           "PRAGMA user_version=2; INSERT INTO kv VALUES ('AmountMoney', 1, 77, 'x');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  fs::path wal = fs::path(file) += "-wal";
  const std::string before = readBytes(file), walBefore = readBytes(wal);
  // An empty log would make the later comparison prove nothing.
  ASSERT_FALSE(walBefore.empty());
  const auto namesBefore = namesIn(dir_);

  try {
    KeyValueStore store(dir_);
    // Reached only if the constructor did not throw.
    FAIL() << "a newer store was opened";
  } catch (const StoreError& error) {
    std::string message = error.what();
    EXPECT_NE(message.find("newer version of jarbloom"), std::string::npos) << message;
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  }
  EXPECT_EQ(readBytes(file), before);
  EXPECT_EQ(readBytes(wal), walBefore);
  auto namesAfter = namesIn(dir_);
  // The -shm file is only an index into the log that SQLite rebuilds when needed, and opening the
  // database may create or remove it. It is left out of both lists so that only real data is
  // compared.
  namesAfter.erase(std::remove(namesAfter.begin(), namesAfter.end(), "save.db-shm"), namesAfter.end());
  auto expected = namesBefore;
  expected.erase(std::remove(expected.begin(), expected.end(), "save.db-shm"), expected.end());
  EXPECT_EQ(namesAfter, expected);
}

TEST_F(StoreTest, AnUnusableDirectoryIsAnErrorNotACorruption) {
  // No directory can be made below a regular file, not even by root, so this case works for every
  // user.
  writeBytes(dir_ / "plainfile", "x");
  try {
    KeyValueStore store(dir_ / "plainfile" / "saves");
    FAIL() << "opened a store below a regular file";
  } catch (const StoreError& error) {
    // The message has to name the directory that was asked for, not just the plain file in the
    // way.
    EXPECT_NE(std::string(error.what()).find((dir_ / "plainfile" / "saves").string()), std::string::npos)
        << error.what();
  }

  // A directory where the file should be cannot be opened; it is not damage, so nothing moves.
  fs::create_directories(KeyValueStore::fileIn(dir_ / "sub"));
  EXPECT_THROW(KeyValueStore store(dir_ / "sub"), StoreError);
  // One entry means that the directory kept its name and no fresh file was put beside it.
  EXPECT_EQ(namesIn(dir_ / "sub"), std::vector<std::string>{"save.db"});
}

TEST_F(StoreTest, AReadOnlyDirectoryIsRefusedWithItsName) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  {
    // Created and closed while writing is still allowed, so there is a value to find again at the
    // end.
    KeyValueStore store(dir_ / "ro");
    store.setInt("AmountMoney", 5);
  }
  // Reading and entering stay allowed, so the store can reach its file and the refusal is about
  // writing.
  fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  try {
    KeyValueStore store(dir_ / "ro");
    // Does not leave the test, unlike FAIL, so the permissions below are put back and the
    // directory can be deleted afterwards.
    ADD_FAILURE() << "opened a store in a read-only directory";
  } catch (const StoreError& error) {
    EXPECT_NE(std::string(error.what()).find("not writable"), std::string::npos) << error.what();
  }
  fs::permissions(dir_ / "ro", fs::perms::owner_all);
  KeyValueStore store(dir_ / "ro");
  EXPECT_EQ(store.getInt("AmountMoney"), 5);
}

TEST_F(StoreTest, AMissingDirectoryIsCreated) {
  fs::path nested = dir_ / "a" / "b";
  {
    // Neither "a" nor "b" exists yet, so the missing parent has to be made as well.
    KeyValueStore store(nested);
    EXPECT_EQ(store.path(), nested / "save.db");
    store.setInt("x", 1);
  }
  EXPECT_TRUE(fs::is_regular_file(nested / "save.db"));
}

TEST_F(StoreTest, EntriesAreSortedByKeyAndRenderedAsText) {
  {
    KeyValueStore store(dir_);
    store.setInt("b", -7);
    store.setString("B", "钱不够");
    ASSERT_TRUE(store.flush());
  }
  KeyValueStore store(dir_);
  store.setFloat("c", 0.1f);  // pending entries are listed too
  store.setBool("a", true);
  store.setBool("a1", false);
  store.setFloat("d", -306.5f);

  auto entries = store.entries();
  std::vector<std::tuple<std::string, StoreType, std::string>> got;
  for (auto& e : entries) got.emplace_back(e.key, e.type, e.value);
  // Keys sort by their bytes, so "B" comes before "a", and "a" before the longer "a1". Floats are
  // written with up to nine significant digits, enough to read the same float back: 0.1f gives
  // 0.100000001, while -306.5 needs no more than it shows.
  std::vector<std::tuple<std::string, StoreType, std::string>> expected = {
      {"B", StoreType::Text, "钱不够"}, {"a", StoreType::Bool, "true"},    {"a1", StoreType::Bool, "false"},
      {"b", StoreType::Int, "-7"},      {"c", StoreType::Float, "0.100000001"}, {"d", StoreType::Float, "-306.5"},
  };
  EXPECT_EQ(got, expected);
  // Entry 4 is "c"; parsing its text gives exactly the float that was set.
  EXPECT_EQ(std::strtof(entries[4].value.c_str(), nullptr), 0.1f);
  EXPECT_STREQ(jb::storeTypeName(StoreType::Float), "float");
}

TEST_F(StoreTest, SharedStoreFollowsOpenSharedAndTheWritablePath) {
  KeyValueStore::openShared(dir_ / "one");
  KeyValueStore::shared().setInt("townsLevel", 4);
  KeyValueStore::openShared(dir_ / "two");  // closing the first flushes it
  EXPECT_EQ(KeyValueStore::shared().path(), dir_ / "two" / "save.db");
  EXPECT_FALSE(KeyValueStore::shared().has("townsLevel"));
  // Going back to the first directory finds the 4, although the test never flushed it itself.
  KeyValueStore::openShared(dir_ / "one");
  EXPECT_EQ(KeyValueStore::shared().getInt("townsLevel"), 4);

  KeyValueStore::closeShared();
  // Set while no shared store is open: the next call to shared() opens one by itself, in the
  // writable path.
  jb::FileUtils::shared().setWritablePath(dir_ / "writable");
  EXPECT_EQ(KeyValueStore::shared().path(), dir_ / "writable" / "save.db");
  KeyValueStore::closeShared();
  // The path is shared by the whole process, so it is cleared here; otherwise later tests would
  // inherit a directory that the teardown deletes.
  jb::FileUtils::shared().setWritablePath({});
}

}  // namespace
