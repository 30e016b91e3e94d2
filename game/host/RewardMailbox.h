#pragma once
// Delivers the rewards the host reports, also when their screen is no longer running.
//
// A video can end, or a post succeed, after the player has left the screen that asked (back from
// the background the room is rebuilt; the fever's video may end after the town was left). Paying
// into a destroyed screen would crash, so nothing is ever paid to a screen that is not running:
// - The fever and the two photo rewards are the player's whatever screen comes next: when their
//   screen is not running they wait here and are paid in the first frame in which it runs again,
//   in the order they came. (The fever's daily video was spent when it was asked for; the photo's
//   money and preservatives are written to the saved state by the room when paid.)
// - The level-up and the restore act on the slot selected in the room that asked for the video.
//   A new room has no such selection, so when the asking room is gone (or another room instance
//   runs) the reward is dropped with a warning: nothing in the saved state changes, the can or the
//   old woman stays as saved, and the player can ask for the video again.
// Waiting rewards live in memory only: like the fever itself, they do not outlive the process.
#include <cstddef>
#include <memory>
#include <vector>

#include "game/host/Reward.h"

namespace jarbloom {

class RewardMailbox {
 public:
  // A level-up or restore video is being asked for: remembers the room running now as the one
  // the next slot reward belongs to.
  static void noteSlotRequest();
  // Pays `reward` now when its screen is present, keeps it for later, or drops a slot reward
  // whose room is gone. A slot reward without a noted request belongs to the room running now.
  static void deliver(Reward reward);
  // Pays whatever waits and can be paid now (also run once per frame while something waits).
  static void flush();

  static std::vector<Reward> waiting();
  // Forgets every waiting reward and the noted request (a fresh launch in tests).
  static void clear();
  // Slot rewards dropped because their room was gone (since the last clear).
  static int droppedCount();

  // The receiver rewards are paid to; null restores the game's screens.
  static void setReceiver(std::shared_ptr<RewardReceiver> receiver);
  static std::shared_ptr<RewardReceiver> receiver();
};

}  // namespace jarbloom
