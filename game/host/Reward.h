#pragma once
// A reward the host has reported (a watched video or a post), and the side of the game that pays
// it out. Each reward belongs to one screen: the fever to the town, everything else to the room.
#include <memory>

namespace jarbloom {

class Reward {
 public:
  enum class Type {
    Fever,              // town: the golden perfume's fever (flag: paid with the day's share)
    LevelUp,            // room: the video level-up of the selected slot
    Restore,            // room: the old woman in the selected slot restored
    ShareMoney,         // room: the camera photo's money
    SharePreservative,  // room: the new girl's photo, three preservatives (flag: granted)
  };
  enum class Screen { Room, Town };

  Reward() = default;
  Reward(Type type_, bool flag_ = false) : type(type_), flag(flag_) {}

  Type type = Type::Fever;
  bool flag = false;
  // The room that asked for a level-up or restore video (see RewardMailbox). Not compared.
  std::weak_ptr<const void> askedBy;

  Screen screen() const { return type == Type::Fever ? Screen::Town : Screen::Room; }
  // The level-up and the restore act on the slot selected in the room that asked; no other room
  // instance knows that slot.
  bool isSlotReward() const { return type == Type::LevelUp || type == Type::Restore; }
  bool operator==(const Reward& other) const { return type == other.type && flag == other.flag; }
};

// Where rewards are paid. The game's own receiver is ScreenRewards; tests put in a recorder.
class RewardReceiver {
 public:
  virtual ~RewardReceiver() = default;
  // The instance of `screen` that is running now and can take its reward, or null.
  virtual std::shared_ptr<const void> present(Reward::Screen screen) const = 0;
  bool isPresent(Reward::Screen screen) const { return present(screen) != nullptr; }
  // Pays `reward`; only called while isPresent(reward.screen()).
  virtual void receive(const Reward& reward) = 0;
};

}  // namespace jarbloom
