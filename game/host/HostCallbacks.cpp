/*
 * Hands the host's calls on to the game, preservative rewards to Multi and the rest to
 * MovieReward, and keeps no state itself.
 */
#include "game/host/HostCallbacks.h"

#include "game/host/MovieReward.h"
#include "game/host/Multi.h"

namespace jarbloom {

int HostCallbacks::videoNumber() { return MovieReward::videoNumber(false, 0); }
void HostCallbacks::reward(int kind, bool flag) { MovieReward::sendreward(kind, flag); }
void HostCallbacks::rewardMoney() { MovieReward::rewardMoney(); }
void HostCallbacks::rewardBoufuzai(bool flag) { Multi::rewardBoufuzai(flag); }

}  // namespace jarbloom
