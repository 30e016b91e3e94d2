/*
 * Takes the tutorial's three piece groups down through one shared helper.
 */
#include "game/room/dialogs/TutorialPieces.h"

#include "game/room/RoomPieces.h"

void TutorialPieces::clear() {
  for (auto* group : {&sprites, &labels, &buttons}) jarbloom::emptyGroup(*group);
}
