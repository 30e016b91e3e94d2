#pragma once
// What the camera photo's post pays, once per reward day: a share of the money held, as the
// tables tune it ("PHOTOREWARDPERCENT" and "PHOTOREWARDCAP" in gamesystem.csv). The photo popup's
// preview and the reward itself both ask this, so the preview is what the post pays.
struct PhotoReward {
  int percent = 20;  // of the money held, the fraction dropped
  int cap = 0;       // the most one reward pays; 0: no cap

  static PhotoReward fromTables();

  // Paid on `money` held. In whole numbers (m x p / 100 is exact, where m x 1.2 in doubles is
  // not always), never past the int limit, and nothing on money of zero or less (only an edited
  // save holds that).
  int paidOn(int money) const;
  int moneyAfter(int money) const { return money + paidOn(money); }
};
