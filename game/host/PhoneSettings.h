#pragma once
// The phone's settings: the platform settings of the native library that the host activity loads.
// They are kept in the same file as the desktop's, read and written by the same code
// (engine/platform/SettingsFile.h), in the writable directory the store opens in, so that the
// language, the volumes and the mute outlive a kill of the app. A phone offers no full screen.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileSettings.h"

namespace jarbloom {

class PhoneSettings final : public jb::FileSettings {
 public:
  // Reads the settings file in `folder` and applies the volumes and the mute to the audio. When no
  // language has been chosen yet, the system's locales (most preferred first) choose it, and that
  // choice is remembered at once.
  PhoneSettings(std::filesystem::path folder, const std::vector<std::string>& systemLocales);

  const std::filesystem::path& file() const { return file_; }

  void remember() override;

 private:
  std::filesystem::path file_;
};

}  // namespace jarbloom
