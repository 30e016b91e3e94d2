#include "game/host/MovieReward.h"

#include <atomic>

#include "game/host/RewardMailbox.h"

namespace {
// Atomic because the host reads it through a native that it may call from its own thread.
std::atomic<int> gPendingKind{0};
}  // namespace

int MovieReward::videoNumber(bool set, int kind) {
  if (set) {
    gPendingKind = kind;
    // Every kind but the fever pays into the slot selected in the room asking now.
    if (kind != kFever) jarbloom::RewardMailbox::noteSlotRequest();
  }
  return gPendingKind;
}

void MovieReward::sendreward(int kind, bool flag) {
  switch (kind) {
    case kFever: jarbloom::RewardMailbox::deliver({jarbloom::Reward::Type::Fever, flag}); break;
    case kLevelUp: jarbloom::RewardMailbox::deliver({jarbloom::Reward::Type::LevelUp, false}); break;
    default: jarbloom::RewardMailbox::deliver({jarbloom::Reward::Type::Restore, false}); break;
  }
}

void MovieReward::rewardMoney() { jarbloom::RewardMailbox::deliver({jarbloom::Reward::Type::ShareMoney, false}); }

void MovieReward::rewardBoufuzai(bool flag) { jarbloom::RewardMailbox::deliver({jarbloom::Reward::Type::SharePreservative, flag}); }
