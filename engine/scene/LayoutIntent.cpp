/*
 * Writes layout declarations into a node's LayoutIntent, which layoutIntent() creates on first
 * use; other nodes are held weakly, so a declaration keeps no node alive.
 */
#include "engine/scene/LayoutIntent.h"

#include "engine/scene/Node.h"

namespace jb::layout {

void markFrame(Node& frame) { frame.layoutIntent().role = LayoutIntent::Role::Frame; }
void markPiece(Node& picture) { picture.layoutIntent().role = LayoutIntent::Role::Piece; }
void markIgnored(Node& node) { node.layoutIntent().role = LayoutIntent::Role::Ignored; }
void belongsTo(Node& piece, const NodePtr& frame) { piece.layoutIntent().frame = frame; }
void onEdgeOf(Node& piece, const NodePtr& frame) {
  piece.layoutIntent().frame = frame;
  piece.layoutIntent().onEdge = true;
}
// Calls add up, so one piece may lie on several bases.
void liesOn(Node& piece, const NodePtr& base) {
  if (base) piece.layoutIntent().liesOn.push_back(base);
}

}  // namespace jb::layout
