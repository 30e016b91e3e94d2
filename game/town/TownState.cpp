// The town's static state, shared with the room, the area select and the application shell.
#include "game/town/TownLayer.h"

int TownLayer::stage = 1;
bool TownLayer::townswich = false;
bool TownLayer::townDontBackGround = false;
std::weak_ptr<TownLayer> TownLayer::townselfnode;
