#pragma once
// Picture files whose headers claim what no decoder should be asked for: a few bytes each, the
// way a damaged or malicious content pack would carry them.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace jbtest {

inline void putBigEndian32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
}

inline void putPngChunk(std::string& out, const char* type, const std::string& data) {
  putBigEndian32(out, uint32_t(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  putBigEndian32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A well-formed PNG (RGBA, 8 bits) that claims `width` x `height` with a scrap of pixel data: about
// 75 bytes, whatever it claims.
inline std::string pngClaiming(uint32_t width, uint32_t height) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  putBigEndian32(header, width);
  putBigEndian32(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);
  putPngChunk(out, "IHDR", header);
  const std::vector<uint8_t> zeros(4096, 0);
  uLongf packedSize = compressBound(uLong(zeros.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, zeros.data(), uLong(zeros.size()));
  packed.resize(packedSize);
  putPngChunk(out, "IDAT", packed);
  putPngChunk(out, "IEND", "");
  return out;
}

// A JPEG's start: a JFIF segment, then a baseline start-of-frame claiming `width` x `height`.
inline std::string jpegClaiming(uint16_t width, uint16_t height) {
  std::string out("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
  out += std::string("\xFF\xC0\x00\x11\x08", 5);
  out += char(height >> 8);
  out += char(height & 0xff);
  out += char(width >> 8);
  out += char(width & 0xff);
  out += std::string("\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 10);
  out += std::string("\xFF\xD9", 2);
  return out;
}

struct HostilePicture {
  const char* name;
  std::string bytes;
  const char* refusal;  // what the game and the content check say of it
};

inline std::vector<HostilePicture> hostilePictures() {
  return {
      {"huge-side.png", pngClaiming(60000, 60000), "claims 60000 x 60000 pixels, more than 8192 a side"},
      {"huge-area.png", pngClaiming(8000, 8000), "claims 8000 x 8000 pixels, 244 MiB decoded, more than 64 MiB"},
      {"one-long-row.png", pngClaiming(100000, 1), "claims 100000 x 1 pixels, more than 8192 a side"},
      {"top-bit.png", pngClaiming(0x80000000u, 0x80000000u), "claims 2147483648 x 2147483648 pixels, more than"},
      {"zero.png", pngClaiming(0, 0), "claims 0 x 0 pixels: no pixels"},
      {"no-height.png", pngClaiming(300, 0), "claims 300 x 0 pixels: no pixels"},
      {"cut.png", pngClaiming(64, 64).substr(0, 18), "is cut short before its size"},
      {"huge-side.jpg", jpegClaiming(60000, 60000), "claims 60000 x 60000 pixels, more than 8192 a side"},
      {"huge-area.jpg", jpegClaiming(8100, 8100), "claims 8100 x 8100 pixels, 250 MiB decoded, more than 64 MiB"},
      {"no-height.jpg", jpegClaiming(640, 0), "claims 640 x 0 pixels: no pixels"},
      {"cut.jpg", jpegClaiming(64, 64).substr(0, 12), "is cut short before its size"},
      {"words.png", "GIF89a and then only words", "is neither a PNG nor a JPEG picture"},
  };
}

}  // namespace jbtest
