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
    if (kind != kFever) RewardMailbox::noteSlotRequest();
  }
  return gPendingKind;
}

void MovieReward::sendreward(int kind, bool flag) {
  switch (kind) {
    case kFever: RewardMailbox::deliver({Reward::Type::Fever, flag}); break;
    case kLevelUp: RewardMailbox::deliver({Reward::Type::LevelUp, false}); break;
    default: RewardMailbox::deliver({Reward::Type::Restore, false}); break;
  }
}

void MovieReward::rewardMoney() { RewardMailbox::deliver({Reward::Type::ShareMoney, false}); }

void MovieReward::rewardBoufuzai(bool flag) { RewardMailbox::deliver({Reward::Type::SharePreservative, flag}); }
