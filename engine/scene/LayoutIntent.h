#pragma once
// What a screen means by its layout, where the tree alone cannot tell: which picture is a dialog's
// frame (its pieces must lie inside it, and nothing else may be drawn over it), which pieces lie on
// another piece on purpose (a badge on its icon, a count on its badge), and which pictures are
// pieces a player reads (a coin beside a price, a gauge). The layout check of the headless runner
// reads it; drawing ignores it.
//
// By default every label with text, every digit label and every button is a piece, a button's own
// title is part of it, a piece belongs to the nearest frame among its ancestors, and a colour layer
// as large as the screen is a shade that dims what was drawn before it.
#include <memory>
#include <vector>

namespace jb {

class Node;
using NodePtr = std::shared_ptr<Node>;

struct LayoutIntent {
  enum class Role : unsigned char { Default, Piece, Frame, Shade, Ignored };
  Role role = Role::Default;
  // The frame this piece belongs to when it is not one of the frame's descendants (a dialog whose
  // pieces are added beside its picture rather than to it).
  std::weak_ptr<Node> frame;
  // Set by onEdgeOf: it sits across its frame's edge (a close button on the corner).
  bool onEdge = false;
  // Pieces this one is meant to cover or be covered by.
  std::vector<std::weak_ptr<Node>> liesOn;
};

namespace layout {

// A dialog's frame: its pieces must lie inside it.
void markFrame(Node& frame);
// A picture the player reads (a coin, a gauge, a can in a list): checked as labels and buttons are.
void markPiece(Node& picture);
// Drawn over what is below it and never read: left out of the check.
void markIgnored(Node& node);
// `piece` is part of the dialog drawn by `frame`.
void belongsTo(Node& piece, const NodePtr& frame);
// `piece` belongs to `frame` but sits across its edge by design (a close button on its corner):
// it must be on screen, not inside the frame.
void onEdgeOf(Node& piece, const NodePtr& frame);
// `piece` lies on `base` on purpose (a caption on its own button, a badge on its icon).
void liesOn(Node& piece, const NodePtr& base);

}  // namespace layout
}  // namespace jb
