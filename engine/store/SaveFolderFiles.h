#pragma once
// What in a save folder is the game's own: the store with the files SQLite keeps beside it, and
// the files the game and the desktop host keep there. An output someone names (a screenshot, a
// recording, a tool's report) must never be one of them, however the path is spelled: a picture
// written over "save.db-wal" reads as a corrupt store at the next launch, which then starts a
// new game.
#include <filesystem>
#include <string>

namespace jb::save_folder {

inline constexpr const char* kPhoto = "screenshot.jpg";  // the room's photo, rewritten for each one
inline constexpr const char* kDesktopSettings = "desktop.json";
inline constexpr const char* kAnalytics = "analytics.jsonl";
inline constexpr const char* kShares = "shares";  // a folder: the photos posted

// `path` as the file system takes it: absolute, every link followed (a dangling one too: the
// write would make the file it names), without "." or "..".
std::filesystem::path resolved(const std::filesystem::path& path);

// When writing `output` would write over (or inside) one of the game's own files in the save
// folder `dir`, what that file is, e.g. the save store "save.db-wal" in the save folder "/s";
// empty when it would not. Spellings through "..", links and hard links count as the file.
std::string ownFileAt(const std::filesystem::path& dir, const std::filesystem::path& output);

// The same for a folder an output fills or replaces: it must not be the save folder, lie inside
// it, or hold it.
std::string ownFolderAt(const std::filesystem::path& dir, const std::filesystem::path& folder);

}  // namespace jb::save_folder
