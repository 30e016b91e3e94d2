#pragma once
// Keeps other processes out of a save folder while one game (or the save tool's edit) uses it:
// two games writing one store would each overwrite the other's progress. The lock is taken on the
// folder itself, so nothing is added to it, and the system drops it with the process, so a killed
// game never leaves its folder locked.
#include <filesystem>

namespace jb {

class SaveFolderLock {
 public:
  // Throws StoreInUseError naming the folder when another process holds it.
  explicit SaveFolderLock(const std::filesystem::path& dir);
  ~SaveFolderLock();
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace jb
