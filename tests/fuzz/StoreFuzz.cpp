// Opening a damaged save store: the game moves what it cannot read aside and starts afresh; the
// save tool's read and edit openings report the damage and leave the file alone. None may crash,
// and a store the game did open must take writes and give them back. What the game then reads
// from it (any value under any key: counts at the top of an int, texts of any length) goes
// through the game's own readers, which keep each within what the game can use, and the counts
// it adds to stop at their top.
#include <climits>

#include "engine/store/KeyValueStore.h"
#include "engine/system/FileUtils.h"
#include "game/data/Amountdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SavedCount.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace keys = jarbloom::keys;

// Every key of the registry at the ends of its index ranges, read as the game reads it.
void readAsTheGame(const std::filesystem::path& dir) {
  jb::KeyValueStore::openShared(dir);
  for (const keys::KeySpec* entry : keys::all()) {
    if (entry->table != keys::TableDefault::None) continue;  // read through Amountdata below
    const int a = entry->index[0].first, b = entry->index[1].first;
    const int a2 = entry->index[0].last, b2 = entry->index[1].last;
    for (const auto& at : {std::initializer_list<int>{}, {a}, {a, b}, {a2}, {a2, b2}}) {
      if (int(at.size()) != entry->arity) continue;
      switch (entry->type) {
        case keys::Type::Bool: (void)keys::readBool(*entry, at); break;
        case keys::Type::Int: (void)keys::readInt(*entry, at); break;
        case keys::Type::Float: (void)keys::readFloat(*entry, at); break;
        case keys::Type::Text:
          if (jarbloom::codePointCount(keys::readText(*entry, at)) > entry->textLimit) __builtin_trap();
          break;
      }
    }
  }
  const int level = Amountdata::stagelevel();
  if (level < 1 || level > jarbloom::kRoomLevels) __builtin_trap();
  if (Amountdata::amountMoney() < 0) __builtin_trap();
  (void)Amountdata::amountGene(1);
  (void)Amountdata::amountItem(4);
  (void)keys::readIntWithin(keys::needmoney, {1}, jarbloom::kCostRange, "price");
  // What the game would add to the counters (without writing: a second commit per run would
  // halve the runs) never wraps past the top.
  for (const keys::KeySpec* counter : {&keys::modalinter, &keys::idouinter, &keys::bijointer, &keys::directSNS}) {
    const int before = keys::readInt(*counter);
    if (jarbloom::addCapped(before, 1) < before) __builtin_trap();
  }
  jb::KeyValueStore::closeShared();
}

void inspect(const std::filesystem::path& dir, jb::StoreAccess access) {
  try {
    jb::KeyValueStore store(dir, access);
    (void)store.entries();
  } catch (const jb::StoreError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tables = [] {
    jb::FileUtils::shared().setContentRoot(JB_CONTENT_DIR);  // the stock's defaults
    return true;
  }();
  (void)tables;
  const auto dir = jbfuzz::scratch() / "save";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  // The file as the bytes give it; a second half, when there is one, as its write-ahead log.
  const std::string_view bytes = jbfuzz::asText(data, size);
  const size_t split = size > 1024 ? size / 2 : size;
  jbfuzz::writeFile(jb::KeyValueStore::fileIn(dir), bytes.substr(0, split));
  if (split < size) {
    auto wal = jb::KeyValueStore::fileIn(dir);
    wal += "-wal";
    jbfuzz::writeFile(wal, bytes.substr(split));
  }
  inspect(dir, jb::StoreAccess::Inspect);
  inspect(dir, jb::StoreAccess::Edit);
  try {
    jb::KeyValueStore store(dir);
    (void)store.entries();
    store.setInt("AmountMoney", 1234);
    store.setString("girlsname1", "测试");
    if (store.flush() && (store.getInt("AmountMoney") != 1234 || store.getString("girlsname1") != "测试"))
      __builtin_trap();
  } catch (const jb::StoreError&) {
    return 0;
  }
  try {
    readAsTheGame(dir);
  } catch (const jb::StoreError&) {
  }
  return 0;
}
