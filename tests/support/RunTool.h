#pragma once
// Runs the real jarbloom-tool of this build as a player's shell would, and keeps what it printed
// (standard output and errors together) and its exit code.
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

inline ToolRun runTool(const std::vector<std::string>& args) {
  std::string cmd = shellQuoted(std::string(JB_BINARY_DIR) + "/tools/jarbloom-tool");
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

}  // namespace jbtest
