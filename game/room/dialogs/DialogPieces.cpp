/*
 * Empties a dialog's three groups through the shared emptyGroup helper.
 */
#include "game/room/dialogs/DialogPieces.h"

#include "game/room/RoomPieces.h"

void DialogPieces::clear() {
  for (auto* group : {&sprites, &labels, &buttons}) jarbloom::emptyGroup(*group);
}
