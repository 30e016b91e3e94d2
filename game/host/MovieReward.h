#pragma once
// The bookkeeping of rewarded videos and the routing of every reward the host reports.
//
// A screen records the pending video reward kind just before it asks for a video; the host reads
// it back (the native videoNumber) and hands it back as the kind of the reward. Rewards go to the
// screen that pays them through RewardMailbox: at once while that screen runs; otherwise the fever
// and the photo rewards wait until it runs again, and a level-up or restore whose room was left is
// dropped (RewardMailbox.h says why).
class MovieReward {
 public:
  // Pending video reward kinds.
  static constexpr int kFever = 0;    // the town's fever
  static constexpr int kLevelUp = 1;  // the room's video level-up
  static constexpr int kRestore = 2;  // restoring an old woman

  // With set, stores `kind` as the pending kind; returns the pending kind (0 at program start).
  static int videoNumber(bool set, int kind);
  // Kind 0: the town's fever (flag: paid with the day's share); 1: the level-up; any other kind:
  // restoring an old woman.
  static void sendreward(int kind, bool flag);
  // The room's camera-photo reward in money.
  static void rewardMoney();
  // The room's new-girl-photo reward in preservative.
  static void rewardBoufuzai(bool flag);
};
