#pragma once
// Work handed to the main thread from anywhere (host callbacks, other threads, or a facade that
// must not call back into the game from inside the call that asked). The director runs the queue
// between frames, so queued work never runs in the middle of a touch handler or an action.
#include <functional>

namespace jb {

class MainThreadQueue {
 public:
  static void post(std::function<void()> work);
  // Runs everything posted so far (work posted while running waits for the next call).
  static void drain();
  static bool empty();
  static void clear();
};

}  // namespace jb
