#pragma once
// Checks the data tables in a content folder against the layout the game reads them with:
// every row and column it asks for is there, no line is longer than the header, numbers are
// whole numbers within the ranges the game works with, texts are filled in and no longer than
// the game draws (TextLimits.h), and the story's chapters end with their markers; and the strings
// tables (strings/*.csv) against each other (see game/text/Strings.h). jarbloom-tool check-tables
// prints what this finds, and every
// launch of the game refuses tables with a problem that is not only a note (requireUsableTables).
#include <filesystem>
#include <string>
#include <vector>

namespace jarbloom {

struct Problem {
  std::string file;    // "CSV/girlssystem.csv"
  int row = -1;        // -1: the whole file
  std::string column;  // a column name, or "#<position>" for a cell past the header's end
  std::string message;
  // A note: the game reads the table correctly anyway (carriage returns, a byte-order mark, a
  // column named twice), so it is worth fixing but does not stop a launch.
  bool noteOnly = false;
  std::string describe() const;  // CSV/girlssystem.csv row 3, column "NEEDMONEY": ...
};

std::vector<Problem> checkTables(const std::filesystem::path& contentDir);

// The launch's check: throws jb::ContentError with the first problem that is more than a note
// (and how many others there are), as check-tables words it; notes are logged once each.
void requireUsableTables(const std::filesystem::path& contentDir);

}  // namespace jarbloom
