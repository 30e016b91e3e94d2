#include "engine/system/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace jb {
namespace {
std::mutex gLogMutex;
std::set<std::string, std::less<>> gWarnedKeys;
}  // namespace

void logInfo(std::string_view message) {
  std::fprintf(stderr, "jarbloom: %.*s\n", int(message.size()), message.data());
}

void logWarning(std::string_view message) {
  std::fprintf(stderr, "jarbloom: warning: %.*s\n", int(message.size()), message.data());
}

void logWarningOnce(std::string_view key, std::string_view message) {
  {
    std::lock_guard lock(gLogMutex);
    if (!gWarnedKeys.emplace(key).second) return;
  }
  logWarning(message);
}

int warnOnceCount() {
  std::lock_guard lock(gLogMutex);
  return int(gWarnedKeys.size());
}

bool wasWarnedOnce(std::string_view key) {
  std::lock_guard lock(gLogMutex);
  return gWarnedKeys.find(key) != gWarnedKeys.end();
}

void resetWarnOnce() {
  std::lock_guard lock(gLogMutex);
  gWarnedKeys.clear();
}

}  // namespace jb
