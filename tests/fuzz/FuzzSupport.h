#pragma once
// What every fuzz target shares: a scratch folder of its own for the files a reader wants on disk.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/system/Log.h"

namespace jbfuzz {

inline std::string_view asText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// One folder per process, removed at exit. The warnings the readers give on broken input are the
// expected outcome; they are dropped so libFuzzer's own report stays readable and the runs fast.
inline const std::filesystem::path& scratch() {
  // Never destroyed: the exit handler that removes the folder runs after static destructors of
  // objects made later than it was registered, this one included.
  static const std::filesystem::path* dir = [] {
    jb::setLogSink([](std::string_view) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "jarbloom-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    auto* made = new std::filesystem::path(pattern);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch(), ec);
    });
    return made;
  }();
  return *dir;
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace jbfuzz
