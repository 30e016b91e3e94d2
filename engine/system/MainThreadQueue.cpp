/*
 * Holds posted work in one mutex-guarded list and runs it in posting order when drained.
 */
#include "engine/system/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace jb {
namespace {
std::mutex gQueueMutex;
std::vector<std::function<void()>> gQueue;
}  // namespace

void MainThreadQueue::post(std::function<void()> work) {
  std::lock_guard lock(gQueueMutex);
  gQueue.push_back(std::move(work));
}

void MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(gQueueMutex);
    // Swapping the list out lets the work run with the mutex released, so it can call post()
    // without deadlocking.
    batch.swap(gQueue);
  }
  for (auto& work : batch) work();
}

bool MainThreadQueue::empty() {
  std::lock_guard lock(gQueueMutex);
  return gQueue.empty();
}

void MainThreadQueue::clear() {
  std::lock_guard lock(gQueueMutex);
  gQueue.clear();
}

}  // namespace jb
