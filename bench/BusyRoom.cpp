#include "bench/BusyRoom.h"

#include <random>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/SaveKeys.h"
#include "game/room/RoomLayer.h"

using namespace jb;
namespace K = jarbloom::keys;

namespace jbbench {

BusyRoom::BusyRoom() {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("jarbloom-roombench-" + std::to_string(rd()));
  std::filesystem::create_directories(dir_);
  const RunnerOptions ro = launchOptions(dir_.string());
  // The first launch seeds the saved state; then the room is written over it.
  const bool prepared = prepareSave(app_, ro, [](KeyValueStore& s) {
    s.setInt(K::key(K::stagelevel), 4);
    for (int slot = 1; slot <= RoomLayer::kSlots; ++slot) {
      const int column = (slot - 1) % 8, row = (slot - 1) / 8;
      s.setBool(K::key(K::emptyCan, slot), true);
      s.setInt(K::key(K::putCanLevel, slot), 4);
      s.setInt(K::key(K::putcantype, slot), (slot - 1) % 29 + 1);
      s.setFloat(K::key(K::canPositionX, slot), float(640 + column * 150 + (row % 2) * 60));
      s.setFloat(K::key(K::canPositionY, slot), float(260 + row * 210));
    }
    s.setBool(K::key(K::putTurtle, 3), true);
    s.setBool(K::key(K::turtleSwich), true);
    s.setBool(K::key(K::putRunba, 5), true);
    s.setBool(K::key(K::runbaSwich), true);
    s.setInt(K::key(K::amountPutCan), 40);
    s.setFloat(K::key(K::myScale), 0.28f);
    s.setFloat(K::key(K::myPositonX), -42);
    s.setFloat(K::key(K::myPositionY), 0);
  });
  if (!prepared) return;
  runner_ = std::make_unique<Runner>(ro);
  ok_ = runner_->start(app_);
  if (ok_) runner_->stepFrames(2);
  auto room = RoomLayer::roomlayernode.lock();
  ok_ = ok_ && room && room->sprites.eyeSprites.size() == 40 && room->geometry.placeTiles.size() == 16;
}

BusyRoom::~BusyRoom() {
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
