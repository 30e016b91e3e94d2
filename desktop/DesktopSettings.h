#pragma once
// What the desktop window remembers between launches is the settings file every platform keeps
// beside the save; the window's place and full screen are the desktop's own parts of it.
#include "engine/platform/SettingsFile.h"

namespace jb {

using DesktopSettings = SettingsFile;

}  // namespace jb
