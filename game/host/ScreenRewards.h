#pragma once
// The game's reward receiver: pays each reward to the screen whose lifecycle takes its kind
// (screens()), through that screen's own reward entry points. A screen counts as present only
// while it is part of the running scene; one that is built but not shown yet, or already left,
// is not.
#include "game/host/Reward.h"

namespace jarbloom {

class ScreenRewards : public RewardReceiver {
 public:
  std::shared_ptr<const void> present(Reward::Screen screen) const override;
  void receive(const Reward& reward) override;
};

}  // namespace jarbloom
