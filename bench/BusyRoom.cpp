/*
 * Launches the game on a scratch save holding the busy room, and removes that folder afterwards.
 * Callers must check ready() before runner(), whose pointer stays null when preparing the save
 * fails.
 */
#include "bench/BusyRoom.h"

#include <random>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/SaveKeys.h"
#include "game/room/RoomLayer.h"
#include "tests/support/BusyRoomSave.h"

using namespace jb;

namespace jbbench {

BusyRoom::BusyRoom() {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("jarbloom-roombench-" + std::to_string(rd()));
  std::filesystem::create_directories(dir_);
  const RunnerOptions ro = launchOptions(dir_.string());
  // The first launch seeds the saved state; then the room is written over it.
  const bool prepared = prepareSave(app_, ro, jbtest::writeBusyRoom);
  if (!prepared) return;
  runner_ = std::make_unique<Runner>(ro);
  ok_ = runner_->start(app_);
  if (ok_) runner_->stepFrames(2);
  auto room = RoomLayer::roomlayernode.lock();
  // A start that lacks the full room, exactly 40 eye sprites and 16 place tiles, also counts as
  // failed.
  ok_ = ok_ && room && room->sprites.eyeSprites.size() == 40 && room->geometry.placeTiles.size() == 16;
}

BusyRoom::~BusyRoom() {
  // The runner goes first, then the store closes, and only then is their folder removed; through
  // `ec` a filesystem error does not throw from the destructor.
  runner_.reset();
  KeyValueStore::closeShared();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

bool BusyRoom::ready(benchmark::State& state) const {
  if (ok_) return true;
  state.SkipWithError("the room did not build");
  return false;
}

}  // namespace jbbench
