/*
 * Chooses which settings object the program talks to: the one a platform installed, or a built-in
 * one that writes nothing. The built-in one has no volume or mute of its own but asks the shared
 * audio, so its getters report what is in force.
 */
#include "engine/platform/PlatformSettings.h"

#include "engine/audio/Audio.h"

namespace jb {
namespace {

// Nothing to write to: the choices last as long as the process.
class MemorySettings final : public PlatformSettings {
 public:
  std::string language() const override { return language_; }
  void setLanguage(const std::string& code) override { language_ = code; }
  float musicVolume() const override { return Audio::shared().musicVolume(); }
  float soundVolume() const override { return Audio::shared().effectsVolume(); }
  void setMusicVolume(float volume) override { Audio::shared().setMusicVolume(volume); }
  void setSoundVolume(float volume) override { Audio::shared().setEffectsVolume(volume); }
  bool isMuted() const override { return Audio::shared().isMuted(); }
  void setMuted(bool muted) override { Audio::shared().setMuted(muted); }
  void remember() override {}

 private:
  std::string language_ = "zh";
};

MemorySettings gBuiltIn;
// Not owned: whoever installs an object must install null or another before destroying it.
PlatformSettings* gInstalled = nullptr;

}  // namespace

PlatformSettings& PlatformSettings::current() { return gInstalled ? *gInstalled : gBuiltIn; }

void PlatformSettings::install(PlatformSettings* settings) { gInstalled = settings; }

// Null gives false, even while the built-in settings are in use.
bool PlatformSettings::isInstalled(const PlatformSettings* settings) { return settings && gInstalled == settings; }

}  // namespace jb
