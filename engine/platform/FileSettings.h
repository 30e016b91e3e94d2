#pragma once
// The platform's settings kept in the settings file (SettingsFile), as the desktop window, the web
// page and the phone keep them: the volumes and the mute are heard at once through the audio, the
// language and the mute are written at once, and the volumes when remember() is called (a slider
// writes once, when it is let go). A platform says where and how the file is written.
#include <string>

#include "engine/platform/PlatformSettings.h"
#include "engine/platform/SettingsFile.h"

namespace jb {

class FileSettings : public PlatformSettings {
 public:
  std::string language() const override { return settings_.language; }
  void setLanguage(const std::string& code) override;
  float musicVolume() const override { return settings_.musicVolume; }
  float soundVolume() const override { return settings_.soundVolume; }
  void setMusicVolume(float volume) override;
  void setSoundVolume(float volume) override;
  bool isMuted() const override { return settings_.muted; }
  void setMuted(bool muted) override;

 protected:
  // The volumes and the mute of `settings_` given to the audio.
  void applyToAudio() const;

  SettingsFile settings_;
};

}  // namespace jb
