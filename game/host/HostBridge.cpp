#include "game/host/HostBridge.h"

#include <mutex>

namespace jarbloom {

namespace {

// The host is installed from JNI_OnLoad or at desktop start-up and read on the main thread; the
// lock only keeps an install from another thread (library load) from tearing the pointer.
std::mutex gHostMutex;

std::shared_ptr<HostBridge>& installed() {
  static std::shared_ptr<HostBridge> host;
  return host;
}

const std::shared_ptr<HostBridge>& absentHost() {
  static const auto host = std::make_shared<HostBridge>();
  return host;
}

}  // namespace

std::shared_ptr<HostBridge> HostBridge::current() {
  std::lock_guard lock(gHostMutex);
  return installed() ? installed() : absentHost();
}

std::shared_ptr<HostBridge> HostBridge::install(std::shared_ptr<HostBridge> host) {
  std::lock_guard lock(gHostMutex);
  std::swap(installed(), host);
  return host;
}

}  // namespace jarbloom
