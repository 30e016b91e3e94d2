#include "engine/io/Inflate.h"

#include <zlib.h>

#include <algorithm>

namespace jb {

bool looksCompressed(std::span<const uint8_t> data) {
  if (data.size() < 2) return false;
  if (data[0] == 0x1f && data[1] == 0x8b) return true;
  // zlib: deflate method, a window of at most 32 KiB, and the header's check bits.
  return (data[0] & 0x0f) == 8 && (data[0] >> 4) <= 7 && ((data[0] << 8) | data[1]) % 31 == 0;
}

std::optional<std::vector<uint8_t>> inflateBytes(std::span<const uint8_t> data, size_t maxSize) {
  z_stream zs{};
  // 15 + 32: the largest window, and detect gzip or zlib from the header.
  if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = uInt(data.size());
  std::vector<uint8_t> out;
  int status = Z_OK;
  while (status == Z_OK) {
    if (out.size() >= maxSize) break;
    size_t before = out.size();
    size_t grow = std::min(maxSize - before, std::max<size_t>(data.size() * 4, 16384));
    out.resize(before + grow);
    zs.next_out = out.data() + before;
    zs.avail_out = uInt(grow);
    status = inflate(&zs, Z_NO_FLUSH);
    out.resize(before + (grow - zs.avail_out));
    if (status == Z_BUF_ERROR && zs.avail_in == 0) break;  // the stream stops short
  }
  inflateEnd(&zs);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace jb
