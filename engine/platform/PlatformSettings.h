#pragma once
// The player's choices about this device rather than the game's progress: the language, the music
// and sound volumes, the mute and full screen. The platform that runs the game keeps them (the
// desktop window and the web page in "desktop.json" beside the save) and applies what it can at
// once; the game's settings panel reaches them only through this, so it never needs to know which
// platform it runs on.
//
// With no platform installed (tools, unit tests) a built-in one keeps them in memory and applies
// the volumes and the mute to the audio.
#include <string>

namespace jb {

class PlatformSettings {
 public:
  virtual ~PlatformSettings() = default;

  // "zh" or "en"; remembered at once. The game itself switches the texts it shows.
  virtual std::string language() const = 0;
  virtual void setLanguage(const std::string& code) = 0;

  // 0..1 (out of range is clamped). Heard at once; remembered by remember(), so that a slider
  // dragged over many frames writes the file once, when it is let go.
  virtual float musicVolume() const = 0;
  virtual float soundVolume() const = 0;
  virtual void setMusicVolume(float volume) = 0;
  virtual void setSoundVolume(float volume) = 0;

  // Heard and remembered at once (the desktop's M key goes through the same setting).
  virtual bool isMuted() const = 0;
  virtual void setMuted(bool muted) = 0;

  // Full screen where the platform has one to offer (a desktop window); a phone, a web page or a
  // headless run says false, and the panel does not show the choice.
  virtual bool canFullscreen() const { return false; }
  virtual bool isFullscreen() const { return false; }
  virtual void setFullscreen(bool) {}

  // Writes every setting, whole.
  virtual void remember() = 0;

  // The installed platform's settings, or the built-in ones; never null.
  static PlatformSettings& current();
  // `settings` (null: the built-in ones) from now on; it must outlive its installation.
  static void install(PlatformSettings* settings);
  static bool isInstalled(const PlatformSettings* settings);
};

}  // namespace jb
