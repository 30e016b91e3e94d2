#pragma once
// The game's reward receiver: pays into the running room (RoomLayer::roomlayernode) or town
// (TownLayer::townselfnode) through their static reward entry points. A screen counts as present
// only while it is part of the running scene; one that is built but not shown yet, or already
// left, is not.
#include "game/host/Reward.h"

class ScreenRewards : public RewardReceiver {
 public:
  std::shared_ptr<const void> present(Reward::Screen screen) const override;
  void receive(const Reward& reward) override;
};
