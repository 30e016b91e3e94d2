#pragma once
// The game's version and the newest saved-state layout it understands.
namespace jarbloom {
inline constexpr const char* kVersion = "0.1.0";
}
