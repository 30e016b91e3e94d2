#include "engine/store/SaveFolderFiles.h"

#include <sys/stat.h>

#include "engine/store/KeyValueStore.h"
#include "engine/system/Quoted.h"

namespace jb::save_folder {
namespace fs = std::filesystem;
namespace {

std::string shown(const fs::path& p) { return jb::quote(p.native()); }

// What the game keeps under a name at the top of its folder; empty for a name it does not use.
std::string ownerOf(const std::string& name) {
  // The store's name begins every file SQLite keeps for it ("-wal", "-shm", "-journal") and every
  // damaged store moved aside (".corrupt-TIME").
  const std::string store = KeyValueStore::fileIn({}).filename().string();
  if (name.rfind(store, 0) == 0) return "the save store";
  // The settings are written beside themselves first, then renamed over the old ones.
  if (name == kDesktopSettings || name == std::string(kDesktopSettings) + ".new") return "the desktop settings";
  if (name == kPhoto) return "the room's photo";
  if (name == kAnalytics) return "the analytics log";
  if (name == kShares) return "the posted photos";
  return {};
}

bool sameFile(const struct stat& a, const fs::path& b) {
  struct stat sb {};
  return ::stat(b.c_str(), &sb) == 0 && a.st_dev == sb.st_dev && a.st_ino == sb.st_ino;
}

// An existing file that is one of the folder's own under another name (a hard link): the game's
// file among those whose inode it shares, or empty.
std::string hardLinkOf(const fs::path& dir, const fs::path& output) {
  struct stat out {};
  if (::stat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode) || out.st_nlink < 2) return {};
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string owner = ownerOf(name);
    if (owner.empty()) continue;
    if (sameFile(out, it->path())) return owner + " " + shown(name);
    if (!it->is_directory(ec)) continue;
    for (fs::recursive_directory_iterator in(it->path(), ec), stop; !ec && in != stop; in.increment(ec))
      if (sameFile(out, in->path())) return owner + " " + shown(in->path().lexically_relative(dir));
  }
  return {};
}

// The first part of `path` inside `dir` ("." for the folder itself), or empty when it lies outside.
fs::path inside(const fs::path& dir, const fs::path& path) {
  const fs::path relative = path.lexically_relative(dir);
  if (relative.empty() || *relative.begin() == "..") return {};
  return relative;
}

}  // namespace

fs::path resolved(const fs::path& path) {
  std::error_code ec;
  fs::path at = fs::absolute(path, ec);
  if (ec) at = path;
  // As many links in a row as the system itself follows.
  for (int hops = 0; hops < 40; ++hops) {
    const fs::path whole = fs::weakly_canonical(at, ec);
    if (ec) break;
    if (!fs::is_symlink(fs::symlink_status(whole, ec))) return whole;
    const fs::path target = fs::read_symlink(whole, ec);
    if (ec) return whole;
    at = target.is_absolute() ? target : whole.parent_path() / target;
  }
  return at.lexically_normal();
}

std::string ownFileAt(const fs::path& dir, const fs::path& output) {
  const fs::path folder = resolved(dir);
  const fs::path file = resolved(output);
  const std::string where = " in the save folder " + shown(folder);
  const fs::path within = inside(folder, file);
  if (within == ".") return "the save folder " + shown(folder) + " itself";
  if (!within.empty()) {
    const std::string owner = ownerOf(within.begin()->string());
    if (!owner.empty()) return owner + " " + shown(within) + where;
  }
  // The same folder reached another way (a bind mount, say): the names count as they stand.
  std::error_code ec;
  if (within.empty() && fs::equivalent(file, folder, ec)) return "the save folder " + shown(folder) + " itself";
  if (within.empty() && file.has_parent_path() && fs::equivalent(file.parent_path(), folder, ec)) {
    const std::string owner = ownerOf(file.filename().string());
    if (!owner.empty()) return owner + " " + shown(file.filename()) + where;
  }
  if (std::string link = hardLinkOf(folder, file); !link.empty()) return link + where + " (a hard link to it)";
  return {};
}

std::string ownFolderAt(const fs::path& dir, const fs::path& folder) {
  if (std::string own = ownFileAt(dir, folder); !own.empty()) return own;
  // Made anew, the folder is emptied first: one that holds the save folder would take it along.
  const fs::path save = resolved(dir);
  if (!inside(resolved(folder), save).empty()) return "a folder holding the save folder " + shown(save);
  return {};
}

}  // namespace jb::save_folder
