// Progress displays: the radial fan and the bar drawn for a percentage, and the actions that move it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/effects/ProgressTimer.h"
#include "engine/graphics/RenderQueue.h"
#include "engine/platform/View.h"

using namespace jb;

namespace {

// A 100 x 60 pixel picture: 50 x 30 design units.
std::shared_ptr<Sprite> gaugeSprite() {
  // Solid white and opaque. The 50 x 30 size holds only with a content scale factor of 2, which
  // the fixture sets before each test.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  return Sprite::createWithTexture(std::make_shared<Texture>("gauge-test.png", s));
}

// The geometry of one draw call. Entry i of points and uv describes the same vertex, and each
// three indices form a triangle.
struct Drawn {
  std::vector<Vec2> points;  // design units
  std::vector<SDL_FPoint> uv;
  std::vector<int> indices;
  float area = 0;
};

// Draws into a local queue instead of a window. The identity transform adds no offset or scale, so
// the points, once turned back into design units, can be compared with the picture's own 50 x 30
// box.
Drawn drawTimer(ProgressTimer& timer) {
  RenderQueue q;
  timer.draw(q, Affine::identity(), 1.0f);
  Drawn d;
  for (const SDL_Vertex& v : q.vertices()) {
    d.points.push_back(View::shared().frameToDesign({v.position.x, v.position.y}));
    d.uv.push_back(v.tex_coord);
  }
  d.indices = q.indices();
  // Written as i + 2 < size so that an empty list, as at 0 %, skips the loop; size - 2 would wrap
  // around for an unsigned zero.
  for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
    const Vec2 a = d.points[size_t(d.indices[i])], b = d.points[size_t(d.indices[i + 1])],
               c = d.points[size_t(d.indices[i + 2])];
    // Half the cross product of two edges; the absolute value makes the winding irrelevant. For
    // (25, 15), (25, 30), (50, 30) it is |0 * 15 - 25 * 15| / 2 = 187.5, and two such triangles
    // cover a quarter of 1500.
    d.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return d;
}

class ProgressTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { View::shared().setContentScaleFactor(2); }
};

}  // namespace

TEST_F(ProgressTimerTest, TakesTheSpritesSizeAndClampsThePercentage) {
  auto timer = ProgressTimer::create(gaugeSprite());
  EXPECT_EQ(timer->getContentSize(), Size(50, 30));
  EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(timer->getType(), ProgressTimer::Type::Radial);
  EXPECT_EQ(timer->getPercentage(), 0);
  timer->setPercentage(150);
  EXPECT_EQ(timer->getPercentage(), 100);
  timer->setPercentage(-5);
  EXPECT_EQ(timer->getPercentage(), 0);
  timer->setPercentage(42.5f);
  EXPECT_EQ(timer->getPercentage(), 42.5f);
  EXPECT_EQ(timer->pictureName(), "gauge-test.png");
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
  auto timer = ProgressTimer::create(gaugeSprite());
  const float full = 50 * 30;
  struct Case {
    float percent;
    size_t vertices;  // centre, 12 o'clock, the corners passed, the end of the sweep
    float coverage;
  };
  // At 25 % the sweep ends at 3 o'clock after one corner: centre, top, corner, end make 4. At 50 %
  // it passes two corners, and at 100 % all four plus an end point back at the top, which makes 7.
  // At 0 % nothing is queued.
  const Case cases[] = {{0, 0, 0}, {25, 4, 0.25f}, {50, 5, 0.5f}, {100, 7, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    timer->setPercentage(c.percent);
    Drawn d = drawTimer(*timer);
    EXPECT_EQ(d.points.size(), c.vertices);
    EXPECT_NEAR(d.area / full, c.coverage, 1e-3);
  }
  // A quarter is the top-right quarter of the picture, and its texture matches its place.
  timer->setPercentage(25);
  Drawn quarter = drawTimer(*timer);
  ASSERT_FALSE(quarter.points.empty());
  for (size_t i = 0; i < quarter.points.size(); ++i) {
    // The centre is (25, 15) and y runs upwards, so the top-right quarter has both coordinates at
    // or above it.
    EXPECT_GE(quarter.points[i].x, 25 - 1e-3);
    EXPECT_GE(quarter.points[i].y, 15 - 1e-3);
    EXPECT_NEAR(quarter.uv[i].x, quarter.points[i].x / 50, 1e-4);
    EXPECT_NEAR(quarter.uv[i].y, 1 - quarter.points[i].y / 30, 1e-4) << "v runs down the picture";
  }
  // Anticlockwise, a quarter is the top-left one.
  timer->setReverseDirection(true);
  Drawn reverse = drawTimer(*timer);
  EXPECT_NEAR(reverse.area / full, 0.25f, 1e-3);
  for (const Vec2& p : reverse.points) EXPECT_LE(p.x, 25 + 1e-3);
}

TEST_F(ProgressTimerTest, BarGrowsFromTheLeftOrFromTheBottom) {
  auto timer = ProgressTimer::create(gaugeSprite());
  timer->setType(ProgressTimer::Type::Bar);
  struct Case {
    const char* name;
    // The midpoint is the spot the bar grows from, as a fraction of the size; the rate picks the
    // axis that changes with the percentage.
    Vec2 midpoint, rate;
    float percent;
    Rect shown;  // design units
  };
  // The rectangles follow from the 50 x 30 size: 30 % of 50 is 15 and 40 % of 30 is 12. From the
  // centre, 50 % is 25 wide and leaves 12.5 free on either side.
  const Case cases[] = {
      {"horizontal, empty", {0, 0.5f}, {1, 0}, 0, {}},
      {"horizontal, 30 %", {0, 0.5f}, {1, 0}, 30, {0, 0, 15, 30}},
      {"horizontal, midpoint y 0", {0, 0}, {1, 0}, 60, {0, 0, 30, 30}},
      {"horizontal, full", {0, 0.5f}, {1, 0}, 100, {0, 0, 50, 30}},
      {"vertical from the bottom, 40 %", {0.5f, 0}, {0, 1}, 40, {0, 0, 50, 12}},
      {"from the centre outwards, 50 %", {0.5f, 0.5f}, {1, 0}, 50, {12.5f, 0, 25, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percent);
    Drawn d = drawTimer(*timer);
    // The empty case must leave the loop body here, because the checks below read points that it
    // does not have.
    if (c.shown.size.width == 0) {
      EXPECT_TRUE(d.points.empty());
      continue;
    }
    ASSERT_EQ(d.points.size(), 4u);
    // Collects the bounding box, so the test does not depend on the order in which the corners are
    // queued.
    Vec2 lo = d.points[0], hi = d.points[0];
    for (size_t i = 0; i < 4; ++i) {
      lo = {std::min(lo.x, d.points[i].x), std::min(lo.y, d.points[i].y)};
      hi = {std::max(hi.x, d.points[i].x), std::max(hi.y, d.points[i].y)};
      // The picture is cut, not squeezed: each corner shows the texel under it.
      EXPECT_NEAR(d.uv[i].x, d.points[i].x / 50, 1e-4);
      // At 30 % the right edge lies at x = 15 and must have u = 0.3; a squeezed picture would have
      // u = 1 there.
      EXPECT_NEAR(d.uv[i].y, 1 - d.points[i].y / 30, 1e-4);
    }
    EXPECT_NEAR(lo.x, c.shown.minX(), 1e-3);
    EXPECT_NEAR(lo.y, c.shown.minY(), 1e-3);
    EXPECT_NEAR(hi.x, c.shown.maxX(), 1e-3);
    EXPECT_NEAR(hi.y, c.shown.maxY(), 1e-3);
  }
}

TEST_F(ProgressTimerTest, FollowsThePartAndMirroringOfItsSprite) {
  auto sprite = gaugeSprite();
  // Design units again: x from 25 to 50 of 50 is u from 0.5 to 1.
  sprite->setTextureRect(Rect(25, 0, 25, 30));  // the right half
  sprite->setFlippedX(true);
  auto timer = ProgressTimer::create(sprite);
  EXPECT_EQ(timer->getContentSize(), Size(25, 30));
  timer->setType(ProgressTimer::Type::Bar);
  timer->setMidpoint({0, 0.5f});
  timer->setBarChangeRate({1, 0});
  timer->setPercentage(100);
  Drawn d = drawTimer(*timer);
  ASSERT_EQ(d.points.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // The corners lie at x = 0 or x = 25, so comparing with 1 tells left from right without
    // relying on exact floats.
    const float expectedU = d.points[i].x < 1 ? 1.0f : 0.5f;  // mirrored: the left edge shows the right end
    EXPECT_NEAR(d.uv[i].x, expectedU, 1e-4);
  }
}

TEST_F(ProgressTimerTest, ActionsMoveThePercentageOverTime) {
  auto timer = ProgressTimer::create(gaugeSprite());
  timer->setPercentage(20);
  auto to = ProgressTo::create(1.0f, 80);
  to->startWithTarget(timer.get());
  // The action starts from the timer's current 20, so halfway it stands at 20 + (80 - 20) * 0.5 =
  // 50.
  to->step(0.5f);
  EXPECT_NEAR(timer->getPercentage(), 50, 1e-4);
  to->step(0.5f);
  EXPECT_NEAR(timer->getPercentage(), 80, 1e-4);
  EXPECT_TRUE(to->isDone());

  auto fromTo = ProgressFromTo::create(2.0f, 100, 0);
  fromTo->startWithTarget(timer.get());
  // The given start of 100 replaces the 80 left by the first action; a quarter of the two seconds
  // brings it to 75.
  fromTo->step(0.5f);
  EXPECT_NEAR(timer->getPercentage(), 75, 1e-4);
  // Far more time than is left: the value must stop at the end value and not run past it.
  fromTo->step(5.0f);
  EXPECT_NEAR(timer->getPercentage(), 0, 1e-4);

  // On a node that is not a progress timer the actions do nothing (and do not crash).
  auto plain = Node::create();
  auto stray = ProgressTo::create(1.0f, 50);
  stray->startWithTarget(plain.get());
  stray->step(1.0f);
  EXPECT_TRUE(stray->isDone());
}
