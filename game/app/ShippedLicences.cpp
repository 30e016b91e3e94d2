#include "game/app/ShippedLicences.h"

#include <fstream>
#include <sstream>

namespace jarbloom {
namespace {

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The value of "Field: value" when `line` is that field (fields are case-insensitive in the
// format, but Debian writes them capitalised).
bool field(const std::string& line, const char* name, std::string& value) {
  const std::string prefix = std::string(name) + ":";
  if (line.compare(0, prefix.size(), prefix) != 0) return false;
  value = trimmed(line.substr(prefix.size()));
  return true;
}

}  // namespace

std::string licenceOfCopyright(const std::string& text) {
  std::istringstream in(text);
  std::string first, files, licence, line, value;
  auto paragraphEnds = [&]() -> bool {
    // "Files: *" first among the paragraph's globs: the package's own licence.
    const bool whole = files == "*" || files.rfind("* ", 0) == 0;
    if (whole && !licence.empty()) return true;
    files.clear();
    licence.clear();
    return false;
  };
  while (std::getline(in, line)) {
    if (trimmed(line).empty()) {
      if (paragraphEnds()) return licence;
      continue;
    }
    if (field(line, "Files", value)) files = value;
    if (field(line, "License", value) && !value.empty()) {
      licence = value;
      if (first.empty()) first = value;
    }
  }
  if (paragraphEnds()) return licence;
  return first;
}

std::vector<ShippedLicence> readShippedLicences(const std::filesystem::path& folder) {
  std::vector<ShippedLicence> out;
  std::ifstream index(folder / "index.txt");
  std::string line;
  while (std::getline(index, line)) {
    line = trimmed(line);
    if (line.empty()) continue;
    ShippedLicence entry;
    const size_t space = line.find(' ');
    entry.package = line.substr(0, space);
    if (space != std::string::npos) entry.version = trimmed(line.substr(space + 1));
    // A package name is a file name here: one with a path in it is not read.
    if (entry.package.find('/') == std::string::npos && entry.package != "..") {
      std::ifstream copyright(folder / (entry.package + ".txt"), std::ios::binary);
      std::ostringstream text;
      text << copyright.rdbuf();
      entry.licence = licenceOfCopyright(text.str());
    }
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace jarbloom
