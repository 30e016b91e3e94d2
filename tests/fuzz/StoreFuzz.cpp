// Opening a damaged save store: the game moves what it cannot read aside and starts afresh; the
// save tool's read and edit openings report the damage and leave the file alone. None may crash,
// and a store the game did open must take writes and give them back.
#include "engine/store/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void inspect(const std::filesystem::path& dir, jb::StoreAccess access) {
  try {
    jb::KeyValueStore store(dir, access);
    (void)store.entries();
  } catch (const jb::StoreError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
  }
  return 0;
}
