#pragma once
// Texts and picture names made from one number ("stage%d.mp3", "还有%d次...", "room%d.png").
#include <cstdio>
#include <string>

namespace jarbloom {

inline std::string formatted(const char* pattern, int value) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

}  // namespace jarbloom
