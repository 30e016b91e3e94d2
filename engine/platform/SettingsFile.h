#pragma once
// The player's settings as they are kept beside the save in the writable directory
// ("desktop.json"): the language, the music and sound volumes, whether the sound is muted, and, for
// a desktop window, full screen and where the window was and how big. The desktop window, the web
// page and the phone all read and write this one file the same way; a platform leaves alone what it
// has no use for.
// These are the player's choices about this device, not the game's progress, so they stay out of
// the game's store. A missing or damaged file means the defaults, with one warning.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/SaveFolderFiles.h"

namespace jb {

struct SettingsFile {
  struct Place {
    int x = 0, y = 0, width = 0, height = 0;
  };
  std::string language;  // "zh" or "en"; empty until the first launch has chosen one
  float musicVolume = 1.0f;  // 0..1
  float soundVolume = 1.0f;  // 0..1
  bool muted = false;
  bool fullscreen = false;
  std::optional<Place> window;

  static constexpr const char* kFileName = save_folder::kDesktopSettings;

  static SettingsFile load(const std::filesystem::path& file);
  // Written whole to a new file first, so a crash mid-write leaves the old settings.
  bool save(const std::filesystem::path& file) const;
};

}  // namespace jb
