#include "engine/graphics/PngDecoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if JB_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include "engine/graphics/PictureHeader.h"

namespace jb::png {

#if !JB_HAVE_LIBDEFLATE

bool fastDecoderBuiltIn() { return false; }

bool decodeRows(const std::string&, const std::function<bool(int, int)>&, const std::function<void(const uint8_t*)>&) {
  return false;
}

void releaseBuffers() {}

#else

namespace {

uint32_t bigEndian32(const uint8_t* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

bool readWhole(const std::string& path, std::vector<uint8_t>& out) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file.get());
  // No more than a picture may decode to: a larger file is libpng's to read.
  if (size < 0 || size > long(PictureHeader::kMaxBytes) || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
  out.resize(size_t(size));
  return std::fread(out.data(), 1, out.size(), file.get()) == out.size();
}

// Undoes the filter of one row in place (`up`: the row above, already undone; null for the first).
bool unfilter(uint8_t type, uint8_t* row, const uint8_t* up, size_t length, size_t bpp) {
  switch (type) {
    case 0:
      return true;
    case 1:
      for (size_t i = bpp; i < length; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
      return true;
    case 2:
      if (up)
        for (size_t i = 0; i < length; ++i) row[i] = uint8_t(row[i] + up[i]);
      return true;
    case 3:
      if (!up) {
        for (size_t i = bpp; i < length; ++i) row[i] = uint8_t(row[i] + (row[i - bpp] >> 1));
        return true;
      }
      for (size_t i = 0; i < bpp; ++i) row[i] = uint8_t(row[i] + (up[i] >> 1));
      for (size_t i = bpp; i < length; ++i) row[i] = uint8_t(row[i] + ((row[i - bpp] + up[i]) >> 1));
      return true;
    case 4:
      if (!up) {  // Paeth with nothing above is the left neighbour
        for (size_t i = bpp; i < length; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
        return true;
      }
      for (size_t i = 0; i < bpp; ++i) row[i] = uint8_t(row[i] + up[i]);
      for (size_t i = bpp; i < length; ++i) {
        const int a = row[i - bpp], b = up[i], c = up[i - bpp];
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        row[i] = uint8_t(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
      }
      return true;
    default:
      return false;
  }
}

struct Decompressor {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  ~Decompressor() {
    if (d) libdeflate_free_decompressor(d);
  }
};

// Kept from one decode to the next on a thread: a launch decodes a hundred pictures on each
// worker, and fresh memory for each would be faulted in page by page (and given back). A buffer
// grown for a large picture (a room tile) goes when that decode ends: held on every worker, they
// would raise the process's peak by tens of megabytes.
struct Buffers {
  std::vector<uint8_t> file, joined, pixels, rgba;
  void trim() {
    constexpr size_t kKept = size_t(1) << 20;
    for (auto* b : {&file, &joined, &pixels, &rgba})
      if (b->capacity() > kKept) std::vector<uint8_t>().swap(*b);
  }
};
thread_local Buffers tBuffers;

// Trims the buffers however the decode ends.
struct TrimWhenDone {
  ~TrimWhenDone() { tBuffers.trim(); }
};

}  // namespace

bool fastDecoderBuiltIn() { return true; }

void releaseBuffers() { tBuffers = Buffers{}; }

bool decodeRows(const std::string& path, const std::function<bool(int, int)>& begin,
                const std::function<void(const uint8_t*)>& row) {
  const TrimWhenDone trim;
  std::vector<uint8_t>& file = tBuffers.file;
  if (!readWhole(path, file) || file.size() < 8 + 25 ||
      std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8) != 0)
    return false;
  // The chunks, each whole inside the file and with its checksum right, up to IEND.
  uint32_t width = 0, height = 0;
  size_t channels = 0;
  std::vector<uint8_t>& joined = tBuffers.joined;  // the image data, when it comes in several chunks
  joined.clear();
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  bool header = false, ended = false, dataDone = false;
  for (size_t at = 8; !ended;) {
    if (file.size() - at < 12) return false;
    const uint32_t length = bigEndian32(&file[at]);
    if (length > file.size() - at - 12) return false;
    const uint8_t* type = &file[at + 4];
    const uint8_t* body = type + 4;
    if (libdeflate_crc32(0, type, size_t(length) + 4) != bigEndian32(body + length)) return false;
    const bool isData = std::memcmp(type, "IDAT", 4) == 0;
    if (!header) {
      // IHDR first: 8-bit RGB (2) or RGBA (6), deflate, the standard filters, not interlaced.
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
      width = bigEndian32(body);
      height = bigEndian32(body + 4);
      if (body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] != 0 || body[11] != 0 || body[12] != 0) return false;
      channels = body[9] == 6 ? 4 : 3;
      // Within what a picture may claim at all (PictureHeader), whatever the file said before.
      if (width == 0 || height == 0 || width > PictureHeader::kMaxSide || height > PictureHeader::kMaxSide ||
          int64_t(width) * int64_t(height) * 4 > PictureHeader::kMaxBytes)
        return false;
      header = true;
    } else if (isData) {
      if (dataDone) return false;  // image data in two runs
      if (!data) {
        data = body;
        dataSize = length;
      } else {
        if (joined.empty()) joined.assign(data, data + dataSize);
        joined.insert(joined.end(), body, body + length);
      }
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    } else if ((type[0] & 0x20) == 0 || std::memcmp(type, "tRNS", 4) == 0) {
      // A critical chunk besides these (a palette) or transparency: as before.
      return false;
    }
    if (data && !isData) dataDone = true;
    at += size_t(length) + 12;
  }
  if (!data) return false;
  if (!joined.empty()) {
    data = joined.data();
    dataSize = joined.size();
  }
  if (!begin(int(width), int(height))) return false;
  const size_t stride = size_t(width) * channels;
  std::vector<uint8_t>& pixels = tBuffers.pixels;
  pixels.resize((stride + 1) * size_t(height));
  static thread_local Decompressor inflater;
  if (!inflater.d) return false;
  size_t got = 0;
  if (libdeflate_zlib_decompress(inflater.d, data, dataSize, pixels.data(), pixels.size(), &got) != LIBDEFLATE_SUCCESS ||
      got != pixels.size())
    return false;
  std::vector<uint8_t>& rgba = tBuffers.rgba;
  rgba.resize(channels == 3 ? size_t(width) * 4 : 0);
  for (size_t y = 0; y < height; ++y) {
    uint8_t* line = &pixels[y * (stride + 1)];
    const uint8_t* up = y > 0 ? line - stride : nullptr;
    if (!unfilter(line[0], line + 1, up, stride, channels)) return false;
    if (channels == 4) {
      row(line + 1);
      continue;
    }
    for (size_t x = 0; x < width; ++x) {
      std::memcpy(&rgba[x * 4], line + 1 + x * 3, 3);
      rgba[x * 4 + 3] = 0xff;
    }
    row(rgba.data());
  }
  return true;
}

#endif

}  // namespace jb::png
