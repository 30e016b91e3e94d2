/*
 * Both calls end in one helper, whose fixed key makes them share a single logged warning.
 */
#include "game/host/ADGConnectionForAndroid.h"

#include "engine/system/Log.h"

namespace {
void unavailable() {
  jb::logWarningOnce("host.adg", "the AdGeneration footer advert is not part of this build; the call is skipped");
}
}  // namespace

void ADGConnectionForAndroid::showADG() { unavailable(); }
void ADGConnectionForAndroid::hideADG() { unavailable(); }
