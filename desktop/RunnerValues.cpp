/*
 * Judges values and paths given as text, handing back an empty string on acceptance and otherwise
 * the words that follow a flag's or command's name in an error message. Numeric readers go through
 * readNumber or readWhole, which parse, check the range and write the result only on success; the
 * wrappers add their own limits, wording or narrower type. Path checks ask the file system without
 * creating anything, and for a path that is not there yet they climb to the nearest parent that
 * is. No state is kept between calls.
 */
#include "desktop/RunnerValues.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/store/SaveFolderFiles.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Quoted.h"

namespace jb::values {
namespace fs = std::filesystem;
namespace {

// Fifteen significant digits keep the limits readable in messages: 2592000 prints as such, where
// plain %g would give 2.592e+06.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

std::string got(std::string_view text) {
  if (text.empty()) return ", got nothing";
  return ", got " + jb::quote(text);
}

std::string quoted(const fs::path& p) { return jb::quote(p.native()); }

// The nearest part of `path` (itself or a parent) that exists; "." for a relative path none of
// whose parents exist.
fs::path nearestExisting(const fs::path& path, std::error_code& ec) {
  // With only /a existing, /a/b/c is tried as c, then b, then /a is returned with `ec` cleared.
  // Callers rely on that: an `ec` still set means the climb was stopped by an error.
  // symlink_status does not follow links, so a dangling link counts as existing and is returned
  // itself, for the caller's is_directory to refuse.
  fs::path p = path;
  while (true) {
    const fs::file_status status = fs::symlink_status(p, ec);
    if (fs::exists(status)) {
      ec.clear();
      return p;
    }
    if (status.type() != fs::file_type::not_found) return p;  // ec says why it cannot be seen
    ec.clear();
    fs::path parent = p.parent_path();
    if (parent.empty()) return ".";
    // The root is its own parent; without this the loop would never end there.
    if (parent == p) return p;
    p = parent;
  }
}

// Making a file in a directory takes both write and search permission on it, hence the two bits.
bool writableDirectory(const fs::path& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

}  // namespace

// `out` is left alone on refusal, so a caller's default survives a bad text.
std::string readNumber(std::string_view text, double min, double max, double& out) {
  const std::string wants = "wants a number from " + number(min) + " to " + number(max);
  double v = 0;
  const char* end = text.data() + text.size();
  // from_chars also takes "inf", "nan" and a lone sign's absence of digits as it likes: the range
  // check below refuses the first two, and a text it cannot take whole is refused here.
#if defined(__EMSCRIPTEN__)
  // The web build's C++ library has no from_chars for doubles: strtod on the same digits, with
  // what strtod takes beyond them (spaces, a plus sign, hex) refused as from_chars refuses it.
  const std::string copy(text);
  // Stays null for an empty text, which `plain` then rules out before `stop` is compared. The copy
  // above is needed because strtod wants a terminated string and a string_view need not be one.
  char* stop = nullptr;
  v = copy.empty() ? 0 : std::strtod(copy.c_str(), &stop);
  const bool plain = !copy.empty() && copy.find_first_of(" \t\n\r\f\v+xXpP") == std::string::npos;
  // Puts strtod's outcome in from_chars' terms, so that one check below serves both branches:
  // `ptr` reaches `end` only when the whole text was plain and consumed.
  const char* ptr = plain && stop == copy.c_str() + copy.size() ? end : text.data();
  const std::errc ec = ptr == end ? std::errc() : std::errc::invalid_argument;
#else
  auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
#endif
  // The `ptr != end` test refuses trailing junk: "12x" parses as 12 but stops at the x. The
  // isfinite test is what catches nan, since comparing nan with `min` or `max` is false both ways.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v < min || v > max)
    return wants + got(text);
  out = v;
  return {};
}

// A number too big for long long comes back as an error in `ec`, not wrapped, and "7.5" is refused
// because parsing stops at the point.
std::string readWhole(std::string_view text, long long min, long long max, long long& out) {
  const std::string wants = "wants a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  long long v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v, 10);
  if (text.empty() || ec != std::errc() || ptr != end || v < min || v > max) return wants + got(text);
  out = v;
  return {};
}

// readNumber's own message is dropped for one that names the unit; only its emptiness is used.
std::string readDuration(std::string_view text, double& seconds) {
  if (readNumber(text, 0, kMaxGameSeconds, seconds).empty()) return {};
  return "wants seconds of game time from 0 to " + number(kMaxGameSeconds) + " (30 days)" + got(text);
}

std::string readClock(std::string_view text, double& epoch) {
  if (readNumber(text, kMinClock, kMaxClock, epoch).empty()) return {};
  return "wants seconds since the epoch from " + number(kMinClock) + " to " + number(kMaxClock) +
         " (the game stores times as 32-bit numbers)" + got(text);
}

std::string readSeed(std::string_view text, long& seed) {
  long long v = 0;
  std::string problem = readWhole(text, 0, kMaxSeed, v);
  if (!problem.empty()) return problem;
  seed = long(v);
  return {};
}

// The upper limit of 65536 is checked before the cast, so the value fits a long of any size.
std::string readPictureBudget(std::string_view text, long& mib) {
  long long v = 0;
  std::string problem = readWhole(text, 1, kMaxPictureBudgetMiB, v);
  if (!problem.empty()) return problem;
  mib = long(v);
  return {};
}

// The range is checked as a double, before narrowing to float can round the value.
std::string readCoordinate(std::string_view text, float& out) {
  double v = 0;
  std::string problem = readNumber(text, -kMaxCoordinate, kMaxCoordinate, v);
  if (!problem.empty()) return problem;
  out = float(v);
  return {};
}

// The lower limit is above zero, so an accepted factor is never zero or negative.
std::string readZoom(std::string_view text, float& factor) {
  double v = 0;
  std::string problem = readNumber(text, kMinZoom, kMaxZoom, v);
  if (!problem.empty()) return problem;
  factor = float(v);
  return {};
}

std::string readSize(std::string_view text, int& width, int& height) {
  const std::string wants = "wants WxH, whole pixels from " + std::to_string(kMinSide) + " to " +
                            std::to_string(kMaxSide) + " a side (e.g. 640x1136)" + got(text);
  // Splits at the first x only: "640x1136" gives 640 and 1136, while "640x11x36" leaves "11x36" as
  // the height, which readWhole refuses.
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return wants;
  long long w = 0, h = 0;
  // Digits only: a sign is no size, so readWhole's minus must not get through.
  const std::string_view ws = text.substr(0, x), hs = text.substr(x + 1);
  // The emptiness tests must come first, as indexing an empty view is undefined.
  if (ws.empty() || hs.empty() || ws[0] == '-' || hs[0] == '-') return wants;
  if (!readWhole(ws, kMinSide, kMaxSide, w).empty() || !readWhole(hs, kMinSide, kMaxSide, h).empty()) return wants;
  // Written only once both sides have passed, so a refused text never changes just one of them.
  width = int(w);
  height = int(h);
  return {};
}

// Both limits are inclusive. From 2147483000 a move of 647 seconds just fits, while 1000 would
// reach 2147484000 and is refused.
std::string checkClockMove(double now, double seconds) {
  const double to = now + seconds;
  if (to >= kMinClock && to <= kMaxClock) return {};
  return "would take the clock to " + number(std::floor(to)) + ", outside " + number(kMinClock) + " to " +
         number(kMaxClock) + " (the game stores times as 32-bit numbers)";
}

std::string checkReadableFile(const fs::path& path) {
  if (path.empty()) return "wants a file to read, got nothing";
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return "wants a file to read, but " + quoted(path) + " does not exist";
  if (fs::is_directory(status)) return "wants a file to read, but " + quoted(path) + " is a directory";
  // Existing is not enough: opening the file also shows whether this process may read it. The
  // stream closes on return.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "wants a file to read, but " + quoted(path) + " cannot be opened: " + std::strerror(errno);
  return {};
}

std::string checkExistingDirectory(const fs::path& path) {
  if (path.empty()) return "wants a directory, got nothing";
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return "wants a directory, but " + quoted(path) + " does not exist";
  if (!fs::is_directory(status)) return "wants a directory, but " + quoted(path) + " is not one";
  return {};
}

// A directory that is not there yet is accepted when its nearest existing parent is a writable
// directory. That holds whatever `writable` says, because the directory would still have to be
// made.
std::string checkUsableDirectory(const fs::path& path, bool writable) {
  if (path.empty()) return "wants a directory, got nothing";
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) return "wants a directory, but " + quoted(path) + " is not one";
    if (writable && !writableDirectory(path))
      return "wants a directory it can write in, but " + quoted(path) + " is not writable";
    return {};
  }
  const fs::path existing = nearestExisting(path, ec);
  if (ec) return "wants a directory, but " + quoted(existing) + " cannot be looked at: " + ec.message();
  if (!fs::is_directory(existing, ec))
    return "wants a directory, but " + quoted(existing) + " on the way to it is not a directory";
  if (!writableDirectory(existing))
    return "wants a directory it can make, but " + quoted(existing) + " is not writable";
  return {};
}

std::string checkWritableFile(const fs::path& path) {
  if (path.empty()) return "wants a file to write, got nothing";
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A name the system cannot take at all (too long, say) is known now, not after the run.
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    return "wants a file to write, but " + quoted(path) + " cannot be used: " + ec.message();
  if (fs::is_directory(status)) return "wants a file to write, but " + quoted(path) + " is a directory";
  if (fs::exists(status)) {
    // Writing over an existing file needs permission on the file itself, so its folder is not
    // examined.
    if (::access(path.c_str(), W_OK) != 0)
      return "wants a file to write, but " + quoted(path) + " is not writable";
    return {};
  }
  // A bare name such as shot.png has an empty parent and is judged by the current directory.
  const fs::path existing = nearestExisting(path.parent_path().empty() ? fs::path(".") : path.parent_path(), ec);
  if (ec) return "wants a file to write, but " + quoted(existing) + " cannot be looked at: " + ec.message();
  if (!fs::is_directory(existing, ec))
    return "wants a file to write, but " + quoted(existing) + " on the way to it is not a directory";
  if (!writableDirectory(existing)) return "wants a file to write, but " + quoted(existing) + " is not writable";
  return {};
}

std::string checkOutputFile(const fs::path& path, const fs::path& saveDir) {
  if (std::string problem = checkWritableFile(path); !problem.empty()) return problem;
  // The save folder is resolved first, so that an empty `saveDir` still protects the default one.
  // The text that comes back says which of the game's files `path` is, and completes the message
  // below.
  const std::string own = save_folder::ownFileAt(FileUtils::writablePathFor(saveDir), path);
  if (own.empty()) return {};
  return "wants a file to write outside the game's own, but " + quoted(path) + " is " + own;
}

}  // namespace jb::values
