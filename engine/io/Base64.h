#pragma once
// Standard base64 (RFC 4648 alphabet, '=' padding). Line breaks and spaces inside the text are
// skipped, since embedded data in property lists is often wrapped.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace jb {

// nullopt when the text holds a character outside the alphabet or ends in the middle of a byte.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

}  // namespace jb
