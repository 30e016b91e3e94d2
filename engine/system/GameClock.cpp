/*
 * Serves time and random numbers from shared state that can be pinned: a fixed clock ignores the
 * system time and moves by the advance calls, and a forced seed makes seed() do nothing.
 */
#include "engine/system/GameClock.h"

#include <cmath>
#include <cstdlib>

namespace jb::clock {
namespace {
bool gFixed = false;
double gFixedSeconds = 0;
}  // namespace

std::time_t now() {
  // Rounds down, so -0.5 becomes -1 where a plain cast would give 0.
  if (gFixed) return std::time_t(std::floor(gFixedSeconds));
  return std::time(nullptr);
}

std::tm localTime(std::time_t t) {
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

void setFixed(double epoch) {
  gFixed = true;
  gFixedSeconds = epoch;
}

void setSystem() { gFixed = false; }
bool isFixed() { return gFixed; }

void advanceGameTime(double seconds) {
  if (gFixed) gFixedSeconds += seconds;
}

void advance(double seconds) {
  if (gFixed) gFixedSeconds += seconds;
}

}  // namespace jb::clock

namespace jb::random {
namespace {
bool gForced = false;
}

void seed(long value) {
  if (!gForced) srand48(value);
}

long next() { return lrand48(); }

void forceSeed(long value) {
  gForced = true;
  srand48(value);
}

void unforce() { gForced = false; }

int between(int a, int b) {
  if (b < 0) return a;
  int value;
  do {
    // For between(3, 5), next() % 6 gives 0 to 5, and 0, 1 and 2 are drawn again.
    value = int(next() % (long(b) + 1));
  } while (value < a);
  return value;
}

}  // namespace jb::random
