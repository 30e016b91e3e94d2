// Nine-patch sprites keep their corners when stretched; sprite batch nodes draw as one batch.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "engine/graphics/NinePatchSprite.h"
#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/SpriteBatchNode.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/View.h"

using namespace jb;

namespace {

// 60 x 60 pixels: 30 x 30 design units.
TexturePtr framePicture() {
  // A single flat colour is enough, because the tests look at quad geometry and texture
  // coordinates and do not read pixels. The surface is handed to the Texture and not freed here.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 60, 60, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
  return std::make_shared<Texture>("frame-test.png", s);
}

struct Patch {
  Rect rect;  // design units
  float u0, v0, u1, v1;
};

// The quads drawn, ordered bottom row first, left to right.
std::vector<Patch> patches(Node& node) {
  // Quads stay in the order the node drew them. Nothing here sorts, so a test that indexes the
  // result also checks the drawing order.
  RenderQueue q;
  node.draw(q, Affine::identity(), 1.0f);
  std::vector<Patch> out;
  const auto& v = q.vertices();
  // Each quad is four consecutive vertices. The bound skips an incomplete last group and copes
  // with an empty queue.
  for (size_t i = 0; i + 3 < v.size(); i += 4) {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    // The ranges start inside out, so the first vertex replaces both the minimum and the maximum.
    Patch p{{}, 1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t k = i; k < i + 4; ++k) {
      // Queue vertices are in frame coordinates. Converting them back lets the expectations be
      // written in design units, and taking min and max makes the corner order irrelevant.
      const Vec2 d = View::shared().frameToDesign({v[k].position.x, v[k].position.y});
      lo = {std::min(lo.x, d.x), std::min(lo.y, d.y)};
      hi = {std::max(hi.x, d.x), std::max(hi.y, d.y)};
      p.u0 = std::min(p.u0, v[k].tex_coord.x);
      p.u1 = std::max(p.u1, v[k].tex_coord.x);
      p.v0 = std::min(p.v0, v[k].tex_coord.y);
      p.v1 = std::max(p.v1, v[k].tex_coord.y);
    }
    p.rect = Rect(lo, Size(hi.x - lo.x, hi.y - lo.y));
    out.push_back(p);
  }
  return out;
}

void expectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3);
  EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

class NinePatchTest : public ::testing::Test {
 protected:
  // With a factor of 2 the 60 pixel picture measures 30 design units, which the sizes below rely
  // on. The View is shared, so the setting outlasts the test.
  void SetUp() override { View::shared().setContentScaleFactor(2); }
};

}  // namespace

TEST_F(NinePatchTest, CornersKeepTheirSizeWhenStretched) {
  auto frame = NinePatchSprite::createWithTexture(framePicture());
  EXPECT_EQ(frame->getContentSize(), Size(30, 30)) << "starts at the picture's size";
  EXPECT_EQ(frame->getCapInsets(), Rect(10, 10, 10, 10)) << "default: the centre third";
  // Two caps of 10 leave 200 - 20 = 180 for the centre column and 100 - 20 = 80 for the middle
  // row.
  frame->setContentSize({200, 100});
  auto p = patches(*frame);
  ASSERT_EQ(p.size(), 9u);
  // Bottom row, middle row, top row; corners 10 x 10, edges stretched one way, centre both.
  const Rect expected[9] = {{0, 0, 10, 10},   {10, 0, 180, 10},  {190, 0, 10, 10},
                            {0, 10, 10, 80},  {10, 10, 180, 80}, {190, 10, 10, 80},
                            {0, 90, 10, 10},  {10, 90, 180, 10}, {190, 90, 10, 10}};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    expectRect(p[size_t(i)].rect, expected[i]);
  }
  // Each corner shows the picture's corner third unscaled.
  EXPECT_NEAR(p[0].u1, 1.0f / 3, 1e-4);
  // The v coordinate grows downwards in the picture while design y grows upwards, so the bottom
  // row of patches starts at v = 20/30.
  EXPECT_NEAR(p[0].v0, 2.0f / 3, 1e-4) << "the bottom-left patch is the picture's bottom third";
  EXPECT_NEAR(p[8].u0, 2.0f / 3, 1e-4);
  EXPECT_NEAR(p[8].v1, 1.0f / 3, 1e-4);
}

TEST_F(NinePatchTest, CustomInsetsAndSizesSmallerThanTheCaps) {
  // Centre from x 5 to 25 and from 8 to 18 below the top: caps left 5, right 5, top 8, bottom 12.
  auto frame = NinePatchSprite::createWithTexture(framePicture(), Rect(5, 8, 20, 10));
  // The bottom cap is 30 - 8 - 10 = 12. The top row therefore starts at 50 - 8 = 42 and the right
  // column at 100 - 5 = 95.
  frame->setContentSize({100, 50});
  auto p = patches(*frame);
  ASSERT_EQ(p.size(), 9u);
  expectRect(p[0].rect, {0, 0, 5, 12});
  expectRect(p[6].rect, {0, 42, 5, 8});
  expectRect(p[8].rect, {95, 42, 5, 8});

  // Smaller than both caps together: the caps shrink in proportion and the centre disappears.
  auto small = NinePatchSprite::createWithTexture(framePicture());
  // Each axis shrinks by itself: width 10 against caps of 20 halves them to 5, and height 16
  // against 20 scales them by 0.8 to 8.
  small->setContentSize({10, 16});
  p = patches(*small);
  // Only the four corners are left, so index 3 is now the top right one.
  ASSERT_EQ(p.size(), 4u);
  expectRect(p[0].rect, {0, 0, 5, 8});
  expectRect(p[3].rect, {5, 8, 5, 8});
  for (const Patch& patch : p) EXPECT_GT(patch.rect.size.width, 0);
}

TEST_F(NinePatchTest, KeepsItsSizeAcrossATextureSwapAndSurvivesAMissingPicture) {
  auto bar = NinePatchSprite::createWithTexture(framePicture());
  // A width of 5 is below the two caps together, and it must still be kept as given. Falling back
  // to the new picture's 30 x 30 would fail here.
  bar->setPreferredSize({5, 120});
  bar->setTexture(framePicture());
  EXPECT_EQ(bar->getContentSize(), Size(5, 120));
  EXPECT_EQ(bar->pictureName(), "frame-test.png");

  auto missing = NinePatchSprite::create("ninepatch-no-such-picture.png");
  ASSERT_TRUE(missing->getTexture());
  EXPECT_TRUE(missing->getTexture()->isPlaceholder());
  EXPECT_GT(missing->getContentSize().width, 0);
  // The texture cache is shared between tests, so the entry for this made-up name is dropped
  // again.
  TextureCache::shared().removeTextureForKey("ninepatch-no-such-picture.png");
}

TEST(SpriteBatchNode, ChildrenOfItsPictureDrawInOneBatch) {
  auto picture = framePicture();
  auto batch = SpriteBatchNode::createWithTexture(picture, 16);
  EXPECT_EQ(batch->getTexture(), picture);
  for (int i = 0; i < 12; ++i) {
    // The tiles cycle through three regions at x 0, 10 and 20. Different regions of one texture
    // must not split the batch.
    auto tile = batch->createSprite(Rect(float(i % 3) * 10, 0, 10, 10));
    tile->setPosition(float(i) * 12, 20);
    batch->addChild(tile);
  }
  RenderQueue q;
  batch->visit(q, Affine::identity(), 1.0f);
  EXPECT_EQ(q.quadCount(), 12u);
  EXPECT_EQ(q.batches().size(), 1u);
  EXPECT_EQ(q.batches()[0].texture, picture.get());
}
