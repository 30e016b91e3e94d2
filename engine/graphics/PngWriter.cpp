#include "engine/graphics/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace jb {
namespace {

// What a write owns, outside the frame libpng jumps out of on an error.
struct PngWrite {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  SDL_Surface* rgb = nullptr;
  std::string error;
  ~PngWrite() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
    if (rgb) SDL_FreeSurface(rgb);
  }
};

void writeFailed(png_structp png, png_const_charp message) {
  static_cast<PngWrite*>(png_get_error_ptr(png))->error = message ? message : "libpng failed";
  png_longjmp(png, 1);
}
void writeWarned(png_structp, png_const_charp) {}

}  // namespace

bool writeScreenshotPng(SDL_Surface* surface, const std::string& path, std::string& error) {
  auto w = std::make_unique<PngWrite>();
  PngWrite* const state = w.get();
  if (!surface) {
    error = "no picture";
    return false;
  }
  state->rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  if (!state->rgb) {
    error = SDL_GetError();
    return false;
  }
  state->file = std::fopen(path.c_str(), "wb");
  if (!state->file) {
    error = "cannot open it for writing";
    return false;
  }
  state->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, writeFailed, writeWarned);
  if (state->png) state->info = png_create_info_struct(state->png);
  if (!state->png || !state->info) {
    error = "libpng could not start";
    return false;
  }
  if (setjmp(png_jmpbuf(state->png))) {
    error = state->error;
    return false;
  }
  png_init_io(state->png, state->file);
  png_set_compression_level(state->png, Z_BEST_SPEED);
  png_set_filter(state->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(state->png, state->info, png_uint_32(state->rgb->w), png_uint_32(state->rgb->h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(state->png, state->info);
  for (int y = 0; y < state->rgb->h; ++y)
    png_write_row(state->png, static_cast<png_const_bytep>(state->rgb->pixels) + size_t(y) * size_t(state->rgb->pitch));
  png_write_end(state->png, state->info);
  std::FILE* file = state->file;
  state->file = nullptr;
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  if (std::fclose(file) != 0 || !flushed) {
    error = "the disk did not take it all (full?)";
    return false;
  }
  return true;
}

}  // namespace jb
