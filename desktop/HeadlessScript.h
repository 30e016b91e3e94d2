#pragma once
// The headless input script, read and checked as a whole before its first line runs (the README
// lists the commands). Runner::runScript plays what this reads.
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace jb {

struct ScriptStep {
  int line = 0;
  std::string command;
  float x = 0, y = 0, x2 = 0, y2 = 0, factor = 1;
  double seconds = 0;
  std::string text;  // a file or a text to find
  std::string text2;  // tap-picture-beside: the text of the row's label
};

struct ParsedScript {
  std::vector<ScriptStep> steps;
  int badLine = 0;       // the first line that cannot be run (0: none), and why
  std::string problem;
  int linesRead = 0;
};

// Reads every line; blank lines and lines starting with '#' are skipped. A `screenshot` line may
// not name one of the game's own files in the save folder `saveDir` (RunnerValues.h).
ParsedScript parseScript(std::istream& in, const std::filesystem::path& saveDir);

}  // namespace jb
