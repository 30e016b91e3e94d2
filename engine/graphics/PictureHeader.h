#pragma once
// What a picture file says about itself before any of its pixels are decoded: its format and its
// size. A decoder allocates what the header claims, so a file of a few bytes can claim gigabytes;
// every picture the game reads is measured here first and refused when it cannot be afforded.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace jb {

struct PictureHeader {
  enum class Format { Unknown, Png, Jpeg };
  Format format = Format::Unknown;
  // The size the header claims; 0 when the header is cut short before it.
  int64_t width = 0, height = 0;

  // No picture of the game comes near these: the largest is a room tile of 1282 x 852. A side
  // past 8192 is beyond what phone GPUs take as one texture, and 64 MiB decoded (4096 x 4096) is
  // more than a phone can spare for one picture.
  static constexpr int64_t kMaxSide = 8192;
  static constexpr int64_t kMaxBytes = int64_t(64) << 20;

  // Reads the signature and the size: a PNG's IHDR chunk, a JPEG's first start-of-frame segment.
  static PictureHeader read(SDL_RWops* rw);
  static PictureHeader readFile(const std::string& path);
  static PictureHeader readMemory(const void* data, size_t size);

  int64_t decodedBytes() const { return width * height * 4; }
  // Why these pixels are not decoded ("" when they may be): not a PNG or JPEG, a header cut
  // short, a side of 0, a side over kMaxSide or more than kMaxBytes decoded.
  std::string refusal() const;
  // "60000 x 60000 pixels" as a warning quotes it.
  std::string claimedSize() const;
};

}  // namespace jb
