// A missing picture is drawn as a visible placeholder and warns once per name.
#include <gtest/gtest.h>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "tests/support/Harness.h"
#include "tests/support/Pixels.h"

using namespace jb;

// Checks what a sprite gets when its picture cannot be found, at three levels: the texture handed
// out with its warning, the pixels of a frame read back from a headless game, and the surface that
// makePlaceholder draws. The texture cache, the warning record and the content root are shared by
// the whole process, so the tests clear or restore what they depend on.
TEST(MissingPicture, DrawsAPlaceholderOfSensibleSizeAndWarnsOnce) {
  // Both resets are needed for the count of 1 below: an earlier warning or a texture already
  // cached under this name would change it.
  resetWarnOnce();
  TextureCache::shared().removeTextureForKey("no-such-picture.png");
  auto a = Sprite::create("no-such-picture.png");
  auto b = Sprite::create("no-such-picture.png");
  ASSERT_TRUE(a->getTexture());
  EXPECT_TRUE(a->getTexture()->isPlaceholder());
  EXPECT_EQ(a->getTexture(), b->getTexture());
  EXPECT_GT(a->getContentSize().width, 40);
  EXPECT_LT(a->getContentSize().width, 200);
  EXPECT_EQ(warnOnceCount(), 1);
  EXPECT_TRUE(wasWarnedOnce("picture:no-such-picture.png"));
  EXPECT_EQ(a->pictureName(), "no-such-picture.png") << "scripts still find it by the name asked for";
}

TEST(MissingPicture, ThePlaceholderReallyShowsOnScreen) {
  jbtest::SceneApp app([] {
    auto scene = Scene::create();
    auto sprite = Sprite::create("missing-in-a-screenshot.png");
    sprite->setPosition(160, 284);
    scene->addChild(sprite);
    return scene;
  });
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  game.frames(1);
  const jbtest::SurfacePtr rgba = jbtest::screenshotPixels(game);
  ASSERT_TRUE(rgba);
  // The centre of the frame is pink-ish (the placeholder), not the black background.
  auto* px = static_cast<Uint8*>(rgba->pixels) + (rgba->h / 2 + 30) * rgba->pitch + (rgba->w / 2 + 60) * 4;
  // Four bytes per pixel, so index 0 is red and index 2 is blue; a black background would fail
  // both checks.
  EXPECT_GT(px[0], 150);
  EXPECT_GT(px[2], 100);
}

TEST(MissingPicture, ThePlaceholderNamesThePictureEvenWithoutTheContentFolder) {
  // Count the white text pixels across the middle band, where the name is written.
  auto whiteInMiddle = [](const Texture& t) {
    int white = 0;
    const SDL_Surface* s = t.surface();
    for (int y = s->h / 2 - 8; y < s->h / 2 + 8; ++y)
      for (int x = 0; x < s->w; ++x) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
      }
    return white;
  };
  auto& files = FileUtils::shared();
  const std::filesystem::path root = files.contentRoot();
  files.setContentRoot(JB_CONTENT_DIR);
  TexturePtr withPack = TextureCache::makePlaceholder("room_place3.png");
  jbtest::TempDir empty;
  files.setContentRoot(empty.str());  // neither pictures nor the game font
  TexturePtr withoutPack = TextureCache::makePlaceholder("room_place3.png");
  // Put back before the checks, so that later tests do not look for content in the empty folder.
  files.setContentRoot(root);
  EXPECT_GT(whiteInMiddle(*withPack), 40);
  EXPECT_GT(whiteInMiddle(*withoutPack), 40) << "written in the system's fallback font";
}
