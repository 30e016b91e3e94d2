/*
 * Reads the settings from a JSON file and writes them back through a temporary file that is
 * renamed into place. Neither direction lets a file or JSON error escape: loading falls back to
 * the defaults, and saving returns false.
 */
#include "engine/platform/SettingsFile.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/system/Log.h"

namespace jb {

SettingsFile SettingsFile::load(const std::filesystem::path& file) {
  SettingsFile settings;
  std::error_code ec;
  // A missing file gives the defaults without a warning.
  if (!std::filesystem::exists(file, ec)) return settings;
  try {
    std::ifstream in(file, std::ios::binary);
    const nlohmann::json json = nlohmann::json::parse(in);
    // value() gives the default for an absent key but throws when the type is wrong, which drops
    // the whole file.
    settings.language = json.value("language", std::string());
    settings.musicVolume = std::clamp(json.value("musicVolume", 1.0f), 0.0f, 1.0f);
    settings.soundVolume = std::clamp(json.value("soundVolume", 1.0f), 0.0f, 1.0f);
    settings.muted = json.value("muted", false);
    settings.fullscreen = json.value("fullscreen", false);
    if (json.contains("window")) {
      const auto& w = json.at("window");
      Place place{w.at("x").get<int>(), w.at("y").get<int>(), w.at("width").get<int>(), w.at("height").get<int>()};
      // A place without a positive width and height is ignored, leaving `window` empty; the other
      // settings stay.
      if (place.width > 0 && place.height > 0) settings.window = place;
    }
  } catch (const std::exception& e) {
    logWarning("the settings \"" + file.string() + "\" cannot be read (" + e.what() + "); using the defaults");
    // A fresh object, since `settings` may already hold some of the values read before the error.
    return SettingsFile{};
  }
  return settings;
}

bool SettingsFile::save(const std::filesystem::path& file) const {
  nlohmann::json json{{"muted", muted}, {"fullscreen", fullscreen}, {"musicVolume", musicVolume},
                      {"soundVolume", soundVolume}};
  if (!language.empty()) json["language"] = language;
  if (window) json["window"] = {{"x", window->x}, {"y", window->y}, {"width", window->width}, {"height", window->height}};
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // "desktop.json" becomes "desktop.json.new" in the same folder, so the rename stays within one
  // directory.
  const std::filesystem::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << json.dump(2) << '\n';
    // Closed before the check, so that an error in flushing the last bytes is seen too.
    out.close();
    if (!out) {
      logWarning("cannot write the settings \"" + temporary.string() + "\"");
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) logWarning("cannot write the settings \"" + file.string() + "\": " + ec.message());
  return !ec;
}

}  // namespace jb
