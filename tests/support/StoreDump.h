#pragma once
// A saved state as one map, so that tests compare whole stores at once and a failure lists every
// key that differs.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace jbtest {

// key -> "type value", for example "stagelevel" -> "int 3".
using StoreDump = std::map<std::string, std::string>;

inline StoreDump dumpOf(jb::KeyValueStore& store) {
  StoreDump d;
  for (const auto& e : store.entries()) d[e.key] = std::string(jb::storeTypeName(e.type)) + " " + e.value;
  return d;
}

// What is on disk in `saveDir`, read through a connection of its own (so only flushed writes count).
inline StoreDump dumpOnDisk(const std::filesystem::path& saveDir) {
  jb::KeyValueStore store(saveDir);
  return dumpOf(store);
}

// Every file in a folder with its bytes, for checking that something left a save folder as it was.
using FolderBytes = std::map<std::string, std::string>;
inline FolderBytes bytesOf(const std::filesystem::path& dir) {
  FolderBytes files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

// The names and sizes, for a failure message that stays readable.
inline std::string listing(const FolderBytes& files) {
  std::string out;
  for (const auto& [name, bytes] : files) out += name + " (" + std::to_string(bytes.size()) + " bytes) ";
  return out;
}

// Whether a save folder still holds exactly what it held before.
inline bool sameBytes(const FolderBytes& now, const FolderBytes& before) { return now == before; }

}  // namespace jbtest
