#include "game/data/SavedCount.h"

#include "engine/system/Log.h"

namespace jarbloom {

int savedWithin(std::string_view key, int value, int lo, int hi, std::string_view what) {
  if (value >= lo && value <= hi) return value;
  const int used = value < lo ? lo : hi;
  const std::string k(key);
  jb::logWarningOnce("saved:" + k + ":" + std::to_string(value),
                     "saved key \"" + k + "\" holds " + std::string(what) + " " + std::to_string(value) +
                         " (" + std::to_string(lo) + ".." + std::to_string(hi) + " expected); the game uses " +
                         std::to_string(used));
  return used;
}

}  // namespace jarbloom
