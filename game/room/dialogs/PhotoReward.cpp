#include "game/room/dialogs/PhotoReward.h"

#include <algorithm>
#include <climits>

#include "game/data/GetCSVdata.h"

PhotoReward PhotoReward::fromTables() {
  PhotoReward reward;
  reward.percent = GetCSVdata::photoReward(1, "PHOTOREWARDPERCENT");
  reward.cap = GetCSVdata::photoReward(1, "PHOTOREWARDCAP");
  return reward;
}

int PhotoReward::paidOn(int money) const {
  if (money <= 0 || percent <= 0) return 0;
  long long paid = (long long)money * percent / 100;
  if (cap > 0) paid = std::min<long long>(paid, cap);
  // A fortune near the limit is topped up to it, not wrapped round.
  return int(std::min<long long>(paid, (long long)INT_MAX - money));
}
