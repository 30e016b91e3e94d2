#pragma once
// A reward the host has reported (a watched video or a post), and the side of the game that pays
// it out. Each reward belongs to one screen: the fever to the town, everything else to the room.
class Reward {
 public:
  enum class Type {
    Fever,              // town: the golden perfume's fever (flag: paid with the day's share)
    LevelUp,            // room: the video level-up
    Restore,            // room: an old woman restored
    ShareMoney,         // room: the camera photo's money
    SharePreservative,  // room: the new girl's photo, three preservatives (flag: granted)
  };
  enum class Screen { Room, Town };

  Type type = Type::Fever;
  bool flag = false;

  Screen screen() const { return type == Type::Fever ? Screen::Town : Screen::Room; }
  bool operator==(const Reward&) const = default;
};

// Where rewards are paid. The game's own receiver is ScreenRewards; tests put in a recorder.
class RewardReceiver {
 public:
  virtual ~RewardReceiver() = default;
  // True when `screen` is running and can take its reward now.
  virtual bool isPresent(Reward::Screen screen) const = 0;
  // Pays `reward`; only called while isPresent(reward.screen()).
  virtual void receive(const Reward& reward) = 0;
};
