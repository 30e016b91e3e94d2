// The layout check on small screens built for each fault it must find, and for each layout it
// must let be (a caption on its own button, a badge declared on its icon, a dialog still opening).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop/LayoutCheck.h"
#include "engine/actions/Action.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayoutIntent.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/Harness.h"
#include "tests/support/UiTestSupport.h"

using namespace jb;
using Kind = LayoutFinding::Kind;

namespace {

constexpr const char* kFont = "fonts/rounded-mplus-1c-heavy.ttf";

// Returns the node as a plain NodePtr, so anything that needs the concrete type, such as a
// button's title, has to be set before the node passes through here.
NodePtr at(NodePtr node, float x, float y) {
  node->setPosition(x, y);
  return node;
}
NodePtr text(const std::string& s, float x, float y) { return at(Label::createWithTTF(s, kFont, 12), x, y); }
NodePtr button(float x, float y) { return at(Button::create("layout-button.png"), x, y); }    // 60 x 30
NodePtr frame(float x, float y) {                                                              // 200 x 120
  auto f = at(Sprite::create("layout-frame.png"), x, y);
  layout::markFrame(*f);
  return f;
}
// Declares that the piece belongs to the frame but does not parent it: the caller still adds both
// to the tree, and they stay siblings.
NodePtr inFrame(NodePtr piece, const NodePtr& f) {
  layout::belongsTo(*piece, f);
  return piece;
}

struct Case {
  const char* name;
  std::function<void(Node& root)> build;
  std::vector<Kind> expected;  // the kinds found, in order
};

// Keeps the checker's order and any duplicates, so a test can state the exact list it expects.
std::vector<Kind> kindsFound(const NodePtr& root, Size screen) {
  std::vector<Kind> kinds;
  for (const LayoutFinding& f : findLayoutFaults({root}, screen)) kinds.push_back(f.kind);
  return kinds;
}

// Searches again to build the failure message; gtest evaluates streamed text just when the
// assertion fails, so a passing case pays nothing for it.
std::string described(const NodePtr& root, Size screen) {
  std::string out;
  for (const LayoutFinding& f : findLayoutFaults({root}, screen)) out += "\n  " + f.describe();
  return out;
}

}  // namespace

// The engine booted (fonts, the screen's size) and the pictures the screens are made of.
class LayoutCheck : public ::testing::Test {
 protected:
  // The pictures must exist before a case creates a sprite or button by name, and the screen's
  // size is read once the engine has started.
  void SetUp() override {
    ASSERT_TRUE(game_.started());
    uitest::solidPicture("layout-button.png", 60, 30, {200, 90, 90, 255});
    uitest::solidPicture("layout-frame.png", 200, 120, {250, 250, 250, 255});
    uitest::solidPicture("layout-badge.png", 20, 16, {90, 90, 200, 255});
    screen = Director::shared().getVisibleSize();
  }
  // Declared before game_, which is constructed from it and must be destroyed first.
  jbtest::SceneApp app_{[] { return Scene::create(); }};
  jbtest::Headless game_{app_};
  Size screen;
};

TEST_F(LayoutCheck, FindsTextOnTextPiecesOffScreenOrOutOfTheirDialogAndLetsDeclaredLayoutsBe) {
  const float W = screen.width;

  // Pieces are centred on their position unless a case sets an anchor, and siblings draw in the
  // order they are added.
  const std::vector<Case> cases = {
      {"a label over a button it is not part of",
       [](Node& r) {
         r.addChild(button(100, 300));
         r.addChild(text("看动画", 100, 305));
       },
       {Kind::Overlap}},
      {"a caption set as the button's own title",
       [](Node& r) {
         auto b = Button::create("layout-button.png");
         b->setTitleText("确定");
         r.addChild(at(b, 100, 300));
       },
       {}},
      {"two lines of text one on the other",
       [](Node& r) {
         r.addChild(text("还差一点", 100, 300));
         r.addChild(text("看动画", 100, 294));
       },
       {Kind::Overlap}},
      {"two lines of text whose boxes only touch",
       [](Node& r) {
         auto a = text("第一行", 100, 300);
         r.addChild(a);
         // The boxes share one unit of height, which must still count as touching.
         r.addChild(text("第二行", 100, 300 - a->getContentSize().height + 1));
       },
       {}},
      {"a badge declared on its icon and its count on the badge",
       [](Node& r) {
         // The icon spans x 70 to 130 and the badge 115 to 135, so the badge overhangs by 5. The
         // count is declared on the badge alone, yet it also covers the icon: the declarations
         // have to carry along the chain.
         auto icon = button(100, 300);
         auto badge = at(Sprite::create("layout-badge.png"), 125, 310);
         layout::markPiece(*badge);
         layout::liesOn(*badge, icon);
         auto count = text("3", 125, 310);
         layout::liesOn(*count, badge);
         for (auto& n : {icon, badge, count}) r.addChild(n);
       },
       {}},
      {"a label half off the screen's left edge", [](Node& r) { r.addChild(text("开罐器", 2, 300)); },
       {Kind::CutByScreen}},
      {"a dialog's button sticking out of its frame",
       [](Node& r) {
         // The frame spans x 60 to 260 and the button 220 to 280, so 20 units stick out.
         auto f = frame(160, 300);
         r.addChild(f);
         r.addChild(inFrame(button(250, 300), f));
       },
       {Kind::OutsideFrame}},
      {"a close button declared across its frame's corner",
       [](Node& r) {
         auto f = frame(160, 300);
         auto close = button(260, 360);
         layout::onEdgeOf(*close, f);
         r.addChild(f);
         r.addChild(close);
       },
       {}},
      {"a dialog off the screen's edge, and its answer with it",
       [W](Node& r) {
         // The frame ends at W + 60 and the button at W + 25. The button is still inside its
         // frame, so each is reported against the screen and neither as OutsideFrame.
         auto f = frame(W - 40, 300);
         r.addChild(f);
         r.addChild(inFrame(button(W - 5, 280), f));
       },
       {Kind::CutByScreen, Kind::CutByScreen}},
      {"a button of the screen drawn over an open dialog",
       [](Node& r) {
         auto f = frame(160, 300);
         r.addChild(f);
         r.addChild(inFrame(text("真的要卖掉吗？", 160, 320), f));
         // Added last and never declared part of the frame, so it draws over the dialog's top
         // right corner, clear of the text.
         r.addChild(button(240, 340));
       },
       {Kind::OverDialog}},
      {"the screen under a shade, under a dialog's text",
       [](Node& r) {
         // Sits right behind the dialog's text; adding it before the shade is what makes the
         // overlap acceptable.
         r.addChild(button(160, 320));
         r.addChild(LayerColor::create({0, 0, 0, 120}));
         auto f = frame(160, 300);
         r.addChild(f);
         r.addChild(inFrame(text("真的要卖掉吗？", 160, 320), f));
       },
       {}},
      {"a dialog still growing open",
       [](Node& r) {
         auto f = frame(160, 300);
         f->setScale(0.1f);
         // No frame runs before the check, so the dialog is still 20 x 12 and its 60 x 30 button
         // far outgrows it. The running action is what marks this as passing.
         f->runAction(ScaleTo::create(0.25f, 1.0f));
         r.addChild(f);
         r.addChild(inFrame(button(160, 300), f));
       },
       {}},
      {"a wrapped label whose text stops short of the button beside it",
       [](Node& r) {
         auto l = Label::createWithTTF("五种美女", kFont, 12, {140, 0});
         l->setAnchorPoint({0, 0.5f});
         // The label's box spans x 20 to 160 and the button starts at 140, so the boxes do
         // overlap; four glyphs of about 12 units end near 68, well short of it.
         r.addChild(at(l, 20, 300));
         r.addChild(button(170, 300));
       },
       {}},
      {"a wrapped label whose text runs under the button beside it",
       [](Node& r) {
         auto l = Label::createWithTTF("年轻人的城市。充满了刺激", kFont, 12, {140, 0});
         l->setAnchorPoint({0, 0.5f});
         // Same box, but twelve glyphs need about 144 units, more than the 140 allowed. The text
         // wraps, and its first line reaches past the button's left edge at 140.
         r.addChild(at(l, 20, 300));
         r.addChild(button(170, 300));
       },
       {Kind::Overlap}},
  };
  // A fresh root for each case keeps one layout's pieces out of the next.
  for (const Case& c : cases) {
    auto root = Node::create();
    c.build(*root);
    // Compares the whole list, so an unexpected extra finding fails a case just as a missing one
    // does.
    EXPECT_EQ(kindsFound(root, screen), c.expected) << c.name << ":" << described(root, screen);
  }
}

TEST_F(LayoutCheck, ADialogOpenedHighInAViewIsFoundCutByTheViewsEdge) {
  // A view between a header and a menu bar, as the room's; a popup opened high in it.
  auto root = Node::create();
  auto view = ScrollView::create({screen.width, screen.height - 135});
  view->setPosition(0, 80);
  view->setContentSize({screen.width, 2000});
  root->addChild(view);
  // The centre is 20 below the view's top and the frame is 60 tall above it, so 40 units are cut.
  // On the screen the view's top is 55 below the edge, which leaves the frame 15 inside: the fault
  // is the view's, not the screen's. The text at the same centre fits, hence one finding.
  auto f = frame(160, screen.height - 135 - 20);
  view->getContainer()->addChild(f);
  view->getContainer()->addChild(inFrame(text("卖掉罐头", 160, screen.height - 135 - 20), f));
  const auto found = findLayoutFaults({root}, screen);
  ASSERT_EQ(found.size(), 1u) << described(root, screen);
  EXPECT_EQ(found[0].kind, Kind::CutByView);
  EXPECT_EQ(found[0].first, "dialog \"layout-frame.png\"") << "the report names the piece it found";
}
