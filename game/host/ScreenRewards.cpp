/*
 * Looks up the lifecycle that takes a screen's rewards afresh on each call, so no screen pointer
 * is kept between calls.
 */
#include "game/host/ScreenRewards.h"

#include "game/app/ScreenLifecycle.h"

namespace jarbloom {

namespace {

ScreenLifecycle* takerOf(Reward::Screen screen) {
  for (ScreenLifecycle* lifecycle : screens())
    if (lifecycle->rewardScreen() == screen) return lifecycle;
  return nullptr;
}

}  // namespace

std::shared_ptr<const void> ScreenRewards::present(Reward::Screen screen) const {
  ScreenLifecycle* taker = takerOf(screen);
  // Null means either no lifecycle takes this screen or none of its instances is running.
  return taker ? taker->runningInstance() : nullptr;
}

void ScreenRewards::receive(const Reward& reward) {
  if (ScreenLifecycle* taker = takerOf(reward.screen())) taker->receive(reward);
}

}  // namespace jarbloom
