#include "engine/store/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/store/KeyValueStore.h"

namespace jb {

SaveFolderLock::SaveFolderLock(const std::filesystem::path& dir) {
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is for the store to report; there is nothing to share then.
  if (fd_ < 0) return;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
  const int error = errno;
  ::close(fd_);
  fd_ = -1;
  if (error == EWOULDBLOCK)
    throw StoreInUseError("the save folder " + dir.string() + " is in use by another running game");
  throw StoreError("the save folder " + dir.string() + " cannot be locked: " +
                   std::generic_category().message(error));
}

SaveFolderLock::~SaveFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace jb
