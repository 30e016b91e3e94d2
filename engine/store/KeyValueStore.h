#pragma once
// The persistent key-value store that holds the whole saved game.
//
// Four value types: bool, 32-bit int, float and text. Writes are visible to reads at once and
// become durable at flush(), which commits everything since the last flush in one transaction.
// Cross-type reads the game relies on: an int read as bool is (value != 0); a bool read as int is
// 1 or 0. Backed by SQLite in WAL mode, so a killed process never corrupts the file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace jb {

enum class StoreType { Bool, Int, Float, Text };
const char* storeTypeName(StoreType type);  // "bool", "int", "float", "text"

struct StoreEntry {
  std::string key;
  StoreType type;
  std::string value;  // as text: "true"/"false", decimal int, float, or the text itself
};

// Raised when the store cannot be used at all (written by a newer game version, the directory
// cannot be written, another running game holds it). For the game a corrupt or unreadable file is
// not an error: it is moved aside and a fresh store starts.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The file is damaged, and was opened in a way that leaves it as it is (Inspect, Edit).
class DamagedStoreError : public StoreError {
 public:
  using StoreError::StoreError;
};
// Another running game holds the save folder (SaveFolderLock).
class StoreInUseError : public StoreError {
 public:
  using StoreError::StoreError;
};

// How a store is opened.
enum class StoreAccess {
  Play,     // the game: read-write; a damaged file is moved aside and a fresh store starts
  Inspect,  // read-only: nothing in the folder is created or changed; a damaged or missing store
            // is a StoreError, and recovery is left to the game
  Edit,     // read-write, but a damaged file is a StoreError instead of being moved aside
};

class KeyValueStore {
 public:
  // The store file inside `dir` ("save.db").
  static std::filesystem::path fileIn(const std::filesystem::path& dir);

  explicit KeyValueStore(const std::filesystem::path& dir, StoreAccess access = StoreAccess::Play);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The game's store: opened in FileUtils' writable directory on first use.
  static KeyValueStore& shared();
  // Closes the shared store (flushing it) and opens the one in `dir` (tests, --save-dir). The
  // shared store holds the save folder's lock (SaveFolderLock) for as long as it is open, so a
  // second game on the same folder is refused with a StoreError.
  static void openShared(const std::filesystem::path& dir);
  static void closeShared();

  bool getBool(std::string_view key, bool defaultValue = false);
  int32_t getInt(std::string_view key, int32_t defaultValue = 0);
  float getFloat(std::string_view key, float defaultValue = 0.0f);
  std::string getString(std::string_view key, std::string_view defaultValue = {});

  void setBool(std::string_view key, bool value);
  void setInt(std::string_view key, int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool has(std::string_view key);
  std::optional<StoreType> typeOf(std::string_view key);
  // Commits every write since the last flush in one transaction. Returns false (and logs why) when
  // it could not; the writes then stay pending and the next flush tries them again. Inside a batch
  // it commits nothing and returns true: the batch commits when it ends.
  bool flush();
  // Writes made that no commit has saved yet (after a failed flush, say), and why the last
  // commit failed ("disk full: ..."), empty once one has succeeded.
  bool hasUnsavedWrites() const;
  const std::string& lastFailure() const;

  // Batches gather the writes of one whole action, so that it reaches the disk in one commit or
  // not at all, however many flushes the code inside asks for. Batches nest; only the outermost
  // end commits. endBatch(false), at any depth, abandons the batch: every write not yet committed
  // is forgotten when the outermost batch ends. Returns whether the outermost end committed.
  void beginBatch();
  bool endBatch(bool commit);
  bool inBatch() const;
  // Forgets every write not yet committed: reads see the committed values (or absence) again.
  void discardPending();
  // Called after each commit that reached the disk (tests stop a process at a chosen commit).
  void setCommitObserver(std::function<void()> observer);
  // Called just before a commit with writes to save starts, while entries() already shows the
  // state the commit will leave on disk. With the observer above, a journal kept beside the
  // store can tell, after a kill, which of the two states the file must hold. Not called for a
  // flush with nothing to save; a commit that then fails is followed by no commit observer call.
  void setBeforeCommitObserver(std::function<void()> observer);

  // Every key with its type and value, sorted by key (pending writes included).
  std::vector<StoreEntry> entries();
  // What happened at open, e.g. "moved aside a corrupt store to save.db.corrupt-1700000000".
  const std::string& openReport() const;
  const std::filesystem::path& path() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace jb
