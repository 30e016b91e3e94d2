#pragma once
// The wall clock and random numbers the game sees. Game code never calls time(), localtime(),
// srand48() or lrand48() directly: it goes through here, so the headless runner and the tests can
// pin the clock to a start time that then advances with game time, and fix the random seed.
#include <cstdint>
#include <ctime>

namespace jb::clock {

// Seconds since the Unix epoch, like time(nullptr).
std::time_t now();
// Local calendar time of `t`, like localtime_r.
std::tm localTime(std::time_t t);

// Pins the clock: now() returns `epoch` plus the game time advanced since.
void setFixed(double epoch);
// Back to the system clock.
void setSystem();
bool isFixed();
// Called by the director with each frame's delta; moves a fixed clock along with game time.
void advanceGameTime(double seconds);
// Moves a fixed clock without running frames (time away between launches, "advance-clock").
void advance(double seconds);

}  // namespace jb::clock

namespace jb::random {

// srand48 / lrand48 semantics. seed() is what the room and town call with the current time;
// when a fixed seed is forced, seed() is ignored so runs repeat exactly.
void seed(long value);
long next();  // 0 .. 2^31-1
void forceSeed(long value);
void unforce();
// A whole number from a to b, drawn the game's way: next() % (b + 1), repeated until >= a.
int between(int a, int b);

}  // namespace jb::random
