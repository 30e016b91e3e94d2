#pragma once

namespace jarbloom {

// What a host calls in the game: the four natives of the host activity, for every kind of host
// (the JNI natives forward here; the desktop host calls these directly). Main thread only.
class HostCallbacks {
 public:
  // The pending video reward kind.
  static int videoNumber();
  // A video or share reward of `kind`.
  static void reward(int kind, bool flag);
  // The room's share reward in money.
  static void rewardMoney();
  // The room's share reward in preservative.
  static void rewardBoufuzai(bool flag);
};

}  // namespace jarbloom
