// The frame-to-design mapping: stretched to the whole frame as on a phone, or, for a desktop
// window of any shape, the design area kept in its shape, centred between bars. Drawing and
// touches go through the same mapping, so a point drawn at a place is the point a tap there gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/View.h"

using namespace jb;

namespace {

// The shared view, put back as the other tests expect it whatever a case did to it.
class ViewMapping : public ::testing::Test {
 protected:
  void TearDown() override {
    View& v = View::shared();
    v.setKeepAspect(false);
    v.setDesignResolution(320, 568);
    v.setFrameSize(640, 1136);
  }
  static void set(bool keep, Size design, int fw, int fh) {
    View& v = View::shared();
    v.setKeepAspect(keep);
    v.setDesignResolution(design.width, design.height);
    v.setFrameSize(fw, fh);
  }
};

struct Case {
  const char* what;
  bool keep;
  Size design;
  int frameW, frameH;
  Rect viewport;  // where the design area must land, in frame pixels
};

const Case kCases[] = {
    {"a phone's frame of another shape is stretched", false, {320, 568}, 640, 960, {0, 0, 640, 960}},
    {"a window of the game's own shape has no bars", true, {320, 568}, 640, 1136, {0, 0, 640, 1136}},
    {"a wide window: bars left and right", true, {320, 568}, 1000, 1136, {180, 0, 640, 1136}},
    {"a tall window: bars above and below", true, {320, 568}, 640, 1400, {0, 132, 640, 1136}},
    {"a window a pixel too wide: a one-pixel bar, whole pixels", true, {320, 568}, 621, 1100, {0, 0, 620, 1100}},
    {"a landscape design in a near-square full screen", true, {568, 320}, 1280, 1200, {0, 239, 1280, 721}},
    {"an odd spare width is split with the odd pixel on the right", true, {320, 568}, 645, 1136, {2, 0, 640, 1136}},
};

TEST_F(ViewMapping, TheDesignAreaLandsWhereItsShapeAndTheFrameSayAndMapsBackExactly) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    set(c.keep, c.design, c.frameW, c.frameH);
    const View& v = View::shared();
    EXPECT_EQ(v.viewport(), c.viewport);
    EXPECT_EQ(v.hasBars(), c.viewport.size.width < float(c.frameW) || c.viewport.size.height < float(c.frameH));
    // The design area's corners are the viewport's corners (design y up, frame y down).
    const Vec2 bottomLeft = v.designToFrame({0, 0});
    const Vec2 topRight = v.designToFrame({c.design.width, c.design.height});
    EXPECT_FLOAT_EQ(bottomLeft.x, c.viewport.minX());
    EXPECT_FLOAT_EQ(bottomLeft.y, c.viewport.maxY());
    EXPECT_FLOAT_EQ(topRight.x, c.viewport.maxX());
    EXPECT_FLOAT_EQ(topRight.y, c.viewport.minY());
    // Kept, the shape is the design's within the rounding to whole pixels: the two scales differ
    // by less than a pixel over the design's longer side.
    if (c.keep) {
      EXPECT_LE(std::fabs(v.scaleX() - v.scaleY()) * std::max(c.design.width, c.design.height), 1.0f);
    }
    // A tap anywhere maps back to the design point drawn there.
    for (const Vec2 p : {Vec2{0, 0}, Vec2{c.design.width / 3, c.design.height * 0.7f}, Vec2{c.design.width, c.design.height}}) {
      const Vec2 back = v.frameToDesign(v.designToFrame(p));
      EXPECT_NEAR(back.x, p.x, 1e-3f);
      EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
  }
}

TEST_F(ViewMapping, ATapOnABarLiesOutsideTheDesignArea) {
  set(true, {320, 568}, 1000, 1136);
  const View& v = View::shared();
  const struct {
    Vec2 frame;
    bool inside;
  } taps[] = {{{90, 500}, false}, {{179, 500}, false}, {{181, 500}, true}, {{500, 568}, true}, {{819, 10}, true}, {{821, 10}, false}, {{950, 1100}, false}};
  for (const auto& t : taps) {
    const Vec2 d = v.frameToDesign(t.frame);
    const bool inside = d.x >= 0 && d.x <= 320 && d.y >= 0 && d.y <= 568;
    EXPECT_EQ(inside, t.inside) << t.frame.x << "," << t.frame.y << " gives " << d.x << "," << d.y;
  }
}

// What is drawn goes through the same mapping, and nothing is drawn on the bars: a quad reaching
// past the design area's edge (a room panned half off the screen) is clipped at the viewport.
TEST_F(ViewMapping, DrawingUsesTheViewportAndKeepsOffTheBars) {
  const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // Half off the left edge of the design area.
  const Vec2 corners[4] = {{-50, 100}, {50, 100}, {50, 200}, {-50, 200}};
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept shape" : "stretched");
    set(keep, {320, 568}, 1000, 1136);
    RenderQueue q;
    q.clear();
    q.addQuad(TextureCache::white().get(), corners, uv, {255, 255, 255, 255});
    ASSERT_EQ(q.batches().size(), 1u);
    const Vec2 expectLeft = View::shared().designToFrame({-50, 200});
    EXPECT_FLOAT_EQ(q.vertices()[0].position.x, View::shared().designToFrame({-50, 100}).x);
    EXPECT_FLOAT_EQ(q.vertices()[3].position.y, expectLeft.y);
    const int clip = q.batches()[0].clipIndex;
    if (!keep) {
      EXPECT_EQ(clip, -1) << "the whole frame is the game's";
      continue;
    }
    ASSERT_GE(clip, 0) << "the bars are clipped away";
    const SDL_Rect r = q.clips()[size_t(clip)];
    EXPECT_EQ(r.x, 180);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 640);
    EXPECT_EQ(r.h, 1136);
    // A clip of the game's own stays inside the viewport.
    q.pushClip({-100, 0, 200, 568});
    q.addQuad(TextureCache::white().get(), corners, uv, {255, 255, 255, 255});
    const SDL_Rect inner = q.clips()[size_t(q.batches().back().clipIndex)];
    EXPECT_EQ(inner.x, 180);
    EXPECT_EQ(inner.w, 200);
  }
}

}  // namespace
