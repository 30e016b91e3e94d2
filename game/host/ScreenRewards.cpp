#include "game/host/ScreenRewards.h"

#include "game/room/RoomLayer.h"
#include "game/town/TownLayer.h"

namespace {

template <class Screen>
std::shared_ptr<Screen> running(const std::weak_ptr<Screen>& screen) {
  auto node = screen.lock();
  return node && node->isRunning() ? node : nullptr;
}

}  // namespace

std::shared_ptr<const void> ScreenRewards::present(Reward::Screen screen) const {
  if (screen == Reward::Screen::Town) return running(TownLayer::townselfnode);
  return running(RoomLayer::roomlayernode);
}

void ScreenRewards::receive(const Reward& reward) {
  switch (reward.type) {
    case Reward::Type::Fever: TownLayer::feaverReward(reward.flag); break;
    case Reward::Type::LevelUp: RoomLayer::upGradeReward(); break;
    case Reward::Type::Restore: RoomLayer::returnBabaatoBijo(); break;
    case Reward::Type::ShareMoney: RoomLayer::insentiveMoney(); break;
    case Reward::Type::SharePreservative: RoomLayer::insentiveBoufuzai(reward.flag); break;
  }
}
