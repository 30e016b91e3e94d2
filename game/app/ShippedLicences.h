#pragma once
// What the about page lists: the fonts and libraries the game ships, as the build gathered them
// into the content folder's "licences/" (index.txt: "<package> <version>" a line; beside it each
// package's Debian copyright file, "<package>.txt").
#include <filesystem>
#include <string>
#include <vector>

namespace jarbloom {

struct ShippedLicence {
  std::string package, version;
  // The licence of the package as a whole: the "License:" of its copyright file's "Files: *"
  // paragraph (the file's first licence when it has no such paragraph); empty when the copyright
  // file is missing or names none.
  std::string licence;
};

// The packages of `folder`/index.txt in its order. A missing index gives none; a line without a
// version keeps the package with an empty version. Never throws.
std::vector<ShippedLicence> readShippedLicences(const std::filesystem::path& folder);

// The licence that a Debian copyright file (machine-readable format) gives its "Files: *".
std::string licenceOfCopyright(const std::string& copyrightText);

}  // namespace jarbloom
