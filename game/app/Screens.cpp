// The one place that knows which screens take part in the application's lifecycle.
#include "game/app/ScreenLifecycle.h"
#include "game/room/RoomLayer.h"
#include "game/town/TownLayer.h"

namespace jarbloom {

std::span<ScreenLifecycle* const> screens() {
  static ScreenLifecycle* const all[] = {&TownLayer::lifecycle(), &RoomLayer::lifecycle()};
  return all;
}

}  // namespace jarbloom
