// Kills a writer at random moments and checks that every flush it saw return is kept, that each
// flush is all-or-nothing, and that the file never needs moving aside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;
using jb::KeyValueStore;

namespace {

constexpr int kKeys = 6;

std::string keyName(int i) { return "counter" + std::to_string(i); }

// The child: continues counting from what the store holds, flushing every step and reporting the
// counter on the pipe only after the flush has returned.
[[noreturn]] void writerLoop(const fs::path& dir, int reportFd) {
  KeyValueStore store(dir);
  int32_t counter = store.getInt(keyName(0));
  for (;;) {
    ++counter;
    for (int i = 0; i < kKeys; ++i) store.setInt(keyName(i), counter);
    store.setFloat("half", float(counter) / 2.0f);
    store.setString("text", "value " + std::to_string(counter));
    if (!store.flush()) _exit(3);
    if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
  }
}

std::string integrityOf(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  // Read-write, because a writer killed while creating the file leaves a journal to roll back.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
      result = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

TEST(StoreKillTest, FlushedValuesSurviveSigkillAtAnyMoment) {
  std::string pattern = (fs::temp_directory_path() / "jb-storekill-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;

  std::mt19937 random(std::random_device{}());
  // Mostly short lives, so that kills land during open and the first commits as well.
  std::uniform_int_distribution<int> lifeMicros(0, 40000);
  int32_t lastReported = 0;
  int roundsWithProgress = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);

  for (int round = 0; round < 50 && std::chrono::steady_clock::now() < deadline; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      writerLoop(dir, fds[1]);
    }
    close(fds[1]);

    // Read reports while the child runs, so that a full pipe never holds it back.
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(lifeMicros(random));
    int32_t reportedThisRound = lastReported;
    auto drain = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return false;
      int32_t values[256];
      ssize_t n = read(fds[0], values, sizeof values);
      if (n <= 0) return false;
      // A report is 4 bytes and the pipe keeps writes that small whole.
      for (ssize_t i = 0; i < n / ssize_t(sizeof(int32_t)); ++i) reportedThisRound = values[i];
      return true;
    };
    while (std::chrono::steady_clock::now() < killAt) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
      drain(int(left.count()));
    }
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
    while (drain(1000)) {
    }
    close(fds[0]);

    // A writer killed before it created the file leaves nothing to check.
    if (fs::exists(KeyValueStore::fileIn(dir))) {
      ASSERT_EQ(integrityOf(KeyValueStore::fileIn(dir)), "ok");
    }
    {
      KeyValueStore store(dir);
      ASSERT_EQ(store.openReport().find("moved aside"), std::string::npos) << store.openReport();
      int32_t stored = store.getInt(keyName(0));
      // Durable: nothing reported is lost. At most one more flush may have committed unreported.
      EXPECT_GE(stored, reportedThisRound);
      EXPECT_LE(stored, reportedThisRound + 1);
      // Atomic: one flush is all there or not at all.
      for (int i = 1; i < kKeys; ++i) ASSERT_EQ(store.getInt(keyName(i)), stored) << keyName(i);
      EXPECT_EQ(store.getFloat("half"), float(stored) / 2.0f);
      EXPECT_EQ(store.getString("text"), stored ? "value " + std::to_string(stored) : "");
      if (stored > lastReported) ++roundsWithProgress;
      lastReported = stored;
    }
  }
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  // The random lives must have let the writer get somewhere, or the test proves nothing.
  EXPECT_GT(roundsWithProgress, 5);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
