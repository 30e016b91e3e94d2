#pragma once
// The room tutorial's pieces on screen (hint sprites, the finger, texts, its next buttons), kept
// so that the next step, or the can handling that ends a step, can change or remove them.
#include <memory>

#include "game/room/dialogs/DialogPieces.h"

namespace jb {
class Sprite;
}

// sprites: tag 0 the dimming backdrop or the popup; labels: tag 2 the line the popup rewrites;
// buttons: the popups' next buttons.
struct TutorialPieces : DialogPieces {
  std::shared_ptr<jb::Sprite> tutorialPlace;  // the put step's marker, only while it is pending
};
