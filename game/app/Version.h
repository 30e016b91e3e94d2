#pragma once
// The game's version, as `jarbloom-tool --version` prints it. (The layout of the saved state has
// its own version, kept inside the save store.)
namespace jarbloom {
inline constexpr const char* kVersion = "0.1.0";
}
