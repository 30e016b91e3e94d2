#pragma once
// The room at its busiest, launched through the real game on a prepared saved state, for the
// room and picture benchmarks: level 4 with 40 grown girls (bodies, blinking eyes and mouths, all
// with their idle animation), the turtle and the robot cleaner with a rider each, the whole room
// in view. The same room as scripts/busy-room-save.sh prepares.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "desktop/Runner.h"
#include "game/app/GameApp.h"

namespace jbbench {

class BusyRoom {
 public:
  BusyRoom();
  ~BusyRoom();
  BusyRoom(const BusyRoom&) = delete;
  BusyRoom& operator=(const BusyRoom&) = delete;
  jb::Runner& runner() { return *runner_; }
  // Skips the benchmark, with the reason, where the room did not build.
  bool ready(benchmark::State& state) const;

 private:
  GameApp app_;
  std::filesystem::path dir_;
  std::unique_ptr<jb::Runner> runner_;
  bool ok_ = false;
};

}  // namespace jbbench
