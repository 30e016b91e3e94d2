// Large pictures drawn small go to the GPU at a coarser detail level. What must hold: the level
// follows the size drawn at (never fewer pixels than the screen shows), a picture zoomed into is
// drawn from its coarse copy until the finer one arrives, the reduced copy looks like the full one
// drawn small, and the row-by-row decode gives exactly the pixels of decoding whole and reducing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/graphics/PictureLoader.h"
#include "engine/graphics/SdlRenderBackend.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"
#include "tests/support/Pixels.h"

using namespace jb;

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Noise with transparent stripes, so that averaging, edges and alpha all show in the result.
Surface noisePicture(int w, int h, unsigned seed) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) row[x * 4 + c] = uint8_t(random());
      row[x * 4 + 3] = (x / 7) % 5 == 0 ? 0 : uint8_t(random() | 1);
    }
  }
  return s;
}

std::string savePng(const jbtest::TempDir& dir, const std::string& name, SDL_Surface* s) {
  const std::string path = dir.str() + "/" + name;
  EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  return path;
}

// `scale` is the size on the screen: screen pixels per pixel of the picture.
ScenePtr oneSprite(const std::string& file, float scale) {
  auto scene = Scene::create();
  auto sprite = Sprite::create(file);
  const View& view = View::shared();
  sprite->setPosition(Director::shared().getVisibleSize().width / 2, Director::shared().getVisibleSize().height / 2);
  sprite->setScale(scale * view.contentScaleFactor() / view.scaleX());
  sprite->setName("picture");
  scene->addChild(sprite);
  return scene;
}

jb::Size gpuSize(Texture& t, SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (SDL_Texture* copy = t.drawnCopy(renderer)) SDL_QueryTexture(copy, nullptr, nullptr, &w, &h);
  return {float(w), float(h)};
}

}  // namespace

TEST(PictureDetail, ALargePictureGoesUpWithAsManyPixelsAsItIsDrawnAtAndNoFewer) {
  jbtest::TempDir content;
  savePng(content, "large.png", noisePicture(1200, 800, 1).get());
  struct Case {
    float scale;
    int level;  // texels per screen pixel = 1 / scale: the coarsest level that keeps it >= 1
  } cases[] = {{1.0f, 0}, {0.6f, 0}, {0.45f, 1}, {0.3f, 1}, {0.2f, 2}, {0.12f, 3}, {0.05f, 3}};
  for (const Case& c : cases) {
    TextureCache::shared().removeAll();
    jbtest::SceneApp app([&] { return oneSprite("large.png", c.scale); });
    jbtest::BootOptions options;
    options.contentDir = content.str();
    jbtest::Headless game(app, options);
    ASSERT_TRUE(game.started());
    game.frames(1);
    ASSERT_TRUE(jbtest::screenshotPixels(game));
    TexturePtr t = TextureCache::shared().find("large.png");
    ASSERT_TRUE(t);
    SCOPED_TRACE("drawn at scale " + std::to_string(c.scale));
    EXPECT_EQ(t->gpuDetail(), c.level);
    const jb::Size size = gpuSize(*t, game.runner().renderer());
    EXPECT_EQ(size.width, float(Texture::detailSize(1200, c.level)));
    EXPECT_EQ(size.height, float(Texture::detailSize(800, c.level)));
    EXPECT_EQ(t->pixelWidth(), 1200) << "laid out at its full size whatever its copy";
    EXPECT_FALSE(t->hasPixels()) << "the decoded copy goes once uploaded, at any level";
  }
  TextureCache::shared().removeAll();
}

// A large picture drawn at 0.3 of its size, and frames drawn as the desktop window draws them
// (pictures streamed in as they decode), one draw() at a time.
class PictureZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    savePng(content_, "large.png", noisePicture(1200, 800, 2).get());
    TextureCache::shared().removeAll();
    options_.contentDir = content_.str();
    game_ = std::make_unique<jbtest::Headless>(app_, options_);
    ASSERT_TRUE(game_->started());
    game_->frames(1);
    stream_ = std::make_unique<SdlRenderBackend>(renderer(), SdlRenderBackend::Pictures::Stream);
  }
  void TearDown() override { TextureCache::shared().removeAll(); }

  void draw() {
    RenderQueue queue;
    Director::shared().drawScene(queue);
    stream_->submit(queue);
  }
  SDL_Renderer* renderer() { return game_->runner().renderer(); }
  std::shared_ptr<Node> picture() { return Director::shared().getRunningScene()->getChildByName("picture"); }

  jbtest::TempDir content_;
  jbtest::SceneApp app_{[] { return oneSprite("large.png", 0.3f); }};
  jbtest::BootOptions options_;
  std::unique_ptr<jbtest::Headless> game_;
  std::unique_ptr<SdlRenderBackend> stream_;
};

TEST_F(PictureZoom, APictureZoomedIntoIsDrawnFromItsCoarseCopyUntilTheFineOneArrives) {
  SdlRenderBackend& stream = *stream_;
  draw();
  for (int frame = 0; frame < 100 && stream.lastLeftOut() > 0; ++frame) {
    PictureLoader::shared().drain();
    draw();
  }
  TexturePtr t = TextureCache::shared().find("large.png");
  ASSERT_TRUE(t && t->hasGpuCopy(renderer()));
  EXPECT_EQ(t->gpuDetail(), 1);

  auto picture = this->picture();
  const float screenScale = picture->getScale() / 0.3f;  // the sprite scale drawn at 1:1
  picture->setScale(screenScale);
  draw();
  EXPECT_EQ(stream.lastLeftOut(), 0) << "zooming in never makes the picture vanish";
  EXPECT_EQ(stream.lastDrawCalls(), 1);
  for (int frame = 0; frame < 100 && t->gpuDetail() != 0; ++frame) {
    PictureLoader::shared().drain();
    draw();
    EXPECT_EQ(stream.lastLeftOut(), 0);
  }
  EXPECT_EQ(t->gpuDetail(), 0) << "the full copy arrives within a few frames";
  EXPECT_EQ(gpuSize(*t, renderer()).width, 1200.f);

  // Drawn small again, it keeps the finer copy it has: nothing is decoded or uploaded again.
  picture->setScale(screenScale * 0.3f);
  draw();
  EXPECT_EQ(stream.lastUploads(), 0);
  EXPECT_EQ(t->gpuDetail(), 0);
}

TEST(PictureDetail, TheReducedCopyDrawnSmallLooksLikeTheFullPictureDrawnSmall) {
  // A room tile of the shipped pack at the room's default zoom, from its file (which gets a
  // reduced copy) and from the same pixels made in memory (which always go up whole).
  const std::string path = std::string(JB_CONTENT_DIR) + "/room1.png";
  auto shotWith = [&](bool fromFile, const char* file = "room1.png") {
    TextureCache::shared().removeAll();
    jbtest::SceneApp app([&] {
      auto scene = Scene::create();
      auto sprite = fromFile ? Sprite::create(file)
                             : Sprite::createWithTexture(std::make_shared<Texture>("room1-whole", PictureLoader::decodeFile(path)));
      sprite->setPosition(Director::shared().getVisibleSize().width / 2, Director::shared().getVisibleSize().height / 2);
      sprite->setScale(0.45f);
      scene->addChild(sprite);
      return scene;
    });
    jbtest::Headless game(app);
    EXPECT_TRUE(game.started());
    game.frames(1);
    auto shot = jbtest::screenshotPixels(game);
    if (fromFile) {
      TexturePtr t = TextureCache::shared().find(file);
      EXPECT_TRUE(t && t->gpuDetail() == 1);
    }
    return shot;
  };
  auto reduced = shotWith(true), whole = shotWith(false), other = shotWith(true, "room2.png");
  ASSERT_TRUE(reduced && whole && other);
  // Compared where the tile is (the rest is the black clear colour). Thin lines differ most: the
  // full picture sampled at 2.2 texels a pixel skips some of them, the reduced copy averages them.
  // The same measure against the neighbouring tile shows what a wrong picture would score.
  auto distance = [&](const SDL_Surface& shot) {
    long long total = 0, channels = 0, far = 0;
    for (int y = 0; y < whole->h; ++y) {
      const auto* a = static_cast<const uint8_t*>(shot.pixels) + y * shot.pitch;
      const auto* b = static_cast<const uint8_t*>(whole->pixels) + y * whole->pitch;
      for (int x = 0; x < whole->w; ++x) {
        if (b[x * 4] + b[x * 4 + 1] + b[x * 4 + 2] == 0) continue;
        for (int c = 0; c < 3; ++c) {
          const int d = std::abs(int(a[x * 4 + c]) - int(b[x * 4 + c]));
          total += d;
          far += d > 32;
          ++channels;
        }
      }
    }
    EXPECT_GT(channels, 3 * 500 * 300) << "the tile is on the screen";
    return std::pair{double(total) / double(std::max(channels, 1LL)), double(far) / double(std::max(channels, 1LL))};
  };
  const auto [mean, farShare] = distance(*reduced);
  EXPECT_LT(mean, 3.0) << "on average a few steps of 255";
  EXPECT_LT(farShare, 0.04) << "far apart only on thin lines";
  const auto [otherMean, otherFar] = distance(*other);
  EXPECT_GT(otherMean, 4 * mean);
  EXPECT_GT(otherFar, 4 * farShare);
  TextureCache::shared().removeAll();
}

TEST(PictureDetail, DecodingRowByRowGivesExactlyTheReductionOfTheWholePicture) {
  jbtest::TempDir dir;
  // Sizes that do not divide by the block, so the last row and column of blocks are partial.
  const std::string path = savePng(dir, "odd.png", noisePicture(1283, 851, 3).get());
  Surface whole(PictureLoader::decodeFile(path));
  ASSERT_TRUE(whole);
  for (int level = 1; level <= Texture::kMaxDetail; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Surface rows(PictureLoader::decodeFile(path, level));
    Surface reduced(PictureLoader::reduce(whole.get(), level));
    ASSERT_TRUE(rows && reduced);
    ASSERT_EQ(rows->w, Texture::detailSize(1283, level));
    ASSERT_EQ(rows->h, Texture::detailSize(851, level));
    ASSERT_EQ(reduced->w, rows->w);
    ASSERT_EQ(reduced->h, rows->h);
    int differing = 0;
    for (int y = 0; y < rows->h; ++y)
      differing += std::memcmp(static_cast<const uint8_t*>(rows->pixels) + y * rows->pitch,
                               static_cast<const uint8_t*>(reduced->pixels) + y * reduced->pitch, size_t(rows->w) * 4) != 0;
    EXPECT_EQ(differing, 0);
  }
  // A file that is not a PNG, or is cut short, still decodes whole or not at all.
  const std::string cut("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18);
  std::ofstream(dir.str() + "/cut.png", std::ios::binary) << cut;
  EXPECT_EQ(PictureLoader::decodeFile(dir.str() + "/cut.png", 2), nullptr);
}

TEST(PictureDetail, APngWhoseChunksRunPastTheEndOfTheFileIsNotDecoded) {
  jbtest::TempDir dir;
  const std::string whole = savePng(dir, "whole.png", noisePicture(40, 30, 5).get());
  std::string bytes;
  {
    std::ifstream in(whole, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Cut inside the last chunk, and cut inside the pixel data: the decoder was handed stale bytes
  // for what was missing (a 95-byte file like the second kept it inflating for most of a minute).
  const std::string fuzzFound = std::string(JB_SOURCE_DIR) + "/tests/fuzz/corpus/pictures/cut-inside-idat.png";
  for (const auto& [name, path] : {std::pair<std::string, std::string>{"no whole IEND", dir.str() + "/end.png"},
                                   {"cut inside IDAT", dir.str() + "/idat.png"},
                                   {"found by fuzzing", fuzzFound}}) {
    SCOPED_TRACE(name);
    if (name == "no whole IEND") std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() - 3);
    if (name == "cut inside IDAT") std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    for (int level : {0, 2}) EXPECT_EQ(PictureLoader::decodeFile(path, level), nullptr) << "level " << level;
  }
  Surface decoded(PictureLoader::decodeFile(whole));
  EXPECT_TRUE(decoded);
}

TEST(PictureDetail, TransparentPixelsDoNotDarkenTheEdgesOfAReducedPicture) {
  // One opaque white pixel among transparent black ones, the usual edge of a cut-out picture.
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32));
  std::memset(s->pixels, 0, size_t(s->pitch) * 2);
  auto* p = static_cast<uint8_t*>(s->pixels);
  p[0] = p[1] = p[2] = p[3] = 255;
  Surface reduced(PictureLoader::reduce(s.get(), 1));
  ASSERT_TRUE(reduced);
  const auto* o = static_cast<const uint8_t*>(reduced->pixels);
  EXPECT_EQ(o[0], 255);
  EXPECT_EQ(o[1], 255);
  EXPECT_EQ(o[2], 255);
  EXPECT_EQ(o[3], 64) << "a quarter covered";
}

TEST_F(PictureZoom, AFinerCopyNoLongerWantedIsLetGoAndHoldsNoRoomInTheLoader) {
  SdlRenderBackend& stream = *stream_;
  for (int frame = 0; frame < 100; ++frame) {
    PictureLoader::shared().drain();
    draw();
    if (stream.lastLeftOut() == 0 && PictureLoader::shared().outstanding() == 0) break;
  }
  TexturePtr t = TextureCache::shared().find("large.png");
  ASSERT_TRUE(t && t->hasGpuCopy(renderer()));
  ASSERT_EQ(t->gpuDetail(), 1);

  // A pinch in asks for the full copy; the pinch out comes before it is decoded.
  auto picture = this->picture();
  const float small = picture->getScale();
  picture->setScale(small / 0.3f);
  draw();
  ASSERT_EQ(PictureLoader::shared().outstanding(), 1u) << "the full copy was not asked for";
  picture->setScale(small);
  PictureLoader::shared().drain();
  for (int frame = 0; frame < 3; ++frame) draw();
  // The decode that came too late is taken and let go: it must not hold the loader's room, which
  // a few such pictures would fill, turning every other picture away.
  EXPECT_EQ(PictureLoader::shared().outstanding(), 0u);
  EXPECT_FALSE(t->hasPixels()) << "the decoded copy nobody draws is still in memory";
  EXPECT_EQ(t->gpuDetail(), 1);
}
