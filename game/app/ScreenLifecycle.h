#pragma once
// A screen as the application shell and the host's rewards reach it, so that neither needs to
// know the screens one by one. Each screen class that takes part has one lifecycle object
// (RoomLayer::lifecycle(), TownLayer::lifecycle()); screens() lists them in the order the shell
// asks them.
#include <memory>
#include <optional>
#include <span>

#include "game/host/Reward.h"

namespace jarbloom {

class ScreenLifecycle {
 public:
  virtual ~ScreenLifecycle() = default;

  // The screen's switch: on while it is the running screen, and kept on by the screens that some
  // of them open on top (the town's switch stays on in the area select).
  virtual bool isOn() const = 0;
  // The application goes to the background while the switch is on.
  virtual void enterBackground() {}
  // The application is back; only the first screen in screens() whose switch is on is asked.
  virtual void returnToForeground() {}

  // Host rewards: the kind this screen takes (none: it takes no reward), the instance that runs
  // now and can take one (null while none runs), and paying one to it.
  virtual std::optional<Reward::Screen> rewardScreen() const { return std::nullopt; }
  virtual std::shared_ptr<const void> runningInstance() const { return nullptr; }
  virtual void receive(const Reward&) {}
};

// Every screen's lifecycle. A town on screen comes before the room: coming back, its switch takes
// precedence over the room's, which may still be on from before.
std::span<ScreenLifecycle* const> screens();

// The running instance of `screen` if it is part of the running scene, else null: a screen built
// but not shown yet, or already left, takes nothing.
template <class Screen>
std::shared_ptr<Screen> runningOnly(const std::weak_ptr<Screen>& screen) {
  auto node = screen.lock();
  return node && node->isRunning() ? node : nullptr;
}

}  // namespace jarbloom
