#pragma once
// Reads a screen as a player sees it and finds what looks broken: text on text, a label under a
// button it is not part of, a piece cut by the screen's edge or sticking out of its dialog, and a
// piece of something else drawn over an open dialog. It reads only the scene (boxes, drawing
// order and the LayoutIntent each piece was built with), never the texts' wording, so it checks
// a screen in any language.
//
// Pieces are labels with text, digit labels, buttons and pictures marked as pieces. What is still
// moving towards its place (a popup opening, a coin flying) and what lies under a shade is not
// judged.
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace jb {

struct LayoutFinding {
  enum class Kind { Overlap, OverDialog, CutByScreen, CutByView, OutsideFrame };
  Kind kind = Kind::Overlap;
  std::string first, second;  // the pieces: "label \"…\"", "button close.png", "dialog popup.png"
  Rect firstBox, secondBox;   // design units, origin bottom left (secondBox: the screen or frame)

  // "label "…" (12,30 40x14) overlaps button "ok.png" (10,20 60x30)".
  std::string describe() const;
  // The same pieces in the same fault, wherever they stand: one report however long it lasts.
  std::string key() const;
};

// Every fault on the screen drawn from `roots` (in drawing order: the scene, then the overlay).
std::vector<LayoutFinding> findLayoutFaults(const std::vector<NodePtr>& roots, Size screen);

// The class of the screen's layer ("TopScroll"), to name the screen in a report.
std::string screenName(const NodePtr& scene);

}  // namespace jb
