#pragma once
// Finding and reading content files, and the writable directory where saves and photos live.
//
// Bare names ("bijo01.png", "girlssystem.csv") are resolved against a list of search paths; each
// search path is relative to the content root unless it is absolute. The default list is just the
// content root itself.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jb {

class FileUtils {
 public:
  static FileUtils& shared();

  // Kept absolute, so a path found here is whole as it is: handed on (to a reader, to a picture
  // loader, back to this class) it is never resolved against the root a second time.
  void setContentRoot(std::filesystem::path root);
  const std::filesystem::path& contentRoot() const { return contentRoot_; }

  // Appends (or, with front = true, prepends) a search path; adding one twice is harmless.
  void addSearchPath(std::string path, bool front = false);
  // An empty list restores the default list (the content root alone).
  void setSearchPaths(std::vector<std::string> paths);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // A language's own copies of content files: with a folder set ("en"), each search path under the
  // content root is looked in as <root>/<folder>/<search path> first, then as itself, so a copy
  // stands in for the shared file and any file without one is the shared file. Empty: none.
  void setLocalFolder(std::string folder) { localFolder_ = std::move(folder); }
  const std::string& localFolder() const { return localFolder_; }

  // Full path of a bare or relative name, or empty when no search path holds it.
  std::string fullPathForFilename(std::string_view name) const;
  bool isFileExist(std::string_view name) const;
  // The whole file as text; nullopt when it cannot be found or read.
  std::optional<std::string> readText(std::string_view name) const;
  // The whole file at a path already found (by fullPathForFilename), read as it stands.
  static std::optional<std::string> readFile(const std::filesystem::path& path);
  // Writes `bytes` as the whole of the file at `path`, every write and the close checked (a full
  // disk shows at one or the other); returns why it failed, empty when every byte is there.
  static std::string writeFile(const std::filesystem::path& path, std::string_view bytes);

  // Desktop default: $XDG_DATA_HOME/jarbloom, else ~/.local/share/jarbloom. Created on demand.
  std::filesystem::path writablePath() const;
  // The folder writablePath() would give for `dir` (empty: the default), without making it.
  static std::filesystem::path writablePathFor(const std::filesystem::path& dir);
  void setWritablePath(std::filesystem::path dir);

 private:
  FileUtils();
  std::filesystem::path contentRoot_;
  std::vector<std::string> searchPaths_;
  std::string localFolder_;
  std::filesystem::path writablePath_;
};

}  // namespace jb
