#pragma once
// The rules for every value the runner reads, from its command line and from script lines alike,
// so that a flag and a script command taking the same kind of value accept exactly the same texts.
// A reader takes the whole text or nothing: no trailing junk, no inf or nan, nothing out of range.
// Each returns an empty string when it accepts (the value is then in `out`), else what it wants
// and what it got, ready to follow the flag or the command's name in a message.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace jb::values {

// Game time stepped in one go (--seconds, wait, drag): a headless run steps 1/60 s at a time, so
// this many seconds is 155 520 000 steps, seconds of work for a scene that does nothing and
// minutes for the room; far more is a typo, or a run that would not end today.
inline constexpr double kMaxGameSeconds = 30.0 * 24 * 3600;
// A side of the frame, in pixels: below this nothing is legible, above it the frame is a
// quarter-gigabyte or more.
inline constexpr int kMinSide = 16;
inline constexpr int kMaxSide = 8192;
// The game stores times as signed 32-bit seconds since the epoch.
inline constexpr double kMinClock = INT32_MIN;
inline constexpr double kMaxClock = INT32_MAX;
// srand48 keeps the low 32 bits of a seed: larger or negative seeds would repeat smaller ones.
inline constexpr long long kMaxSeed = UINT32_MAX;
// Design units (the screen is 320 x 568): far off screen is still a place, this far is a typo.
inline constexpr double kMaxCoordinate = 10000;
// One wheel step is 1.1; a factor outside this would throw the view out of all proportion.
inline constexpr double kMinZoom = 0.01;
inline constexpr double kMaxZoom = 100;

// A decimal number (digits, an optional sign, point and exponent) within [min, max].
std::string readNumber(std::string_view text, double min, double max, double& out);
// Digits with an optional leading minus, within [min, max].
std::string readWhole(std::string_view text, long long min, long long max, long long& out);

std::string readDuration(std::string_view text, double& seconds);
std::string readClock(std::string_view text, double& epoch);
std::string readSeed(std::string_view text, long& seed);
// MiB for the pictures: whole, from 1 to kMaxPictureBudgetMiB.
inline constexpr long long kMaxPictureBudgetMiB = 65536;
std::string readPictureBudget(std::string_view text, long& mib);
std::string readCoordinate(std::string_view text, float& out);
std::string readZoom(std::string_view text, float& factor);
// "WxH" (or "WXH"), each side a whole number of pixels.
std::string readSize(std::string_view text, int& width, int& height);

// Whether a clock at `now` can move on by `seconds` and stay a time the game can store.
std::string checkClockMove(double now, double seconds);

// Paths the runner can judge before it starts.
// A file to read: it exists, is not a directory and opens.
std::string checkReadableFile(const std::filesystem::path& path);
// A directory to read from: it exists and is a directory.
std::string checkExistingDirectory(const std::filesystem::path& path);
// A directory to use: it exists as a directory, or it could be made (what is there of its parents
// is directories); with `writable`, files can be made in it.
std::string checkUsableDirectory(const std::filesystem::path& path, bool writable);
// A file to write: not a directory, and its folder is (or could be made as) a writable directory.
std::string checkWritableFile(const std::filesystem::path& path);
// A file the runner writes (a picture, a recording): writable as above, and none of the game's
// own files in the save folder `saveDir` (empty: the default folder), by any spelling.
std::string checkOutputFile(const std::filesystem::path& path, const std::filesystem::path& saveDir);

}  // namespace jb::values
