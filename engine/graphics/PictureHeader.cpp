/*
 * Reads a picture's format and claimed size from its leading bytes and decides whether it may be
 * decoded. The file and memory readers both open a stream and pass it to read, which tells the
 * formats apart by signature and hands over to a PNG or JPEG parser. A parser that gives up leaves
 * the size at 0, which refusal later reports as a cut header.
 */
#include "engine/graphics/PictureHeader.h"

#include <algorithm>
#include <string_view>

namespace jb {
namespace {

// Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would overflow
// the sign bit.
uint32_t bigEndian32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

int readByte(SDL_RWops* rw) {
  unsigned char c;
  return SDL_RWread(rw, &c, 1, 1) == 1 ? c : -1;
}

// After the 8-byte signature: the IHDR chunk must come first (length, "IHDR", width, height).
void pngSize(SDL_RWops* rw, PictureHeader& header) {
  unsigned char chunk[16];
  if (SDL_RWread(rw, chunk, 1, sizeof chunk) != sizeof chunk) return;
  if (std::string_view(reinterpret_cast<char*>(chunk + 4), 4) != "IHDR") return;
  // Zero is kept as the claim it is (refused as "no pixels"); a cut header leaves both at 0 too.
  header.width = bigEndian32(chunk + 8);
  header.height = bigEndian32(chunk + 12);
  // A size of 0 x 0 that was really read becomes -1, so refusal can tell it from a header that
  // ended early; claimedSize prints it as 0 again.
  if (header.width == 0 && header.height == 0) header.width = header.height = -1;
}

// After the start-of-image marker: the marker segments up to the first start-of-frame.
void jpegSize(SDL_RWops* rw, PictureHeader& header) {
  // The bound ends the walk through a file made of endless tiny segments.
  for (int guard = 0; guard < 4096; ++guard) {
    if (readByte(rw) != 0xFF) return;
    int marker;
    // A marker may be preceded by extra 0xFF fill bytes. The end of the file gives -1, which also
    // ends this loop.
    do marker = readByte(rw);
    while (marker == 0xFF);
    if (marker < 0) return;
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    unsigned char len[2];
    if (SDL_RWread(rw, len, 1, 2) != 2) return;
    const int length = len[0] << 8 | len[1];
    if (length < 2) return;
    // C4, C8 and CC lie inside the start-of-frame range but do not begin a frame.
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      unsigned char sof[5];
      if (SDL_RWread(rw, sof, 1, 5) != 5) return;
      // The byte at 0 is the sample precision, and height comes before width: 0x01, 0xE0 gives
      // 480.
      header.height = sof[1] << 8 | sof[2];
      header.width = sof[3] << 8 | sof[4];
      if (header.width == 0 && header.height == 0) header.width = header.height = -1;
      return;
    }
    // The length counts its own two bytes, already read, so a length of 16 skips 14.
    if (SDL_RWseek(rw, length - 2, RW_SEEK_CUR) < 0) return;
  }
}

}  // namespace

PictureHeader PictureHeader::read(SDL_RWops* rw) {
  PictureHeader header;
  if (!rw) return header;
  unsigned char signature[8];
  const size_t got = SDL_RWread(rw, signature, 1, sizeof signature);
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (got == 8 && std::equal(kPng, kPng + 8, signature)) {
    header.format = Format::Png;
    pngSize(rw, header);
  } else if (got >= 2 && signature[0] == 0xFF && signature[1] == 0xD8) {
    header.format = Format::Jpeg;
    if (SDL_RWseek(rw, 2, RW_SEEK_SET) == 2) jpegSize(rw, header);
  }
  return header;
}

PictureHeader PictureHeader::readFile(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  PictureHeader header = read(rw);
  if (rw) SDL_RWclose(rw);
  return header;
}

PictureHeader PictureHeader::readMemory(const void* data, size_t size) {
  if (size > size_t(INT32_MAX)) size = size_t(INT32_MAX);  // only the first bytes are ever read
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  PictureHeader header = read(rw);
  if (rw) SDL_RWclose(rw);
  return header;
}

std::string PictureHeader::claimedSize() const {
  return std::to_string(std::max<int64_t>(width, 0)) + " x " + std::to_string(std::max<int64_t>(height, 0)) +
         " pixels";
}

std::string PictureHeader::refusal() const {
  if (format == Format::Unknown) return "is neither a PNG nor a JPEG picture";
  if (width == 0 && height == 0) return "is cut short before its size";
  if (width <= 0 || height <= 0) return "claims " + claimedSize() + ": no pixels";
  if (width > kMaxSide || height > kMaxSide)
    return "claims " + claimedSize() + ", more than " + std::to_string(kMaxSide) + " a side";
  // The side check above must come first: it keeps this product small enough not to overflow. 4096
  // x 4096 is exactly 64 MiB and passes, 8192 x 4096 is 128 MiB and is refused.
  if (decodedBytes() > kMaxBytes)
    return "claims " + claimedSize() + ", " + std::to_string(decodedBytes() >> 20) + " MiB decoded, more than " +
           std::to_string(kMaxBytes >> 20) + " MiB";
  return "";
}

}  // namespace jb
