#pragma once
// What a simulation leaves in its output folder: sessions.csv (a row per session), the plots of
// money, girls and towns over days, and summary.txt, the page a designer reads first.
#include <array>
#include <string>
#include <vector>

#include "game/data/GameRanges.h"
#include "tools/sim/Simulator.h"

namespace jarbloom::sim {

// The state after one session, as the CSV row shows it. Per-type and per-kind arrays are
// indexed from 1.
struct SessionRow {
  int session = 0;
  int day = 0;
  int hour = 0;
  int money = 0;
  std::array<int, kItemKinds + 1> items{};
  std::array<int, kGirlTypes + 1> cans{};
  std::array<int, kGirlTypes + 1> grown{};
  int plain = 0, old = 0, genes = 0, towns = 0, videos = 0, shares = 0;
  int sold = 0, lost = 0, preserved = 0;
  bool waitGenes = false, waitMoney = false;
};

// What the whole run counted beside the rows.
struct RunTotals {
  int made = 0;         // cans made
  int townsBefore = 1;  // towns open when the first game ended
};

// The files writeReport makes in the output folder, and the folder beside them that holds the
// simulated player's save.
inline constexpr const char* kReportFiles[] = {"sessions.csv", "money.png", "girls.png", "towns.png", "summary.txt"};
inline constexpr const char* kSaveFolder = "save";

// Writes the four outputs into options.outDir. Returns 0, or 5 when a file cannot be written
// (said on stderr).
int writeReport(const SimOptions& options, const std::vector<SessionRow>& rows, const RunTotals& totals);

}  // namespace jarbloom::sim
