#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

#include "engine/store/SaveFolderLock.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"

namespace jb {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
constexpr const char* kFileName = "save.db";

// The type codes written to the file. They are part of the file format, so they are spelled out
// here instead of following the enum's order.
int typeCode(StoreType type) {
  switch (type) {
    case StoreType::Bool: return 0;
    case StoreType::Int: return 1;
    case StoreType::Float: return 2;
    case StoreType::Text: return 3;
  }
  return 3;
}

std::optional<StoreType> typeFromCode(sqlite3_int64 code) {
  switch (code) {
    case 0: return StoreType::Bool;
    case 1: return StoreType::Int;
    case 2: return StoreType::Float;
    case 3: return StoreType::Text;
    default: return std::nullopt;
  }
}

// A failure that means the file is not a usable store (garbage, damaged pages, foreign layout):
// such a file is moved aside rather than refused.
struct CorruptStore {
  std::string reason;
};

bool isCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite words a full disk as "database or disk is full", or, where the write itself fails, as a
// plain I/O error; the free space tells which it was.
bool diskFull(const fs::path& dir, int rc) {
  if ((rc & 0xff) == SQLITE_FULL) return true;
  if ((rc & 0xff) != SQLITE_IOERR) return false;
  std::error_code ec;
  const fs::space_info space = fs::space(dir, ec);
  return !ec && space.available < 64 * 1024;
}

std::string describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (sqlite code " + std::to_string(rc) + ")";
}

std::string floatText(float value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
  return buffer;
}

bool pathExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

}  // namespace

const char* storeTypeName(StoreType type) {
  switch (type) {
    case StoreType::Bool: return "bool";
    case StoreType::Int: return "int";
    case StoreType::Float: return "float";
    case StoreType::Text: return "text";
  }
  return "text";
}

struct KeyValueStore::Impl {
  struct Value {
    StoreType type = StoreType::Int;
    int32_t number = 0;  // bool (0/1) and int
    float real = 0.0f;
    std::string text;
    bool dirty = false;
  };
  using Map = std::map<std::string, Value, std::less<>>;

  fs::path dir;
  fs::path file;
  StoreAccess access = StoreAccess::Play;
  std::string report;
  std::string lastFailure;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  Map values;
  std::vector<Map::iterator> dirtyKeys;
  // What each dirty key held at the last commit (nothing: absent), to forget uncommitted writes.
  std::vector<std::pair<std::string, std::optional<Value>>> committedBefore;
  int batchDepth = 0;
  bool batchAbandoned = false;
  std::function<void()> commitObserver;
  std::function<void()> beforeCommitObserver;

  ~Impl() { close(); }

  void close() {
    if (upsert) sqlite3_finalize(upsert);
    upsert = nullptr;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  // Runs one statement that returns no rows we care about; corruption and other failures are told
  // apart because only the first may be answered by moving the file aside.
  void exec(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return;
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    fail(rc, std::string("\"") + sql + "\" failed: " + text);
  }

  [[noreturn]] void fail(int rc, const std::string& what) {
    if (isCorruption(rc)) throw CorruptStore{what};
    throw StoreError("save store " + file.string() + ": " + (diskFull(dir, rc) ? "disk full: " : "") + what +
                     " (sqlite code " + std::to_string(rc) + ")");
  }

  // The first column of the first row of a query, as text.
  std::string queryText(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc, std::string("\"") + sql + "\" failed: " + sqlite3_errmsg(db));
    std::string result;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      result = text ? reinterpret_cast<const char*>(text) : "";
      rc = sqlite3_step(stmt);
      while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);  // integrity_check may list many problems
    }
    std::string error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) fail(rc, std::string("\"") + sql + "\" failed: " + error);
    return result;
  }

  void open() {
    std::error_code ec;
    if (access != StoreAccess::Play) {
      if (pathExists(file)) {
        readPrivateCopy();
        if (access == StoreAccess::Inspect) return;
        values.clear();  // sound: now opened for real below
      } else if (access == StoreAccess::Inspect) {
        throw StoreError("no saved game in " + dir.string() + " (no " + kFileName + ")");
      }
    }
    fs::create_directories(dir, ec);
    if (ec)
      throw StoreError("cannot create the save directory " + dir.string() + ": " + ec.message());
    if (!fs::is_directory(dir, ec))
      throw StoreError("the save directory " + dir.string() + " is not a directory");
    // SQLite creates its -wal and -shm files beside the store, so the directory itself must be
    // writable, not just the file.
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
      throw StoreError("the save directory " + dir.string() + " is not writable: " +
                       std::generic_category().message(errno));

    bool existed = pathExists(file);
    const bool hadWal = pathExists(withSuffix(file, "-wal")), hadShm = pathExists(withSuffix(file, "-shm"));
    try {
      openFile();
      report = existed ? "opened " + file.string() + " (" + std::to_string(values.size()) + " keys)"
                       : "created a fresh store " + file.string();
    } catch (const StoreError&) {
      // A store that could not be opened (a full disk, say) leaves the folder as it found it: SQLite
      // may have begun its -wal and -shm files, which hold nothing yet.
      close();
      std::error_code ec;
      if (!hadWal && fs::file_size(withSuffix(file, "-wal"), ec) == 0 && !ec) fs::remove(withSuffix(file, "-wal"), ec);
      if (!hadShm && !pathExists(withSuffix(file, "-wal"))) fs::remove(withSuffix(file, "-shm"), ec);
      if (!existed && fs::file_size(file, ec) == 0 && !ec) fs::remove(file, ec);
      throw;
    } catch (const CorruptStore& corrupt) {
      close();
      values.clear();
      if (access == StoreAccess::Edit)
        throw DamagedStoreError("the save store " + file.string() + " is damaged (" + corrupt.reason +
                         "); it is left as it is, and the game moves it aside when it next starts");
      fs::path aside = moveAside();
      std::string message = "the save store " + file.string() + " cannot be read (" +
                            corrupt.reason + "); moved aside a corrupt store to " +
                            aside.filename().string() + " and started a fresh store";
      logWarning(message);
      try {
        openFile();
      } catch (const CorruptStore& again) {
        close();
        throw StoreError("save store " + file.string() + ": a fresh store cannot be created: " +
                         again.reason);
      }
      report = message;
    }
  }

  // Reads the store from a copy of its files in a folder of our own, so that nothing in the save
  // folder is created or changed (SQLite would leave -wal and -shm files even when only reading),
  // and a damaged store is reported without being moved aside.
  void readPrivateCopy() {
    std::string pattern = (fs::temp_directory_path() / "jarbloom-inspect-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw StoreError("cannot make a folder to read " + file.string() + " in");
    const fs::path copyDir = pattern, realFile = file;
    struct Cleanup {
      const fs::path& dir;
      ~Cleanup() {
        std::error_code ec;
        fs::remove_all(dir, ec);
      }
    } cleanup{copyDir};
    std::error_code ec;
    for (const char* suffix : {"", "-wal"}) {
      const fs::path from = withSuffix(realFile, suffix);
      if (!pathExists(from)) continue;
      fs::copy_file(from, withSuffix(copyDir / kFileName, suffix), ec);
      if (ec) throw StoreError("cannot read the save store " + from.string() + ": " + ec.message());
    }
    const auto named = [&](std::string text) {
      for (size_t at; (at = text.find((copyDir / kFileName).string())) != std::string::npos;)
        text.replace(at, (copyDir / kFileName).string().size(), realFile.string());
      return text;
    };
    file = copyDir / kFileName;
    try {
      openFile();
    } catch (const CorruptStore& corrupt) {
      close();
      file = realFile;
      throw DamagedStoreError("the save store " + file.string() + " is damaged (" + named(corrupt.reason) +
                              "); it is left as it is, and the game moves it aside when it next starts");
    } catch (const StoreError& e) {
      close();
      file = realFile;
      throw StoreError(named(e.what()));
    }
    close();
    file = realFile;
    report = "read " + file.string() + " (" + std::to_string(values.size()) + " keys)";
  }

  void openFile() {
    // Only the main thread touches the store, so SQLite's per-call locking is not needed.
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string text = describe(db, rc);
      close();
      if (isCorruption(rc)) throw CorruptStore{text};
      throw StoreError("cannot open the save store " + file.string() + ": " + text);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_db_readonly(db, "main") == 1)
      throw StoreError("the save store " + file.string() + " is read-only");

    // Until the file is known to be ours and sound, closing must not fold a WAL back into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int version = std::atoi(queryText("PRAGMA user_version").c_str());
    if (version > kSchemaVersion)
      throw StoreError("the save store " + file.string() +
                       " was written by a newer version of jarbloom (store version " +
                       std::to_string(version) + ", this version reads up to " +
                       std::to_string(kSchemaVersion) + "); it is left untouched");
    // The full check reads every page. On a store of the game's size (about 1,500 keys) it costs
    // about half a millisecond at start-up, only a few tenths more than the quick check, and it
    // also finds damage that the quick check would not.
    std::string check = queryText("PRAGMA integrity_check");
    if (check != "ok") throw CorruptStore{"integrity check: " + check};
    // Read before anything is changed, so a file with a foreign layout is moved aside as it was.
    if (queryText("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'") != "0")
      load();
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // WAL keeps the main file consistent whatever moment the process dies at; FULL syncs the WAL
    // at every commit, so a flush that has returned survives a power cut as well.
    std::string mode = queryText("PRAGMA journal_mode=WAL");
    if (mode != "wal")
      logWarning("save store " + file.string() + ": WAL is not available, using journal mode " +
                 mode);
    exec("PRAGMA synchronous=FULL");

    exec("BEGIN IMMEDIATE");
    exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    if (version < kSchemaVersion) exec("PRAGMA user_version=1");
    exec("COMMIT");

    rc = sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc != SQLITE_OK) fail(rc, std::string("cannot prepare the write: ") + sqlite3_errmsg(db));
  }

  void load() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &stmt, nullptr);
    // A table of that name with other columns is not our store.
    if (rc != SQLITE_OK)
      throw CorruptStore{std::string("unexpected layout: ") + sqlite3_errmsg(db)};
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      std::string key(keyText ? keyText : "", size_t(sqlite3_column_bytes(stmt, 0)));
      auto type = typeFromCode(sqlite3_column_int64(stmt, 1));
      if (!type || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
        // Left in the file untouched; the key reads as its default until it is written again.
        logWarning("save store " + file.string() + ": key \"" + key +
                   "\" has an unknown type and is ignored");
        continue;
      }
      Value value;
      value.type = *type;
      switch (*type) {
        case StoreType::Bool:
          value.number = sqlite3_column_int64(stmt, 2) != 0 ? 1 : 0;
          break;
        case StoreType::Int: {
          sqlite3_int64 wide = sqlite3_column_int64(stmt, 2);
          if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
            logWarning("save store " + file.string() + ": key \"" + key + "\" holds " +
                       std::to_string(wide) + ", outside the 32-bit range; it is ignored");
            continue;
          }
          value.number = int32_t(wide);
          break;
        }
        case StoreType::Float:
          // SQLite stores a NaN as NULL.
          value.real = sqlite3_column_type(stmt, 2) == SQLITE_NULL
                           ? std::numeric_limits<float>::quiet_NaN()
                           : float(sqlite3_column_double(stmt, 2));
          break;
        case StoreType::Text: {
          const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
          value.text.assign(text ? text : "", size_t(sqlite3_column_bytes(stmt, 2)));
          break;
        }
      }
      // Rows come in key order (the table is keyed by its text), so the hint makes this O(1).
      values.emplace_hint(values.end(), std::move(key), std::move(value));
    }
    std::string error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) fail(rc, "reading the stored values failed: " + error);
  }

  // Renames the unreadable file (and its journal files, so they stay usable together) to a name
  // that is not taken yet. Nothing is deleted: the player's data may still be recoverable by hand.
  fs::path moveAside() {
    std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path target;
    for (int n = 0;; ++n) {
      std::string name = std::string(kFileName) + ".corrupt-" + stamp;
      if (n > 0) name += "-" + std::to_string(n);
      target = dir / name;
      if (!pathExists(target) && !pathExists(withSuffix(target, "-wal")) &&
          !pathExists(withSuffix(target, "-shm")) && !pathExists(withSuffix(target, "-journal")))
        break;
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      fs::path from = withSuffix(file, suffix);
      if (!pathExists(from)) continue;
      std::error_code ec;
      fs::rename(from, withSuffix(target, suffix), ec);
      if (ec)
        throw StoreError("the save store " + file.string() + " is damaged and cannot be moved aside to " +
                         target.string() + ": " + ec.message());
    }
    return target;
  }

  Value& slot(std::string_view key, StoreType type) {
    if (access == StoreAccess::Inspect)
      throw std::logic_error("save store " + file.string() + " is open read-only; \"" + std::string(key) +
                             "\" cannot be written");
    auto it = values.find(key);
    if (it == values.end()) {
      it = values.emplace(std::string(key), Value{}).first;
      committedBefore.emplace_back(it->first, std::nullopt);
    } else if (!it->second.dirty) {
      committedBefore.emplace_back(it->first, it->second);
    }
    Value& value = it->second;
    value.type = type;
    if (!value.dirty) {
      value.dirty = true;
      dirtyKeys.push_back(it);
    }
    return value;
  }

  void discardPending() {
    dirtyKeys.clear();
    // Latest first, although each key appears once per commit.
    for (auto undo = committedBefore.rbegin(); undo != committedBefore.rend(); ++undo) {
      auto it = values.find(undo->first);
      if (it == values.end()) continue;
      if (undo->second) {
        it->second = *undo->second;
        it->second.dirty = false;
      } else {
        values.erase(it);
      }
    }
    committedBefore.clear();
  }

  const Value* find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }

  bool flush() {
    if (batchDepth > 0) return true;
    return commit();
  }

  bool commit() {
    if (dirtyKeys.empty()) return true;
    auto failed = [&](const std::string& what) {
      const int code = sqlite3_extended_errcode(db);
      std::string text = (diskFull(dir, code) ? "disk full: " : "") + what + ": " + sqlite3_errmsg(db);
      lastFailure = text;
      sqlite3_reset(upsert);
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      // The changes stay pending, so the next flush tries them again.
      logWarning("save store " + file.string() + ": saving " + std::to_string(dirtyKeys.size()) +
                 " changes failed: " + text);
      return false;
    };
    if (beforeCommitObserver) beforeCommitObserver();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      return failed("cannot begin");
    for (auto it : dirtyKeys) {
      const Value& value = it->second;
      sqlite3_bind_text(upsert, 1, it->first.data(), int(it->first.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, typeCode(value.type));
      switch (value.type) {
        case StoreType::Bool:
        case StoreType::Int: sqlite3_bind_int(upsert, 3, value.number); break;
        // A float widened to double is exact, and SQLite keeps all 8 bytes of a REAL.
        case StoreType::Float: sqlite3_bind_double(upsert, 3, double(value.real)); break;
        case StoreType::Text:
          sqlite3_bind_text(upsert, 3, value.text.data(), int(value.text.size()), SQLITE_STATIC);
          break;
      }
      if (sqlite3_step(upsert) != SQLITE_DONE) return failed("cannot write \"" + it->first + "\"");
      sqlite3_reset(upsert);
    }
    sqlite3_clear_bindings(upsert);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
      return failed("cannot commit");
    for (auto it : dirtyKeys) it->second.dirty = false;
    dirtyKeys.clear();
    committedBefore.clear();
    lastFailure.clear();
    if (commitObserver) commitObserver();
    return true;
  }
};

namespace {
std::unique_ptr<KeyValueStore>& sharedStore() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

// Held for as long as the shared store is open; released after it.
std::unique_ptr<SaveFolderLock>& sharedLock() {
  static std::unique_ptr<SaveFolderLock> lock;
  return lock;
}

// The lock is taken before the store is opened, so that a game refused here has changed nothing.
void openSharedIn(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);  // a folder that cannot be made is the store's to report
  sharedLock() = std::make_unique<SaveFolderLock>(dir);
  try {
    sharedStore() = std::make_unique<KeyValueStore>(dir);
  } catch (...) {
    sharedLock().reset();
    throw;
  }
}
}  // namespace

fs::path KeyValueStore::fileIn(const fs::path& dir) { return dir / kFileName; }

KeyValueStore::KeyValueStore(const fs::path& dir, StoreAccess access) : impl_(std::make_unique<Impl>()) {
  impl_->dir = dir;
  impl_->file = fileIn(dir);
  impl_->access = access;
  impl_->open();
}

KeyValueStore::~KeyValueStore() {
  // An action still open here never finished: none of it is saved.
  if (impl_->batchDepth > 0) {
    logWarning("save store " + impl_->file.string() + ": closed inside an unfinished batch; its writes are not saved");
    return;
  }
  try {
    impl_->flush();
  } catch (...) {
    // A destructor must not throw; flush has already logged what it could not save.
  }
}

KeyValueStore& KeyValueStore::shared() {
  auto& store = sharedStore();
  if (!store) openSharedIn(FileUtils::shared().writablePath());
  return *store;
}

void KeyValueStore::openShared(const fs::path& dir) {
  closeShared();  // flushes, and releases the file and the lock in case `dir` is the same folder
  openSharedIn(dir);
}

void KeyValueStore::closeShared() {
  sharedStore().reset();
  sharedLock().reset();
}

bool KeyValueStore::getBool(std::string_view key, bool defaultValue) {
  const Impl::Value* value = impl_->find(key);
  if (!value) return defaultValue;
  switch (value->type) {
    case StoreType::Bool:
    case StoreType::Int: return value->number != 0;
    case StoreType::Float: return value->real != 0.0f;
    case StoreType::Text: return defaultValue;
  }
  return defaultValue;
}

int32_t KeyValueStore::getInt(std::string_view key, int32_t defaultValue) {
  const Impl::Value* value = impl_->find(key);
  if (!value) return defaultValue;
  switch (value->type) {
    case StoreType::Bool:
    case StoreType::Int: return value->number;
    case StoreType::Float: {
      // Truncated towards zero and held inside the 32-bit range; NaN has no integer value.
      float real = value->real;
      if (std::isnan(real)) return defaultValue;
      if (real >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
      if (real <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
      return int32_t(real);
    }
    case StoreType::Text: return defaultValue;
  }
  return defaultValue;
}

float KeyValueStore::getFloat(std::string_view key, float defaultValue) {
  const Impl::Value* value = impl_->find(key);
  if (!value) return defaultValue;
  switch (value->type) {
    case StoreType::Bool:
    case StoreType::Int: return float(value->number);
    case StoreType::Float: return value->real;
    case StoreType::Text: return defaultValue;
  }
  return defaultValue;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) {
  const Impl::Value* value = impl_->find(key);
  if (!value || value->type != StoreType::Text) return std::string(defaultValue);
  return value->text;
}

void KeyValueStore::setBool(std::string_view key, bool value) {
  impl_->slot(key, StoreType::Bool).number = value ? 1 : 0;
}

void KeyValueStore::setInt(std::string_view key, int32_t value) {
  impl_->slot(key, StoreType::Int).number = value;
}

void KeyValueStore::setFloat(std::string_view key, float value) {
  impl_->slot(key, StoreType::Float).real = value;
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
  impl_->slot(key, StoreType::Text).text.assign(value);
}

bool KeyValueStore::has(std::string_view key) { return impl_->find(key) != nullptr; }

std::optional<StoreType> KeyValueStore::typeOf(std::string_view key) {
  const Impl::Value* value = impl_->find(key);
  if (!value) return std::nullopt;
  return value->type;
}

bool KeyValueStore::flush() { return impl_->flush(); }

void KeyValueStore::beginBatch() { ++impl_->batchDepth; }

bool KeyValueStore::endBatch(bool commit) {
  if (impl_->batchDepth == 0) throw std::logic_error("KeyValueStore::endBatch without beginBatch");
  if (!commit) impl_->batchAbandoned = true;
  if (--impl_->batchDepth > 0) return false;
  const bool abandoned = impl_->batchAbandoned;
  impl_->batchAbandoned = false;
  if (abandoned) {
    impl_->discardPending();
    return false;
  }
  return impl_->commit();
}

bool KeyValueStore::inBatch() const { return impl_->batchDepth > 0; }

bool KeyValueStore::hasUnsavedWrites() const { return !impl_->dirtyKeys.empty(); }

const std::string& KeyValueStore::lastFailure() const { return impl_->lastFailure; }

void KeyValueStore::discardPending() { impl_->discardPending(); }

void KeyValueStore::setCommitObserver(std::function<void()> observer) {
  impl_->commitObserver = std::move(observer);
}

void KeyValueStore::setBeforeCommitObserver(std::function<void()> observer) {
  impl_->beforeCommitObserver = std::move(observer);
}

std::vector<StoreEntry> KeyValueStore::entries() {
  std::vector<StoreEntry> result;
  result.reserve(impl_->values.size());
  for (const auto& [key, value] : impl_->values) {
    std::string text;
    switch (value.type) {
      case StoreType::Bool: text = value.number ? "true" : "false"; break;
      case StoreType::Int: text = std::to_string(value.number); break;
      case StoreType::Float: text = floatText(value.real); break;
      case StoreType::Text: text = value.text; break;
    }
    result.push_back({key, value.type, std::move(text)});
  }
  return result;
}

const std::string& KeyValueStore::openReport() const { return impl_->report; }

const fs::path& KeyValueStore::path() const { return impl_->file; }

}  // namespace jb
