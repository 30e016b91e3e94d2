// Scroll views driven by real drags and wheel turns on the headless runner: panning and its edges,
// flings, bouncing, zoom about the wheel, the delegate, touch off, sharing touches with the screen
// below, and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/UiTestSupport.h"

using namespace jb;

namespace {

// The view shows x 60..260, y 100..400 of the screen; the content is 1000 x 1500, so at zoom 1 the
// offset runs from (-800, -1200) to (0, 0).
constexpr Vec2 kViewOrigin{60, 100};
// The view's right edge is therefore at x 260 and its top edge at y 400, which the tests use to
// pick points just outside it.
constexpr Size kViewSize{200, 300};
// The lowest offset is the view's size minus the content's size times the zoom. At zoom 0.5 the
// content is 500 x 750, so the offset runs from (-300, -450) to (0, 0).
constexpr Size kContent{1000, 1500};
constexpr Vec2 kInside{160, 250};  // the middle of the view

// Keeps what the view reported at the moment of each callback, so a test can check the steps along
// the way and not just where the content ended up.
struct Recorder : ScrollViewDelegate {
  struct Zoom {
    float scale;
    Vec2 offset;
  };
  std::vector<Vec2> offsets;
  std::vector<Zoom> zooms;
  // Optional hook, run inside the zoom callback after the zoom has been recorded; it is empty
  // unless a test sets it.
  std::function<void(ScrollView*)> onZoom;
  void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
  void scrollViewDidZoom(ScrollView* view) override {
    zooms.push_back({view->getZoomScale(), view->getContentOffset()});
    if (onZoom) onZoom(view);
  }
  // Forgets the recorded values but leaves onZoom installed. Tests call it after placing the
  // content, so that the placing itself is not counted as a scroll.
  void clear() {
    offsets.clear();
    zooms.clear();
  }
};

// The view exists only once bootView has run, because the scene is built in the callback given to
// boot. A test therefore boots first and touches `view` afterwards.
class ScrollViewTest : public uitest::Booted {
 protected:
  void SetUp() override { uitest::solidPicture("ui_sv_block.png", 100, 100, {200, 40, 40, 255}); }
  // The touch counter goes into the scene before the view and plays the part of the screen below
  // it. The delegate is set after the size and bounce settings, so nothing those setters might
  // report reaches the recorder.
  void bootView(bool bounce = false) {
    boot([this, bounce](Scene& scene) {
      uitest::addTouchCounter(scene, belowTouches);
      view = ScrollView::create(kViewSize);
      view->setPosition(kViewOrigin);
      view->setContentSize(kContent);
      view->setBounceable(bounce);
      view->setDelegate(&rec);
      scene.addChild(view);
    });
  }
  // Every offset the delegate heard of lies inside the content bounds.
  void expectAllInBounds() {
    // The lower bound is read now, at the present zoom, and applied to every recorded offset, so
    // clear the recorder before changing the zoom. With nothing recorded the loop checks nothing,
    // which is why the panning test asserts separately that offsets arrived.
    const Vec2 lo = view->minContainerOffset();
    for (const Vec2& o : rec.offsets) {
      EXPECT_GE(o.x, lo.x);
      EXPECT_LE(o.x, 0);
      EXPECT_GE(o.y, lo.y);
      EXPECT_LE(o.y, 0);
    }
  }
  // Where the content point `p` (container space) is on the screen.
  Vec2 onScreen(Vec2 p) const { return view->getContainer()->convertToWorldSpace(p); }
  // The factor multiplies the present zoom: 0.8 at zoom 1 gives 0.8. One frame is run afterwards,
  // so callers can look at the result straight away.
  void wheel(Vec2 at, float factor) {
    Director::shared().zoomAt(at, factor);
    frames(1);
  }

  std::shared_ptr<ScrollView> view;
  Recorder rec;
  int belowTouches = 0;
};

}  // namespace

TEST_F(ScrollViewTest, PanningFollowsTheFingerAndStopsAtTheEdgesWithoutBounce) {
  bootView(false);
  EXPECT_EQ(view->minContainerOffset(), Vec2(-800, -1200));
  struct Case {
    const char* name;
    Vec2 start, drag, expected;
  };
  // The offset follows the finger one for one until it meets a bound: -400 - 50 = -450, but -100 +
  // 150 = 50 is held at 0 and -750 - 150 = -900 is held at -800.
  const Case cases[] = {
      {"in the middle, both ways", {-400, -600}, {-50, 50}, {-450, -550}},
      {"right, into the left edge", {-100, -600}, {150, 0}, {0, -600}},
      {"left, into the right edge", {-750, -600}, {-150, 0}, {-800, -600}},
      {"down, into the top edge", {-400, -1150}, {0, -150}, {-400, -1200}},
      {"up, into the bottom edge", {-400, -50}, {0, 150}, {-400, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->setContentOffset(c.start);
    rec.clear();
    slowDrag(kInside, kInside + c.drag);
    EXPECT_VEC_NEAR(view->getContentOffset(), c.expected);
    EXPECT_FALSE(rec.offsets.empty()) << "the delegate hears every scroll";
    expectAllInBounds();
    // Half a minute of frames is not needed: a slow drag must leave no speed behind, so a fling
    // started by mistake would already show here.
    frames(30);
    EXPECT_VEC_NEAR(view->getContentOffset(), c.expected) << "nothing moves after a drag that came to rest";
  }

  // A finger that lifts far from where it came down, with no move reported in between, still
  // drags the content all the way.
  view->setContentOffset({-400, -600});
  // The position given with the lift has to count as a last move, or the content would stay at
  // -600 instead of reaching -600 + 60 = -540.
  down(kInside);
  frames(1);
  up(kInside + Vec2(0, 60));
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(-400, -540));
}

TEST_F(ScrollViewTest, DirectionAndTheDragThresholdDecideWhatMoves) {
  bootView(false);
  using D = ScrollView::Direction;
  struct Case {
    const char* name;
    D direction;
    Vec2 drag, expectedMove;
  };
  // Once past the threshold the whole drag counts, so 40 units of finger move the content 40. On a
  // vertical view the sideways part does not help to pass it: {30, 3} stays put although it is
  // much longer than {3, 4}.
  const Case cases[] = {
      {"a finger that hardly moves is a tap", D::Both, {3, 4}, {0, 0}},
      {"both ways", D::Both, {40, 60}, {40, 60}},
      {"vertical ignores sideways", D::Vertical, {40, 60}, {0, 60}},
      {"horizontal ignores up and down", D::Horizontal, {40, 60}, {40, 0}},
      {"mostly sideways on a vertical view stays put", D::Vertical, {30, 3}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->setDirection(c.direction);
    view->setContentOffset({-400, -600});
    slowDrag(kInside, kInside + c.drag);
    EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(-400, -600) + c.expectedMove);
  }
}

TEST_F(ScrollViewTest, AQuickFlickCarriesOnAndStopsAtTheEdgeWithoutBounce) {
  bootView(false);
  // 60 units in 0.1 s: 600 units a second at release.
  view->setContentOffset({-400, -600});
  rec.clear();
  game().drag(kInside, kInside - Vec2(60, 0), 0.1);
  // Taken before any further frame runs, so the distance after it is the slide alone and not the
  // drag.
  const float atRelease = view->getContentOffset().x;
  game().seconds(3);
  const float rest = view->getContentOffset().x;
  EXPECT_LT(rest, atRelease - 50) << "the content slides on after the finger lifts";
  // The drag ends about 340 units short of the edge, so stopping before -800 shows that the fling
  // ran out by itself and was not cut off by the bound.
  EXPECT_GT(rest, -800.0f);
  frames(10);
  // Compared exactly, so that content still creeping by tiny steps fails.
  EXPECT_EQ(view->getContentOffset().x, rest) << "and comes to rest";
  EXPECT_EQ(view->getContentOffset().y, -600);

  // Now the 60-unit drag leaves only 20 units to the edge, less than the 50 and more that the same
  // flick slid above, so the fling has to run into the bound.
  view->setContentOffset({-720, -600});
  rec.clear();
  game().drag(kInside, kInside - Vec2(60, 0), 0.1);
  game().seconds(3);
  EXPECT_EQ(view->getContentOffset().x, -800) << "a fling towards the edge ends exactly on it";
  expectAllInBounds();
}

TEST_F(ScrollViewTest, WithBounceADragPullsPastTheEdgeAndTheContentSpringsBack) {
  bootView(true);
  // At x 0 the content already sits on its left bound, so every unit dragged to the right is a
  // pull past the edge.
  view->setContentOffset({0, -600});
  down(kInside);
  for (int i = 1; i <= 6; ++i) {
    frames(1);
    move(kInside + Vec2(10.0f * float(i), 0));
  }
  // The finger rests without moving. The content has to stay at 60 all that time, since springing
  // back begins with the lift.
  frames(12);
  EXPECT_EQ(view->getContentOffset().x, 60) << "held past the edge";
  up(kInside + Vec2(60, 0));
  game().seconds(1);
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(0, -600));

  // A flick over the edge flies past it and comes back as well.
  view->setContentOffset({-780, -600});
  rec.clear();
  // The drag alone goes 40 past the bound, -780 - 60 = -840, so both the pull and the flight after
  // it have to be undone.
  game().drag(kInside, kInside - Vec2(60, 0), 0.1);
  game().seconds(2);
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(-800, -600));
  float furthest = 0;
  for (const Vec2& o : rec.offsets) furthest = std::min(furthest, o.x);
  EXPECT_LT(furthest, -800.0f);
}

TEST_F(ScrollViewTest, TheWheelZoomsAboutThePointUnderItBetweenMinAndMax) {
  bootView(false);
  view->setMinScale(0.5f);
  view->setMaxScale(2.0f);
  view->setContentOffset({-400, -600});
  const Vec2 at{120, 200};
  // The content point under the wheel, kept in container space. Mapping it back to the screen
  // after each turn shows whether the zoom moved it. It lies at (460, 700), far enough from the
  // content's edges that the bounds do not shift it anywhere between zoom 0.5 and 2.
  const Vec2 under = view->getContainer()->convertToNodeSpace(at);
  // The delegate is told of each zoom once the content has settled where the zoom puts it.
  std::vector<Vec2> seenByDelegate;
  rec.onZoom = [&](ScrollView*) { seenByDelegate.push_back(onScreen(under)); };

  // Seven turns reach 1.1^7 = 1.95 and the eighth would pass 2, so the remaining turns push
  // against the maximum. The point has to hold still there too.
  for (int i = 0; i < 12; ++i) {
    wheel(at, 1.1f);
    EXPECT_LE(view->getZoomScale(), 2.0f);
    EXPECT_VEC_NEAR(onScreen(under), at);
  }
  EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
  // From 2 down to 0.5 is a factor of 4, reached on the fifteenth turn; the rest push against the
  // minimum.
  for (int i = 0; i < 30; ++i) {
    wheel(at, 1.0f / 1.1f);
    EXPECT_GE(view->getZoomScale(), 0.5f);
    EXPECT_VEC_NEAR(onScreen(under), at);
  }
  EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
  ASSERT_FALSE(rec.zooms.empty());
  EXPECT_FLOAT_EQ(rec.zooms.back().scale, 0.5f);
  for (const Vec2& p : seenByDelegate) EXPECT_VEC_NEAR(p, at);
  EXPECT_EQ(view->minContainerOffset(), Vec2(200 - 500, 300 - 750)) << "the bounds follow the zoom";

  // Zooming out in a corner keeps the content over the whole view.
  view->setZoomScale(1.0f);
  view->setContentOffset({0, 0});
  rec.clear();
  // The wheel is 10 units in from the view's corner, so holding that point still would need an
  // offset of 10 - 10 * 0.8 = 2. That would uncover the view's edge, so the bounds win over the
  // fixed point.
  wheel({70, 110}, 0.8f);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 0.8f);
  expectAllInBounds();
}

TEST_F(ScrollViewTest, TheWheelIsIgnoredWhereTheViewCannotZoom) {
  bootView(false);
  struct Case {
    const char* name;
    std::function<void()> setup;
    Vec2 at;
  };
  // The last three cases raise the maximum to 2 so that a factor of 1.5 would fit the range.
  // Otherwise the range alone would stop the zoom and hide whether the stated reason works.
  const Case cases[] = {
      {"min and max both 1 (the default)", [] {}, kInside},
      {"outside the view", [this] { view->setMaxScale(2); }, {300, 250}},
      {"touch switched off", [this] { view->setMaxScale(2), view->setTouchEnabled(false); }, kInside},
      {"hidden", [this] { view->setMaxScale(2), view->setVisible(false); }, kInside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one view, so whatever the previous setup changed is put back before the next
    // one.
    view->setMinScale(1);
    view->setMaxScale(1);
    view->setTouchEnabled(true);
    view->setVisible(true);
    c.setup();
    rec.clear();
    wheel(c.at, 1.5f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f);
    EXPECT_TRUE(rec.zooms.empty());
  }
}

TEST_F(ScrollViewTest, OffsetAndZoomSetInCodeKeepToTheBoundsAndAnimate) {
  bootView(false);
  view->setMinScale(0.5f);
  view->setMaxScale(2.0f);
  view->setContentOffset({100, -5000});
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(0, -1200)) << "without bounce, clamped into the content";

  rec.clear();
  view->setContentOffset({-300, -300}, true);
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(0, -1200)) << "an animated change starts on the next frames";
  // The extra 0.05 s lets the frame that finishes the animation run as well.
  game().seconds(ScrollView::kAnimationSeconds + 0.05);
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(-300, -300));
  EXPECT_GT(rec.offsets.size(), 2u) << "the delegate hears the steps along the way";

  // Zoom set in code turns about the middle of the view and keeps to the range.
  const Vec2 middle = view->convertToWorldSpace({kViewSize.width / 2, kViewSize.height / 2});
  // Unlike the wheel, a zoom set in code has no point of its own, so the point to hold still is
  // the one at the middle of the view.
  const Vec2 under = view->getContainer()->convertToNodeSpace(middle);
  view->setZoomScale(5.0f);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
  EXPECT_VEC_NEAR(onScreen(under), middle);
  view->setZoomScale(0.75f, true);
  game().seconds(ScrollView::kAnimationSeconds + 0.05);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 0.75f);
  EXPECT_VEC_NEAR_TOL(onScreen(under), middle, 0.05f);
  view->setZoomScale(0.1f);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
}

TEST_F(ScrollViewTest, TouchOffIgnoresDragsAndEndsTheOneUnderWay) {
  bootView(false);
  view->setContentOffset({-400, -600});
  view->setTouchEnabled(false);
  rec.clear();
  slowDrag(kInside, kInside + Vec2(80, 80));
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(-400, -600));
  EXPECT_TRUE(rec.offsets.empty());
  EXPECT_EQ(belowTouches, 1) << "the screen below still gets the touch";

  // Switched off in the middle of a drag (the room does this when a can is picked up).
  view->setTouchEnabled(true);
  down(kInside);
  for (int i = 1; i <= 4; ++i) {
    frames(1);
    // Four moves of 10 units bring the content from -400 to -360 before touch is switched off. It
    // has to stay there, neither going back to the start nor flying on.
    move(kInside + Vec2(10.0f * float(i), 0));
  }
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(-360, -600));
  view->setTouchEnabled(false);
  move(kInside + Vec2(80, 0));
  frames(1);
  view->setTouchEnabled(true);  // on again while the finger is still down: this touch stays ignored
  move(kInside + Vec2(120, 0));
  frames(1);
  up(kInside + Vec2(120, 0));
  game().seconds(1);
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(-360, -600));

  slowDrag(kInside, kInside + Vec2(40, 0));
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(-320, -600)) << "the next touch pans again";
}

TEST_F(ScrollViewTest, TheViewSharesItsTouchesWithTheScreenBelowUnlessItSwallows) {
  bootView(false);
  // A new view starts at offset (0, 0), so an upward drag has nowhere to go. The touch still
  // belongs to the view and is still counted below.
  slowDrag(kInside, kInside + Vec2(0, 40));
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(0, 0)) << "clamped: it sits at the bottom-left already";
  EXPECT_EQ(belowTouches, 1);
  EXPECT_FALSE(view->isDragging());

  view->setSwallowTouches(true);
  game().tap(kInside);
  // Unchanged from before the tap: the swallowed touch did not reach the counter.
  EXPECT_EQ(belowTouches, 1);
  game().tap({300, 250});
  EXPECT_EQ(belowTouches, 2) << "outside the view the screen gets it";
}

TEST_F(ScrollViewTest, TheViewClipsAndTakesTouchesWhereItIsNowAfterSlidingIn) {
  bootView(false);
  auto block = Sprite::create("ui_sv_block.png");
  block->setAnchorPoint({0, 0});
  block->setPosition(150, 250);  // sticks out past the view's right and top edges
  view->getContainer()->addChild(block);
  int clip = -1;
  const SDL_Rect drawn = uitest::drawnBounds(drawList(), "ui_sv_block.png", &clip);
  // The picture is still drawn at its full 100 units, 200 pixels, although only 50 units of it lie
  // inside the view. The clip rectangle does the cutting, not the drawn shape.
  EXPECT_EQ(drawn.w, 200);
  ASSERT_GE(clip, 0) << "drawn under the view's clip rectangle";
  const SDL_Rect r = drawList().clips()[size_t(clip)];
  // The view in frame pixels: 2 per unit, y downwards from the top of 568.
  EXPECT_EQ(r.x, 120);
  EXPECT_EQ(r.y, (568 - 400) * 2);
  EXPECT_EQ(r.w, 400);
  EXPECT_EQ(r.h, 600);

  // The can list slides its view into place with an action.
  view->runAction(MoveTo::create(0.25f, {60, 0}));
  game().seconds(0.3);
  drawList();
  int clip2 = -1;
  uitest::drawnBounds(drawList(), "ui_sv_block.png", &clip2);
  ASSERT_GE(clip2, 0);
  EXPECT_EQ(drawList().clips()[size_t(clip2)].y, (568 - 300) * 2);
  view->setContentOffset({-400, -600});
  // At y 50 the finger is below where the view started and inside where it is now; y 350 further
  // down is the reverse.
  slowDrag({160, 50}, {120, 50});
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(-440, -600)) << "a drag low on the screen, where the view is now";
  const int before = belowTouches;
  slowDrag({160, 350}, {120, 350});
  EXPECT_VEC_NEAR(view->getContentOffset(), Vec2(-440, -600)) << "where the view used to be";
  EXPECT_EQ(belowTouches, before + 1);
}

TEST_F(ScrollViewTest, OnlyThePartInsideTheViewCountsAsShown) {
  bootView(false);
  auto block = Sprite::create("ui_sv_block.png");
  block->setAnchorPoint({0, 0});
  view->getContainer()->addChild(block);
  auto inner = ScrollView::create({50, 50});  // a small list inside the big one, not clipping
  inner->setClippingToBounds(false);
  inner->setPosition(20, 20);
  view->getContainer()->addChild(inner);
  auto nested = Sprite::create("ui_sv_block.png");
  inner->getContainer()->addChild(nested);
  struct Case {
    const char* name;
    Node* node;
    Vec2 position;  // in its container
    Rect shown;
  };
  // Shown rectangles are in screen units. The block at (150, 250) starts at (210, 350), and the
  // view ends at (260, 400), which leaves 50 x 50. The nested one starts at 60 + 20 - 40 = 40 and
  // ends at 140; the outer view cuts it at 60, leaving 80, while the inner list's 50 x 50 cuts
  // nothing.
  const Case cases[] = {
      {"wholly inside", block.get(), {10, 10}, Rect(70, 110, 100, 100)},
      {"over the right and top edges", block.get(), {150, 250}, Rect(210, 350, 50, 50)},
      {"scrolled out", block.get(), {300, 10}, Rect(360, 110, 0, 0)},
      {"through a list that does not clip", nested.get(), {-40, 0}, Rect(60, 120, 80, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With the anchor at the corner, the position is the lower left corner, which the expected
    // rectangles assume.
    c.node->setAnchorPoint({0, 0});
    c.node->setPosition(c.position);
    const Vec2 a = c.node->convertToWorldSpace({0, 0});
    const Rect r = ScrollView::shownPart(*c.node, Rect(a, c.node->getContentSize()));
    EXPECT_VEC_NEAR(r.origin, c.shown.origin);
    EXPECT_FLOAT_EQ(r.size.width, c.shown.size.width);
    EXPECT_FLOAT_EQ(r.size.height, c.shown.size.height);
  }
}
