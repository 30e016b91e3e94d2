#pragma once
// The shop's quantity popup: the row being bought or sold, how many, and the popup's pieces, which
// the screen hit-tests itself (they are plain pictures, not buttons). How far the quantity may go
// is decided here, so that the screen and the tests share one rule.
#include <memory>
#include <vector>

#include "engine/math/Geometry.h"

namespace jb {
class Label;
class Node;
class Sprite;
}  // namespace jb

struct QuantityPopup {
  // Tags of the pieces: the ones from 3 up react to touches.
  enum Tag { kBackground = 0, kPrice = 1, kQuantity = 2, kConfirm = 3, kUp = 4, kDown = 5, kClose = 6 };

  // Background first; the rest in the order they were made.
  std::vector<std::shared_ptr<jb::Node>> pieces;
  std::shared_ptr<jb::Label> quantityLabel;
  int row = 0;        // item kind 1..4 or girl type 1..29
  int unitPrice = 0;  // what one unit costs or pays
  int quantity = 1;
  // The confirm piece was pressed by the touch now under way: only its release trades.
  bool confirmHeld = false;

  bool isOpen() const { return !pieces.empty(); }
  // The reacting piece (tags 3..6) under a point of the screen, shown and topmost first; null
  // when the touch is on none (the popup's pieces only react once the opening has shown them).
  std::shared_ptr<jb::Sprite> reactingPieceAt(jb::Vec2 point) const;
  // The picture piece with `tag`, or null.
  std::shared_ptr<jb::Sprite> picture(int tag) const;
  // Every piece except the background, hidden at once as the popup starts to close.
  void hideAllButBackground();
  // Takes every piece off the screen; the row and quantity start afresh.
  void clear();

  // Whether one more unit may be taken: selling, never more than the cans held (`stock`); buying,
  // never more than the money covers nor than the items held (`stock`) can still take: an item
  // count stops at its top, and what it cannot take is not sold. Counted in 64 bits: an edited
  // save's large counts must not wrap.
  static bool canRaise(bool sellMode, int quantity, int stock, int money, int unitPrice);
};
