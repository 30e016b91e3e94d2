#pragma once
// Runs the real jarbloom program of this build as a separate process, as a player's shell would:
// its arguments as given (no shell in between), standard output and errors kept together, and
// its exit code or the signal that ended it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace jbtest {

inline std::string jarbloomPath() { return std::string(JB_BINARY_DIR) + "/desktop/jarbloom"; }

class GameProcess {
 public:
  // `env` entries ("NAME=value") are added to this process's environment, replacing same names.
  explicit GameProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    char name[] = "/tmp/jarbloom-run-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    outPath_ = name;
    std::vector<std::string> argv = {jarbloomPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      bool replaced = false;
      for (const std::string& add : env) {
        const std::string prefix = add.substr(0, add.find('=') + 1);  // "NAME="
        replaced = replaced || (!prefix.empty() && entry.rfind(prefix, 0) == 0);
      }
      if (!replaced) envs.push_back(entry);
    }
    envs.insert(envs.end(), env.begin(), env.end());
    std::vector<char*> cargv, cenv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : envs) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fd, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child starts with every signal at its default, whatever the test runner set here.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (posix_spawn(&pid_, cargv[0], &actions, &attr, cargv.data(), cenv.data()) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
  }
  ~GameProcess() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!outPath_.empty()) std::filesystem::remove(outPath_, ec);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void signal(int sig) const {
    if (pid_ > 0) kill(pid_, sig);
  }

  // Waits for the process to end, at most `deadline`; false when it is still running.
  bool waitFor(std::chrono::milliseconds deadline) {
    if (status_) return true;
    if (pid_ <= 0) return false;
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (true) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return true;
      }
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // The exit code; -1 while running or when a signal ended it.
  int exitCode() const { return status_ && WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1; }
  // The signal that ended it, 0 when none did.
  int killedBy() const { return status_ && WIFSIGNALED(*status_) ? WTERMSIG(*status_) : 0; }

  // Whether the process has its own handler for `sig` now (Linux: SigCgt in /proc/PID/status).
  bool catches(int sig) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("SigCgt:", 0) != 0) continue;
      const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
      return (mask >> (sig - 1)) & 1;
    }
    return false;
  }

  std::string output() const {
    std::ifstream in(outPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string outPath_;
};

struct GameRun {
  int code = -1;  // -1: not started, killed, or still running at the deadline (then killed)
  std::string out;
};

// Runs the program to its end (at most `deadline`) and keeps what it printed.
inline GameRun runGameProcess(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                       std::chrono::milliseconds deadline = std::chrono::minutes(2)) {
  GameProcess process(args, env);
  GameRun r;
  if (!process.started()) return r;
  if (process.waitFor(deadline)) r.code = process.exitCode();
  r.out = process.output();
  return r;
}

}  // namespace jbtest
