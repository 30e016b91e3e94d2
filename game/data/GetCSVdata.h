#pragma once
// The one reader of the game's data tables in "CSV/". Every lookup names a row number (row 0 is
// the header line itself) and a column name and returns one cell, as an int (read like C atoi)
// or as a new string (a trailing carriage return stays in the text).
//
// The tables never change while the game runs, so each file is parsed once and kept per file
// name; a lookup gives exactly what reading and parsing the file afresh would give. clearCache()
// drops the parsed files (done at every launch, so a launch sees the tables as they are then).
//
// A broken table is reported, never papered over: a missing file, a row or column that is asked
// for but absent, or a line with more cells than the header throws jb::ContentError naming the
// file, the row and the column.
#include <string>
#include <string_view>
#include <vector>

class GetCSVdata {
 public:
  // Some editors start a file with it; the header's first name begins after it.
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

  // Pieces of `text` between occurrences of `delimiter`; empty pieces stay, an empty text gives
  // one empty piece.
  static std::vector<std::string> split(std::string_view text, char delimiter);
  // The name of one of a numbered run of columns: "STAGE" and 3 give "STAGE3".
  static std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

  // --- soundsystem.csv ----------------------------------------------------------------------
  static int soundSystem(int row, std::string_view column);
  // --- text.csv: column "STAGE<chapter>" ----------------------------------------------------
  static std::string text(int row, int chapter);
  // How many chapters the story has: the columns STAGE1, STAGE2, ... up to the first one missing.
  static int chapterCount();
  // --- townsystem.csv -----------------------------------------------------------------------
  static int newTownsUnlock(int row, std::string_view column);
  static int townsystem(int row, std::string_view column);
  // --- towngirlssystem.csv ------------------------------------------------------------------
  static int propabilly(int row, std::string_view column);
  static int stagenumber(int row, std::string_view column);
  static int getgirlsgene(int row, std::string_view column);
  // --- townsname.csv ------------------------------------------------------------------------
  static std::string townsname(int row, std::string_view column);
  // --- girlssystem.csv ----------------------------------------------------------------------
  static std::string girlsname(int row, std::string_view column);
  static std::string girlsexplain(int row, std::string_view column);
  static int needmoney(int row, std::string_view column);
  static int needgene(int row, std::string_view column);
  static std::string canExplain(int row, std::string_view column);
  static int needlevelupitemcout(int row, std::string_view column);
  static int salesPlice(int row, std::string_view column);
  static int closecanplice(int row, std::string_view column);
  static int eyecount(int row, std::string_view column);
  // --- itemsystem.csv -----------------------------------------------------------------------
  static int itemPlice(int row, std::string_view column);
  static std::string itemName(int row, std::string_view column);
  // --- dnaname.csv --------------------------------------------------------------------------
  static std::string dnaName(int row, std::string_view column);
  // --- gamesystem.csv -----------------------------------------------------------------------
  static int initialMoney(int row, std::string_view column);
  static int initialGene(int row, std::string_view column);
  static int busucount(int row, std::string_view column);
  static int babacount(int row, std::string_view column);
  static int photoReward(int row, std::string_view column);  // PHOTOREWARDPERCENT, PHOTOREWARDCAP
  // --- twitter.csv: column "twitter" --------------------------------------------------------
  static std::string tweet(int row);

  // --- any table (the tool and the tests) ---------------------------------------------------
  static int intCell(std::string_view file, int row, std::string_view column);
  static std::string textCell(std::string_view file, int row, std::string_view column);
  // C atoi on a cell: blanks skipped, optional sign, digits up to the first other character.
  static int toInt(std::string_view cell);

  static void clearCache();
  // Off: every lookup reads and parses its file again (the benchmark's baseline).
  static void setCacheEnabled(bool enabled);
  static bool cacheEnabled();
};
