#pragma once
// Pictures read back as pixels: screenshots and generated content, for tests that look at what
// was really drawn or written.
#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "tests/support/Harness.h"

namespace jbtest {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The picture file at `path` converted to `format`; null where it cannot be read or converted
// (IMG_GetError() / SDL_GetError() say why).
inline SurfacePtr loadPixels(const std::string& path, Uint32 format = SDL_PIXELFORMAT_RGBA32) {
  SurfacePtr raw(IMG_Load(path.c_str()));
  if (!raw) return {};
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), format, 0));
}

// The frame on screen now, through a screenshot file, as RGBA pixels; null where the screenshot
// could not be taken or read back.
inline SurfacePtr screenshotPixels(Headless& game) {
  TempDir out;
  const std::string path = out.str() + "/shot.png";
  if (!game.screenshot(path)) return {};
  return loadPixels(path);
}

}  // namespace jbtest
