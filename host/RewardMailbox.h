#pragma once
// Holds the rewards the host reports until their screen can take them.
//
// A video can end, or a post succeed, after the player has left the screen that asked (the room's
// reward arrives in the town, the fever arrives after the town was left for the room). Such a
// reward is the player's: dropping it loses a watched video, and paying it into a destroyed screen
// would crash. So a reward is paid at once when its screen is running, and otherwise waits here and
// is paid in the first frame in which its screen runs again, in the order the rewards came.
// Waiting rewards live in memory only: like the fever itself, they do not outlive the process.
#include <cstddef>
#include <memory>
#include <vector>

#include "host/Reward.h"

class RewardMailbox {
 public:
  // Pays `reward` now when its screen is present, else keeps it for later.
  static void deliver(const Reward& reward);
  // Pays whatever waits and can be paid now (also run once per frame while something waits).
  static void flush();

  static std::vector<Reward> waiting();
  // Forgets every waiting reward (a fresh launch in tests).
  static void clear();

  // The receiver rewards are paid to; null restores the game's screens.
  static void setReceiver(std::shared_ptr<RewardReceiver> receiver);
  static std::shared_ptr<RewardReceiver> receiver();
};
