#pragma once
// The offer, after a can has grown a baby, to finish her at once by watching a rewarded video.
// The room owns one (RoomLayer::movieOffer).
#include "game/room/dialogs/DialogPieces.h"

// sprites: background (0), shine (1), silhouette (2); labels: three text lines; buttons: watch
// (0), keep growing (1).
struct VideoLevelUpOffer : DialogPieces {
  // The baby the video was asked for and her type (0: none asked): the reward grows her even if
  // another can was tapped meanwhile, and nothing when she is no longer a baby of that type.
  int slot = 0;
  int type = 0;

  bool isOpen() const { return !sprites.empty(); }
};
