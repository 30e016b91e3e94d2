#pragma once
// Runs the real programs of this build (jarbloom-tool, the game) as a player's shell would, and
// keeps what they printed (standard output and errors together) and the exit code.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace jbtest {

struct ToolRun {
  int code = -1;  // -1: it could not be started or did not exit normally
  std::string out;
};

// Single quotes for the shell, so that names with spaces or quotes reach the tool unchanged.
inline std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a program of this build (a path below the build folder) with `args`.
inline ToolRun runProgram(const std::string& program, const std::vector<std::string>& args) {
  std::string cmd = shellQuoted(std::string(JB_BINARY_DIR) + "/" + program);
  for (const auto& a : args) cmd += " " + shellQuoted(a);
  cmd += " 2>&1";
  ToolRun r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline ToolRun runTool(const std::vector<std::string>& args) { return runProgram("tools/jarbloom-tool", args); }

// The game itself, as a player's shell starts it (headless for tests: pass "--headless").
inline ToolRun runGame(const std::vector<std::string>& args) { return runProgram("desktop/jarbloom", args); }

}  // namespace jbtest
