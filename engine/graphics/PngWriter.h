#pragma once
// Screenshots written as PNG quickly. A screenshot is read back by tests and tools moments after
// it is written, not shipped: the fastest compression zlib has, with one cheap row filter, writes a
// 640 x 1136 frame in a fraction of the time libpng's defaults take (which try every filter on
// every row and compress harder), for files about a third larger.
#include <SDL.h>

#include <string>

namespace jb {

// Writes `surface` (any format SDL converts to RGB24) to `path`. False, with the reason in
// `error`, when it could not be written whole (a full disk included).
bool writeScreenshotPng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace jb
