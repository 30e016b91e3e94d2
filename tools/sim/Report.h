#pragma once
// What a simulation leaves in its output folder: sessions.csv (a row per session), the plots of
// money, girls and towns over days, and summary.txt, the page a designer reads first. Two tunings
// played side by side (simulate --vs) keep one such folder each and share plots with a line per
// tuning and a summary of their differences.
#include <array>
#include <optional>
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

// One tuning's run: what it was played with and what it left.
struct Run {
  std::string name;  // the tuning's name in the plots' legends and the comparison
  SimOptions options;
  std::vector<SessionRow> rows;
  RunTotals totals;
};

// The figures a summary gives of a run. Days count from 1, as the summary says them.
struct RunFigures {
  int sessions = 0;
  int townsBefore = 1;
  std::array<int, kTowns + 1> townOpenedOn{};  // 0: open after the first game, or never opened
  int genesDays = 0, moneyDays = 0;            // days the player waited on genes, on money
  int grown = 0, sold = 0, made = 0, lost = 0, preserved = 0, videos = 0, shares = 0;
  std::optional<int> moneyAtEnd;

  static RunFigures of(const Run& run);
  // The money held when day `day` ends (the last session on it or before); none when the run
  // was shorter or had played nothing by then.
  static std::optional<int> moneyOnDay(const Run& run, int day);
};

// The files writeReport makes in the output folder, and the folder beside them that holds the
// simulated player's save.
inline constexpr const char* kReportFiles[] = {"sessions.csv", "money.png", "girls.png", "towns.png", "summary.txt"};
inline constexpr const char* kSaveFolder = "save";
// The file that marks OUT/save as the simulator's own.
inline constexpr const char* kSimulatorMark = ".simulator-save";

// Writes the four outputs of one run into run.options.outDir. Returns 0, or 5 when a file cannot
// be written (said on stderr).
int writeReport(const Run& run);

// Writes money.png, girls.png and towns.png with both tunings' lines, and summary.txt of their
// differences, into `outDir`; each run's own outputs are in its options.outDir. Returns 0 or 5.
int writeComparison(const std::string& outDir, const Run& a, const Run& b);

}  // namespace jarbloom::sim
