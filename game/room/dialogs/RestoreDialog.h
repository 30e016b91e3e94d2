#pragma once
// The confirmation that restores an old woman by a rewarded video, opened from the girl popup's
// video button. The room owns one (RoomLayer::restore); the popup stays open underneath.
#include "game/room/dialogs/DialogPieces.h"

// sprites: the background; labels: the question and the warning; buttons: yes (1), no (2).
struct RestoreDialog : DialogPieces {
  // The old woman the video was asked for (0: none asked). The reward restores her only while
  // she is still an old woman in that slot.
  int slot = 0;

  bool isOpen() const { return !sprites.empty(); }
};
