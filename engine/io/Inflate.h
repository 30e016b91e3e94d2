#pragma once
// Unpacks gzip or zlib streams (the two wrappers are told apart by their header).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace jb {

// True when the bytes start like a gzip (1f 8b) or zlib stream.
bool looksCompressed(std::span<const uint8_t> data);

// The unpacked bytes; nullopt for a damaged stream or one that would unpack to more than
// `maxSize` bytes (a few bytes of a hostile file must not fill the memory).
std::optional<std::vector<uint8_t>> inflateBytes(std::span<const uint8_t> data, size_t maxSize = 64u << 20);

}  // namespace jb
