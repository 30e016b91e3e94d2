#pragma once
// The room's size on the screen and in the tile grid: the visible screen, the room's size and the
// offsets of its level, the grid's tiles and their placement tiles, and the scene file whose
// nodes are the put-down zones. The room build fills it (layoutRoom); everything else reads it.
#include <memory>
#include <vector>

#include "engine/math/Geometry.h"

namespace jb {
class Node;
class Sprite;
}  // namespace jb

struct RoomGeometry {
  jb::Size visibleSize;       // W x H
  jb::Size roomSize;          // of TopScroll::roomlevel
  float roomXOffset = 0;      // offsets of TopScroll::roomlevel
  float roomYOffset = 0;
  std::vector<std::shared_ptr<jb::Sprite>> roomTiles;
  std::vector<std::shared_ptr<jb::Sprite>> placeTiles;
  // The loaded room scene file; its root's "Node_%d" children are the zones.
  std::shared_ptr<jb::Node> sceneNodes;
};
