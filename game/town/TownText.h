#pragma once
// The town's texts and picture names made from one number ("stage%d.mp3", "还有%d次...").
#include <cstdio>
#include <string>

namespace jarbloom {

inline std::string townFormat(const char* pattern, int value) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

}  // namespace jarbloom
