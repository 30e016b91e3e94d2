// Pictures outlive the renderers that draw them: the texture cache is shared by every runner a
// process starts (the tests start one after another), so a texture uploaded to one renderer must
// draw right on the next one and must not touch the first one's freed copy when it goes.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/graphics/Sprite.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"
#include "tests/support/Pixels.h"

using namespace jb;

namespace {

TexturePtr solid(Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 120, 120, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  return std::make_shared<Texture>("solid", s);
}

// The frame's centre pixel after drawing a scene that shows `texture` there, with a fresh picture
// drawn before it in a corner (its GPU copy is made first, so it may get the memory of a copy that
// an earlier renderer freed).
SDL_Color centreWith(const TexturePtr& texture) {
  jbtest::SceneApp app([&] {
    auto scene = Scene::create();
    auto first = Sprite::createWithTexture(solid(200, 0, 0));
    first->setPosition(20, 20);
    scene->addChild(first);
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(160, 284);
    scene->addChild(sprite);
    return scene;
  });
  jbtest::Headless game(app);
  EXPECT_TRUE(game.started());
  game.frames(1);
  const jbtest::SurfacePtr rgba = jbtest::screenshotPixels(game);
  EXPECT_TRUE(rgba) << "no screenshot";
  if (!rgba) return {};
  const auto* p = static_cast<const Uint8*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
  return SDL_Color{p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(TextureLifetime, ATextureDrawsOnEveryRendererInTurnAndDiesAfterThemSafely) {
  TexturePtr green = solid(0, 200, 0);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("runner " + std::to_string(round + 1));
    const SDL_Color c = centreWith(green);
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 200);
    EXPECT_EQ(c.b, 0);
  }
  // Every renderer it was uploaded to is gone; letting it go must not free their copies again.
  green.reset();
}
