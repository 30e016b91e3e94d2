/*
 * Encodes a surface as an RGB PNG appended to a caller's string, trading file size for speed. The
 * surface is first converted to RGB24, which drops alpha, then libpng takes it row by row and
 * hands its output to append. An error in libpng jumps back into encodeScreenshotPng, so
 * everything to be released afterwards hangs from one PngEncoding.
 */
#include "engine/graphics/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <memory>

namespace jb {
namespace {

// What an encoding owns, outside the frame libpng jumps out of on an error.
struct PngEncoding {
  png_structp png = nullptr;
  png_infop info = nullptr;
  SDL_Surface* rgb = nullptr;
  std::string* bytes = nullptr;
  std::string error;
  ~PngEncoding() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (rgb) SDL_FreeSurface(rgb);
  }
};

// libpng requires that an error handler not return, so the message is stored first and then
// control jumps to the setjmp in encodeScreenshotPng.
void encodeFailed(png_structp png, png_const_charp message) {
  static_cast<PngEncoding*>(png_get_error_ptr(png))->error = message ? message : "libpng failed";
  png_longjmp(png, 1);
}
void encodeWarned(png_structp, png_const_charp) {}
void append(png_structp png, png_bytep data, png_size_t size) {
  static_cast<PngEncoding*>(png_get_io_ptr(png))->bytes->append(reinterpret_cast<const char*>(data), size);
}
void flushNothing(png_structp) {}

}  // namespace

std::string encodeScreenshotPng(SDL_Surface* surface, std::string& bytes) {
  // Held on the heap because locals changed after setjmp have indeterminate values after the jump;
  // only the fields behind this pointer matter then.
  auto e = std::make_unique<PngEncoding>();
  PngEncoding* const state = e.get();
  bytes.clear();
  state->bytes = &bytes;
  if (!surface) return "no picture";
  state->rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  if (!state->rgb) return SDL_GetError();
  state->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, encodeFailed, encodeWarned);
  if (state->png) state->info = png_create_info_struct(state->png);
  if (!state->png || !state->info) return "libpng could not start";
  // Reached a second time when libpng fails: bytes may then hold the start of a PNG.
  if (setjmp(png_jmpbuf(state->png))) return state->error;
  png_set_write_fn(state->png, state, append, flushNothing);
  png_set_compression_level(state->png, Z_BEST_SPEED);
  png_set_filter(state->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(state->png, state->info, png_uint_32(state->rgb->w), png_uint_32(state->rgb->h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(state->png, state->info);
  // Rows are stepped by pitch because SDL may pad them: 5 pixels take 15 bytes, yet the pitch can
  // be 16.
  for (int y = 0; y < state->rgb->h; ++y)
    png_write_row(state->png, static_cast<png_const_bytep>(state->rgb->pixels) + size_t(y) * size_t(state->rgb->pitch));
  png_write_end(state->png, state->info);
  return "";
}

}  // namespace jb
