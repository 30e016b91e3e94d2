#pragma once
// The busiest room the picture figures are taken on, as saved keys: level 4, 40 grown girls
// spread over the room (every type, then the first eleven again), the turtle and the robot
// cleaner, the whole room in view. The room tests and the benchmarks write it over a seeded save;
// scripts/busy-room-save.sh writes the same from the shell.
#include "engine/store/KeyValueStore.h"
#include "game/data/SaveKeys.h"
#include "game/room/RoomLayer.h"

namespace jbtest {

inline void writeBusyRoom(jb::KeyValueStore& s) {
  namespace K = jarbloom::keys;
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
}

}  // namespace jbtest
