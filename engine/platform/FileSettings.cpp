/*
 * Passes each change of volume or mute to the shared audio and keeps a copy in the settings, which
 * remember() writes out.
 */
#include "engine/platform/FileSettings.h"

#include "engine/audio/Audio.h"

namespace jb {

void FileSettings::setLanguage(const std::string& code) {
  settings_.language = code;
  remember();
}

void FileSettings::setMusicVolume(float volume) {
  Audio::shared().setMusicVolume(volume);
  settings_.musicVolume = Audio::shared().musicVolume();  // as the audio clamped it
}

void FileSettings::setSoundVolume(float volume) {
  Audio::shared().setEffectsVolume(volume);
  settings_.soundVolume = Audio::shared().effectsVolume();
}

void FileSettings::setMuted(bool muted) {
  settings_.muted = muted;
  Audio::shared().setMuted(muted);
  remember();
}

// Volumes are not read back here as the setters do, so `settings_` stays exactly as it was.
void FileSettings::applyToAudio() const {
  auto& audio = Audio::shared();
  audio.setMuted(settings_.muted);
  audio.setMusicVolume(settings_.musicVolume);
  audio.setEffectsVolume(settings_.soundVolume);
}

}  // namespace jb
