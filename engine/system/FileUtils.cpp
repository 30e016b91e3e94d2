/*
 * Finds files by name under a content root, reads and writes whole files, and chooses the folder
 * for saves. Name lookups go through fullPathForFilename, so isFileExist and readText agree on
 * which file a name means; readFile and writeFile take a path as it stands and use none of the
 * object's state. The root, search paths and local folder are consulted at each lookup, so a
 * change to them counts from the next one.
 */
#include "engine/system/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace jb {
namespace fs = std::filesystem;

FileUtils& FileUtils::shared() {
  static FileUtils instance;
  return instance;
}

FileUtils::FileUtils() : contentRoot_(fs::current_path()) { setSearchPaths({}); }

void FileUtils::setContentRoot(fs::path root) {
  std::error_code ec;
  fs::path absolute = fs::absolute(root, ec);
  if (ec) absolute = std::move(root);
  absolute = absolute.lexically_normal();
  // "content/" and "content" are one folder: a trailing separator is not a search path of its own.
  if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path())
    absolute = absolute.parent_path();
  contentRoot_ = std::move(absolute);
}

void FileUtils::addSearchPath(std::string path, bool front) {
  // A path already listed keeps its place, even when the front is asked for.
  if (std::find(searchPaths_.begin(), searchPaths_.end(), path) != searchPaths_.end()) return;
  if (front)
    searchPaths_.insert(searchPaths_.begin(), std::move(path));
  else
    searchPaths_.push_back(std::move(path));
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
  // The empty entry stands for the content root itself; with no entry at all, the lookup loop
  // would find no relative name.
  if (paths.empty()) paths.push_back("");
  searchPaths_ = std::move(paths);
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
  if (name.empty()) return {};
  fs::path asGiven(name);
  std::error_code ec;
  // An absolute name passes by the search paths and the local folder: it is that file or nothing.
  if (asGiven.is_absolute()) return fs::is_regular_file(asGiven, ec) ? asGiven.string() : std::string{};
  for (const auto& searchPath : searchPaths_) {
    const bool absolute = fs::path(searchPath).is_absolute();
    if (!absolute && !localFolder_.empty()) {
      // With root "/g", local folder "en", search path "img" and name "a.png", "/g/en/img/a.png"
      // is tried first, then "/g/img/a.png", and only then the next search path.
      fs::path local = contentRoot_ / localFolder_ / searchPath / asGiven;
      if (fs::is_regular_file(local, ec)) return local.lexically_normal().string();
    }
    fs::path base = absolute ? fs::path(searchPath) : contentRoot_ / searchPath;
    fs::path candidate = base / asGiven;
    if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
  }
  return {};
}

bool FileUtils::isFileExist(std::string_view name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::string> FileUtils::readText(std::string_view name) const {
  std::string path = fullPathForFilename(name);
  if (path.empty()) return std::nullopt;
  return readFile(path);
}

std::optional<std::string> FileUtils::readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file sets the fail bit on `text` here, but str() still gives an empty string, so it
  // stays distinct from the nullopt of a file that did not open.
  text << in.rdbuf();
  return text.str();
}

std::string FileUtils::writeFile(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  std::string failure;
  // A write may take only part of the bytes: if 4 of 10 go out, the other 6 are tried on the next
  // round. An interrupted call is repeated with the same bytes.
  while (!bytes.empty() && failure.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) failure = std::strerror(errno);
    else if (wrote == 0) failure = "nothing more could be written";
    else bytes.remove_prefix(size_t(wrote));
  }
  // Some file systems report a full disk only when the file is closed.
  if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
  return failure;
}

fs::path FileUtils::writablePath() const {
  fs::path dir = writablePathFor(writablePath_);
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

fs::path FileUtils::writablePathFor(const fs::path& given) {
  fs::path dir = given;
  // A variable that is set but empty counts as unset, and the next choice is tried.
  if (dir.empty()) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      dir = fs::path(xdg) / "jarbloom";
    else if (const char* home = std::getenv("HOME"); home && *home)
      dir = fs::path(home) / ".local" / "share" / "jarbloom";
    else
      dir = fs::current_path() / "jarbloom-data";
  }
  return dir;
}

// Kept absolute: the files the game writes there are looked up again by name, and a relative
// name would be searched for among the content folders instead (a photo written to
// "save/screenshot.jpg" could not be read back when the game was started with --save-dir save).
void FileUtils::setWritablePath(fs::path dir) {
  std::error_code ec;
  // An empty path is kept empty, since that is how writablePathFor knows to choose the default.
  fs::path absolute = dir.empty() ? dir : fs::absolute(dir, ec);
  writablePath_ = ec ? std::move(dir) : std::move(absolute);
}

}  // namespace jb
