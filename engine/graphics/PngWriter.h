#pragma once
// Screenshots encoded as PNG quickly. A screenshot is read back by tests and tools moments after
// it is written, not shipped: the fastest compression zlib has, with one cheap row filter, encodes
// a 640 x 1136 frame in a fraction of the time libpng's defaults take (which try every filter on
// every row and compress harder), for a somewhat larger file.
#include <SDL.h>

#include <string>

namespace jb {

// Encodes `surface` (any format SDL converts to RGB24) into `bytes`. Returns why it could not, or
// empty when it did.
std::string encodeScreenshotPng(SDL_Surface* surface, std::string& bytes);

}  // namespace jb
