#include "game/host/PhoneSettings.h"

#include "engine/audio/Audio.h"
#include "game/text/Language.h"

namespace jarbloom {

PhoneSettings::PhoneSettings(std::filesystem::path folder, const std::vector<std::string>& systemLocales)
    : file_(std::move(folder) / jb::SettingsFile::kFileName), settings_(jb::SettingsFile::load(file_)) {
  auto& audio = jb::Audio::shared();
  audio.setMuted(settings_.muted);
  audio.setMusicVolume(settings_.musicVolume);
  audio.setEffectsVolume(settings_.soundVolume);
  // A code from a newer or hand-edited file that this game does not know counts as none chosen.
  if (!languageFromCode(settings_.language)) {
    settings_.language = std::string(languageCode(languageFromLocales(systemLocales)));
    remember();
  }
}

void PhoneSettings::setLanguage(const std::string& code) {
  settings_.language = code;
  remember();
}

void PhoneSettings::setMusicVolume(float volume) {
  jb::Audio::shared().setMusicVolume(volume);
  settings_.musicVolume = jb::Audio::shared().musicVolume();  // as the audio clamped it
}

void PhoneSettings::setSoundVolume(float volume) {
  jb::Audio::shared().setEffectsVolume(volume);
  settings_.soundVolume = jb::Audio::shared().effectsVolume();
}

void PhoneSettings::setMuted(bool muted) {
  settings_.muted = muted;
  jb::Audio::shared().setMuted(muted);
  remember();
}

void PhoneSettings::remember() { settings_.save(file_); }

}  // namespace jarbloom
