#include "game/host/PhoneSettings.h"

#include "game/text/Language.h"

namespace jarbloom {

PhoneSettings::PhoneSettings(std::filesystem::path folder, const std::vector<std::string>& systemLocales)
    : file_(std::move(folder) / jb::SettingsFile::kFileName) {
  settings_ = jb::SettingsFile::load(file_);
  applyToAudio();
  // A code from a newer or hand-edited file that this game does not know counts as none chosen.
  if (!languageFromCode(settings_.language)) {
    settings_.language = std::string(languageCode(languageFromLocales(systemLocales)));
    remember();
  }
}

void PhoneSettings::remember() { settings_.save(file_); }

}  // namespace jarbloom
