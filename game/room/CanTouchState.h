#pragma once
// What the finger is doing to the room's cans: the selection, the sprite being carried, the new
// can waiting to be put down, and the scrolling at the screen's edges. The room owns one
// (RoomLayer::canTouch) and the room build starts it afresh; only can handling by touch writes it.
// Each of the room's dialogs is to keep its fields the same way, in its own small struct owned by
// the room, in a source pair of its own beside the dialog's code.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace jb {
class Sprite;
}

struct CanTouchState {
  // Which screen edges the finger is in (auto-scroll), and which borders the scrolling has
  // reached (it stops there until the finger visits the opposite band).
  struct Edges {
    bool left = false, right = false, top = false, bottom = false;
  };

  int selectedSlot = 0;       // the slot tapped or carried, 0 for none
  std::string selectedType;   // its sprite's name while carried ("ontouch", "ontouch2", ...)
  bool pickUp = false;        // held long enough: the sprite follows the finger
  float holdTimer = 0;        // seconds the finger has been held on it
  bool placingMode = false;   // a new can from the can list or the workshop waits to be put down
  int placingType = 0;        // ... and its girl type
  bool pendingTurtlePut = false;  // released over the turtle / the robot: rides it once settled
  bool pendingRunbaPut = false;
  Edges edge;
  Edges limit;
  jb::Vec2 startPosition;         // where the carried sprite came from (returned there)
  jb::Vec2 startOverlayPosition;  // ... and its overlay (eyes, mouth, bubble)
  std::vector<std::shared_ptr<jb::Sprite>> placingCans;  // the can waiting to be put down

  // The finger has let go: no edge scrolls, no border holds it, no hold is timed.
  void endHold() {
    edge = {};
    limit = {};
    holdTimer = 0;
  }
};
