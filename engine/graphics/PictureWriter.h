#pragma once
// Writes a picture file: ".jpg" or ".jpeg" as JPEG (quality 90), anything else as PNG. The
// picture is encoded in memory and then written with every write and the close checked, since
// SDL_image's own file writes let a failed write or close (a full disk) go by as success.
#include <SDL.h>

#include <filesystem>
#include <string>

namespace jb {

// Why the file could not be written whole, or empty when it was.
std::string writePicture(SDL_Surface* picture, const std::filesystem::path& path);

}  // namespace jb
