#pragma once
// A saved state as one map, so that tests compare whole stores at once and a failure lists every
// key that differs.
#include <filesystem>
#include <map>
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

}  // namespace jbtest
