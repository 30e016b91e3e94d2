/*
 * Puts a prefix on each message and hands it to the sink, or to stderr when none is set; warn-once
 * keys are remembered in a set guarded by a mutex.
 */
#include "engine/system/Log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace jb {
namespace {
std::mutex gLogMutex;
std::set<std::string, std::less<>> gWarnedKeys;
LogSink gSink = nullptr;

void emit(std::string_view prefix, std::string_view message) {
  if (gSink) {
    gSink(std::string(prefix).append(message));
    return;
  }
  // A string_view need not end in a null character, so the lengths are passed as precisions.
  std::fprintf(stderr, "%.*s%.*s\n", int(prefix.size()), prefix.data(), int(message.size()), message.data());
}
}  // namespace

void setLogSink(LogSink sink) { gSink = sink; }

void logInfo(std::string_view message) { emit("jarbloom: ", message); }

void logWarning(std::string_view message) { emit("jarbloom: warning: ", message); }

void logWarningOnce(std::string_view key, std::string_view message) {
  {
    // The lock ends before the warning is sent, so a sink can itself call the warn-once functions
    // without deadlocking on this mutex.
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
