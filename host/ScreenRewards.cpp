/*
 * Pays each reward by calling the matching method on the town or room layer, found through that
 * layer's weak static pointer. isPresent and receive apply the same running test, so a layer that
 * is gone or stopped is never paid.
 */
#include "host/ScreenRewards.h"

#include "room/RoomLayer.h"
#include "town/TownLayer.h"

namespace {

template <class Screen>
std::shared_ptr<Screen> running(const std::weak_ptr<Screen>& screen) {
  // Locking first keeps the layer alive while isRunning() is asked and the caller uses it.
  auto node = screen.lock();
  return node && node->isRunning() ? node : nullptr;
}

}  // namespace

bool ScreenRewards::isPresent(Reward::Screen screen) const {
  if (screen == Reward::Screen::Town) return running(TownLayer::townselfnode) != nullptr;
  return running(RoomLayer::roomlayernode) != nullptr;
}

void ScreenRewards::receive(const Reward& reward) {
  if (reward.screen() == Reward::Screen::Town) {
    if (auto town = running(TownLayer::townselfnode)) town->feaverReward(reward.flag);
    return;
  }
  auto room = running(RoomLayer::roomlayernode);
  if (!room) return;
  switch (reward.type) {
    case Reward::Type::LevelUp: room->upGradeReward(); break;
    case Reward::Type::Restore: room->returnBabaatoBijo(); break;
    case Reward::Type::ShareMoney: room->insentiveMoney(); break;
    case Reward::Type::SharePreservative: room->insentiveBoufuzai(reward.flag); break;
    // Unreachable here: Fever maps to Town, which returned above.
    case Reward::Type::Fever: break;
  }
}
