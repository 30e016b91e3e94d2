#pragma once
// The text colours the screens share, so a dialog's brown is one brown on every screen.
#include "engine/math/Geometry.h"

namespace jarbloom {

inline constexpr jb::Color3B kDialogBrown{108, 71, 0};  // dialog and tutorial text
inline constexpr jb::Color3B kAlertRed{255, 0, 0};

}  // namespace jarbloom
