/*
 * Flattens the node trees into a list of measured entries in drawing order, then goes over that
 * list twice: first each entry against the screen, its clipping view and its dialog, then pairs of
 * entries against each other. Walk builds the list and Declared gathers the announced overlaps.
 * Both must have been through the roots before a pair is judged, since whether one piece may cover
 * another depends on those declarations and on what was drawn between the two. Entries and
 * declarations hold raw node pointers, so the trees must stay alive and unchanged meanwhile.
 */
#include "desktop/LayoutCheck.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"

namespace jb {
namespace {

using Role = LayoutIntent::Role;

// Boxes are measured in design units from pictures and text metrics: a touch of a unit or two is
// antialiasing and rounding, not a fault a player sees.
constexpr float kSlack = 1.5f;

// Decides which tests an entry takes part in. Two Pieces may overlap, while a Reader must stand
// clear of Pieces and other Readers. A Frame is a dialog; a Shade is not judged itself but excuses
// overlaps with what was drawn before it.
enum class Sort { Piece, Reader, Frame, Shade };

struct Entry {
  const Node* node = nullptr;
  Sort sort = Sort::Piece;
  Rect world;  // the whole box
  Rect shown;  // what scroll views and the screen let through
  // Equals the entry's index in the list, so hiddenBetween can step through what was drawn between
  // two entries.
  size_t order = 0;
  // False while the node or an ancestor is moving to its place. The entry then escapes judgement
  // but stays listed, because it can still hide what is under it.
  bool resting = true;
  const Node* frame = nullptr;  // the dialog it belongs to
  std::string what;
};

// The upright box around the four transformed corners. For a rotated node it is larger than the
// node: a 10x10 square turned by 45 degrees measures about 14x14.
Rect worldBox(const Node& node) {
  const Affine t = node.getNodeToWorldTransform();
  const Size s = node.getContentSize();
  const Vec2 c[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({s.width, s.height}), t.apply({0, s.height})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// A label set in a wider box takes only its text's width of it, where its alignment puts it.
Rect textBox(const Label& label, const Rect& box) {
  const float boxWidth = label.getContentSize().width;
  // The whole box stands when there is no spare width to take off; a zero content width must leave
  // here too, as it is the divisor below.
  if (label.getWidth() <= 0 || boxWidth <= 0 || label.getTextWidth() >= boxWidth) return box;
  const float k = box.size.width / boxWidth;  // the label's scale on screen
  // A label 200 wide with 120 of text, drawn 100 wide, has k = 0.5 and spare = 40. Centred, its
  // text box starts 20 further right and is 60 wide.
  const float spare = (boxWidth - label.getTextWidth()) * k;
  const float shift = label.getHorizontalAlignment() == TextHAlignment::Left     ? 0
                      : label.getHorizontalAlignment() == TextHAlignment::Center ? spare / 2
                                                                                 : spare;
  return Rect(box.minX() + shift, box.minY(), box.size.width - spare, box.size.height);
}

// Boxes that are apart or merely touch give a zero-sized rectangle, never a negative size; callers
// test the size for "nothing left".
Rect intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
  const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
  if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Both sides of the shared area must exceed the slack: a strip 1 unit wide is no overlap however
// tall it is.
bool overlaps(const Rect& a, const Rect& b) {
  const Rect i = intersection(a, b);
  return i.size.width > kSlack && i.size.height > kSlack;
}

// True when `inner` sticks out of `outer` by more than the slack on some side.
bool sticksOut(const Rect& inner, const Rect& outer) {
  return inner.minX() < outer.minX() - kSlack || inner.maxX() > outer.maxX() + kSlack ||
         inner.minY() < outer.minY() - kSlack || inner.maxY() > outer.maxY() + kSlack;
}

// A list's rows scroll in and out of view: a card cut by the list's edge is only scrolled away.
bool inListRow(const Node& node) {
  for (const Node* n = &node; n; n = n->getParent())
    if (dynamic_cast<const TableViewCell*>(n)) return true;
  return false;
}

// Strict: a node is not its own ancestor. A null node has none.
bool isAncestor(const Node* ancestor, const Node* node) {
  for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
    if (n == ancestor) return true;
  return false;
}

Role roleOf(const Node& node) {
  const LayoutIntent* intent = node.findLayoutIntent();
  return intent ? intent->role : Role::Default;
}

// Line breaks become a visible \n so that a finding stays on one line of the report.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

std::string describeNode(const Node& node, Sort sort) {
  if (sort == Sort::Frame) return "dialog " + quoted(node.pictureName());
  if (dynamic_cast<const Label*>(&node)) return "label " + quoted(node.displayedText());
  if (dynamic_cast<const LabelAtlas*>(&node)) return "digits " + quoted(node.displayedText());
  if (const auto* button = dynamic_cast<const Button*>(&node)) {
    std::string out = "button " + quoted(node.pictureName());
    if (!button->getTitleText().empty()) out += " titled " + quoted(button->getTitleText());
    return out;
  }
  return "picture " + quoted(node.pictureName());
}

// What the check makes of a node, if anything.
bool sortOf(const Node& node, Size screen, Sort& sort) {
  // A declared role wins over the node's class. Role::Piece maps to Sort::Reader, not Sort::Piece,
  // so a marked picture is held to the same strict rule as text; a plain button gets the lenient
  // Sort::Piece.
  switch (roleOf(node)) {
    case Role::Piece: sort = Sort::Reader; return true;
    case Role::Frame: sort = Sort::Frame; return true;
    case Role::Shade: sort = Sort::Shade; return true;
    case Role::Ignored: return false;
    case Role::Default: break;
  }
  if (dynamic_cast<const Label*>(&node) || dynamic_cast<const LabelAtlas*>(&node)) {
    if (node.displayedText().empty()) return false;
    sort = Sort::Reader;
    return true;
  }
  if (dynamic_cast<const Button*>(&node)) {
    sort = Sort::Piece;
    return true;
  }
  if (dynamic_cast<const LayerColor*>(&node)) {
    const Rect box = worldBox(node);
    // A colour layer counts as a shade when it covers the whole screen; a smaller one is ignored,
    // like any unmarked picture.
    if (box.minX() <= 0 && box.minY() <= 0 && box.maxX() >= screen.width && box.maxY() >= screen.height) {
      sort = Sort::Shade;
      return true;
    }
  }
  return false;
}

// Climbs from the node to the nearest dialog, found either as an ancestor with the Frame role or
// through a frame named in an intent on the way. A dialog is not its own frame by role, and a
// named frame that no longer exists is passed over.
const Node* declaredFrame(const Node& node) {
  for (const Node* n = &node; n; n = n->getParent()) {
    if (n != &node && roleOf(*n) == Role::Frame) return n;
    if (const LayoutIntent* intent = n->findLayoutIntent())
      if (auto frame = intent->frame.lock()) return frame.get();
  }
  return nullptr;
}

class Walk {
 public:
  explicit Walk(Size screen) : screen_(screen) {}

  void visit(const NodePtr& node, bool resting) {
    if (!node || !node->isVisible() || node->getOpacity() == 0 || roleOf(*node) == Role::Ignored) return;
    // Movement is inherited: once an ancestor is moving, nothing below it is at rest.
    resting = resting && !Director::shared().getActionManager().isMovingToRest(node.get());
    // The split below stops at the first child whose order is not negative, so the children must
    // be sorted first.
    node->sortChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], resting);
    take(*node, resting);
    for (; i < children.size(); ++i) visit(children[i], resting);
  }

  std::vector<Entry>& entries() { return entries_; }

 private:
  void take(const Node& node, bool resting) {
    Sort sort;
    if (!sortOf(node, screen_, sort)) return;
    Entry e;
    e.node = &node;
    e.sort = sort;
    e.world = worldBox(node);
    if (const auto* label = dynamic_cast<const Label*>(&node)) e.world = textBox(*label, e.world);
    if (e.world.size.width <= 0 || e.world.size.height <= 0) return;
    // Clipped by the scroll views, then by the screen. A piece with nothing left gets no entry, so
    // one wholly out of view is neither reported nor able to hide anything.
    e.shown = intersection(ScrollView::shownPart(node, e.world), Rect(0, 0, screen_.width, screen_.height));
    if (e.shown.size.width <= 0 || e.shown.size.height <= 0) return;
    e.order = entries_.size();
    e.resting = resting;
    e.frame = declaredFrame(node);
    e.what = describeNode(node, sort);
    entries_.push_back(std::move(e));
  }

  Size screen_;
  std::vector<Entry> entries_;
};

// Declared overlaps, followed both ways and through a piece's ancestors (a count on a badge on
// an icon: the count may lie on the icon too).
class Declared {
 public:
  // Searches the declarations as an undirected graph, starting from a and its ancestors, and
  // succeeds on reaching b or an ancestor of b. With a count on a badge and the badge on an icon,
  // count and icon are allowed through the badge.
  bool allowed(const Node* a, const Node* b) const {
    std::vector<const Node*> reached, todo;
    for (const Node* n = a; n; n = n->getParent()) reached.push_back(n);
    auto follow = [&](const Node* n) {
      for (const Node* next : neighbours(n))
        if (std::find(reached.begin(), reached.end(), next) == reached.end()) {
          reached.push_back(next);
          todo.push_back(next);
        }
    };
    // The starting ancestors are marked as reached but not queued; otherwise the common root would
    // allow every pair.
    for (const Node* n = a; n; n = n->getParent()) follow(n);
    while (!todo.empty()) {
      const Node* n = todo.back();
      todo.pop_back();
      // Only what a declaration leads to counts: a and b share the screen as an ancestor.
      for (const Node* m = b; m; m = m->getParent())
        if (m == n) return true;
      follow(n);
    }
    return false;
  }

  void add(const Node& node) {
    const LayoutIntent* intent = node.findLayoutIntent();
    if (!intent) return;
    for (const auto& weak : intent->liesOn)
      if (auto base = weak.lock()) edges_.push_back({&node, base.get()});
  }

 private:
  std::vector<const Node*> neighbours(const Node* n) const {
    std::vector<const Node*> out;
    for (const auto& [from, to] : edges_) {
      if (from == n) out.push_back(to);
      if (to == n) out.push_back(from);
    }
    return out;
  }
  std::vector<std::pair<const Node*, const Node*>> edges_;
};

// Unlike the walk, this enters hidden nodes too, so a chain of declarations can pass through one.
void collectDeclared(const Node& node, Declared& declared) {
  declared.add(node);
  for (const auto& child : node.getChildren()) collectDeclared(*child, declared);
}

}  // namespace

std::string LayoutFinding::describe() const {
  auto box = [](const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", r.minX(), r.minY(), r.size.width, r.size.height);
    return std::string(text);
  };
  switch (kind) {
    case Kind::Overlap: return first + " " + box(firstBox) + " overlaps " + second + " " + box(secondBox);
    case Kind::OverDialog: return first + " " + box(firstBox) + " is drawn over " + second + " " + box(secondBox);
    case Kind::CutByScreen: return first + " " + box(firstBox) + " is cut by the screen's edge " + box(secondBox);
    case Kind::CutByView:
      return first + " " + box(firstBox) + " is cut by the edge of the view it stands in, shown " + box(secondBox);
    case Kind::OutsideFrame: return first + " " + box(firstBox) + " sticks out of " + second + " " + box(secondBox);
  }
  return first;
}

// Built from names, not node pointers: two buttons with the same picture share a key, while a
// label whose text changes gets a new one.
std::string LayoutFinding::key() const { return std::to_string(int(kind)) + "|" + first + "|" + second; }

std::vector<LayoutFinding> findLayoutFaults(const std::vector<NodePtr>& roots, Size screen) {
  Walk walk(screen);
  Declared declared;
  for (const NodePtr& root : roots) {
    walk.visit(root, true);
    if (root) collectDeclared(*root, declared);
  }
  const std::vector<Entry>& all = walk.entries();
  const Rect screenRect(0, 0, screen.width, screen.height);
  std::vector<LayoutFinding> found;
  auto report = [&](LayoutFinding::Kind kind, const Entry& a, const Rect& aBox, std::string second, const Rect& bBox) {
    found.push_back({kind, a.what, std::move(second), aBox, bBox});
  };
  // Null when the dialog got no entry, for instance because it is hidden or out of view; its
  // pieces are then checked as free-standing ones.
  auto entryOf = [&](const Node* node) -> const Entry* {
    for (const Entry& e : all)
      if (e.node == node) return &e;
    return nullptr;
  };
  // Something drawn between two entries that hides the earlier one from view.
  auto hiddenBetween = [&](const Entry& lower, const Entry& upper) {
    // Looks strictly between the two. Whether the cover is at rest is not asked, so a dialog still
    // opening already hides what it overlaps.
    for (size_t k = lower.order + 1; k < upper.order; ++k) {
      const Entry& c = all[k];
      if (c.sort == Sort::Shade) return true;
      if (c.sort == Sort::Frame && lower.frame != c.node && !isAncestor(c.node, lower.node) &&
          overlaps(c.shown, lower.shown))
        return true;
    }
    return false;
  };

  for (const Entry& e : all) {
    if (!e.resting || e.sort == Sort::Shade) continue;
    const Entry* frame = e.frame ? entryOf(e.frame) : nullptr;
    if ((e.sort == Sort::Frame || frame) && !inListRow(*e.node)) {
      // A dialog, and everything in it, must be wholly on screen and in view.
      if (sticksOut(e.world, screenRect)) {
        report(LayoutFinding::Kind::CutByScreen, e, e.world, "", intersection(e.world, screenRect));
        continue;
      }
      // The screen test has passed, so a part missing beyond the slack was cut by a scroll view.
      if (sticksOut(e.world, e.shown)) {
        report(LayoutFinding::Kind::CutByView, e, e.world, "", e.shown);
        continue;
      }
    }
    const LayoutIntent* intent = e.node->findLayoutIntent();
    // A dialog still moving gives no steady box to measure against, and a piece marked onEdge may
    // stick out of it.
    if (frame && frame->resting && !(intent && intent->onEdge) && sticksOut(e.world, frame->world)) {
      report(LayoutFinding::Kind::OutsideFrame, e, e.world, frame->what, frame->world);
    } else if (!frame && e.sort != Sort::Frame && sticksOut(ScrollView::shownPart(*e.node, e.world), screenRect)) {
      report(LayoutFinding::Kind::CutByScreen, e, e.world, "", e.shown);
    }
  }

  for (size_t i = 0; i < all.size(); ++i) {
    const Entry& a = all[i];
    if (!a.resting || a.sort == Sort::Shade) continue;
    for (size_t j = i + 1; j < all.size(); ++j) {
      const Entry& b = all[j];
      // Here b is drawn after a. A dialog laid over earlier things is normal, so a Frame is not
      // judged as the upper one.
      if (!b.resting || b.sort == Sort::Shade || b.sort == Sort::Frame) continue;
      // A piece and its own descendant, such as a button and a label inside it, are meant to
      // overlap.
      if (!overlaps(a.shown, b.shown) || isAncestor(a.node, b.node) || isAncestor(b.node, a.node)) continue;
      if (declared.allowed(a.node, b.node) || hiddenBetween(a, b)) continue;
      if (a.sort == Sort::Frame) {
        // Another dialog stacked on this one brings its own pieces.
        const Entry* bFrame = b.frame ? entryOf(b.frame) : nullptr;
        // With dialogs at orders 3 and 8, a button of the second may cover the first. A button of
        // the first drawn at 10 over the second is reported.
        if (b.frame == a.node || (bFrame && bFrame->order > a.order)) continue;
        report(LayoutFinding::Kind::OverDialog, b, b.shown, a.what, a.shown);
        continue;
      }
      // Text, and the pictures a player reads, must stand clear; two buttons side by side may touch.
      if (a.sort != Sort::Reader && b.sort != Sort::Reader) continue;
      // The upper piece is named first, and the boxes are the visible parts, not the whole ones.
      report(LayoutFinding::Kind::Overlap, b, b.shown, a.what, a.shown);
    }
  }
  return found;
}

std::string screenName(const NodePtr& scene) {
  if (!scene) return "no screen";
  // Takes the scene's first child, or the scene itself when it has none.
  const Node* layer = scene->getChildren().empty() ? scene.get() : scene->getChildren().front().get();
  const char* mangled = typeid(*layer).name();
  int status = 0;
  // The demangled name is allocated with malloc and must be freed here; on failure it is null,
  // which free accepts, and the raw name is used.
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return name;
}

}  // namespace jb
