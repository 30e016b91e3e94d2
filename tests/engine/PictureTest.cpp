// Pictures decoded on demand and drawn from shared sheets must look and behave as pictures loaded
// whole and drawn on their own did: every name resolves to its real size, a sheet draws the same
// pixels, the decoded copy goes once uploaded and comes back after a lost renderer, and pictures
// that are missing or broken still show the labelled card.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "engine/graphics/NinePatchSprite.h"
#include "engine/graphics/PictureBudget.h"
#include "engine/graphics/PictureLoader.h"
#include "engine/graphics/SdlRenderBackend.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureCache.h"
#include "engine/graphics/TextureSheet.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "tests/support/Harness.h"
#include "tests/support/Pixels.h"

using namespace jb;

namespace {

// Names are kept exactly as written, so a trailing space would become part of the name. A file
// that can't be opened gives an empty list rather than an error, and the caller must check the
// count.
std::vector<std::string> manifestPictures() {
  std::ifstream in(std::string(JB_SOURCE_DIR) + "/content/manifest/pictures.txt");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') names.push_back(line);
  return names;
}

// Screens that mix what sheets must get right: pictures cut to a part, mirrored, scaled far down
// (the room's zoom) and up, stretched nine-patches, tinted and faded ones, solid colour between
// pictures, and neighbours packed next to each other on a sheet.
ScenePtr girlsScreen() {
  // Later children are drawn over earlier ones, so the opaque layer goes in first. The small row
  // and the enlarged row use the same eight files, which puts shrinking and stretching of one
  // picture into a single frame.
  auto scene = Scene::create();
  scene->addChild(LayerColor::create({40, 60, 90, 255}));
  const char* parts[] = {"bijo01_base.png", "bijo01_eye_01.png", "bijo01_mouth_01.png", "bijo02_base.png",
                         "bijo_open05.png", "bba41_base2.png", "money.png", "can_pink.png"};
  float x = 30;
  for (const char* part : parts) {
    auto s = Sprite::create(part);
    s->setPosition(x, 120);
    s->setScale(0.28f);
    scene->addChild(s);
    auto big = Sprite::create(part);
    big->setPosition(x + 10, 380);
    big->setScale(1.3f);
    // x runs 30, 68, 106 and on to 296, so the first two large copies stand as they are and the
    // other six are mirrored. Both directions of texture coordinates are therefore compared.
    big->setFlippedX(x > 100);
    scene->addChild(big);
    x += 38;
  }
  // Only a part of the picture is named here. On a sheet that part must be offset by the place the
  // picture was given, and a mistake in the offset would show a neighbour's pixels.
  auto cut = Sprite::create("bijo03_base.png", Rect(20, 30, 60, 90));
  cut->setPosition(260, 220);
  cut->setColor({255, 160, 160});
  cut->setOpacity(180);
  scene->addChild(cut);
  return scene;
}

ScenePtr popupScreen() {
  // One nine-patch is created from its file name alone and the other with a rect as well, so both
  // ways of creating one are drawn stretched. The four buttons stand at x = 50, 122, 194 and 266.
  auto scene = Scene::create();
  scene->addChild(LayerColor::create({250, 240, 230, 255}));
  auto frame = NinePatchSprite::create("popupbg_300-127.png");
  frame->setContentSize({290, 210});
  frame->setPosition(160, 300);
  scene->addChild(frame);
  auto small = NinePatchSprite::create("bg_listcell.png", Rect(10, 10, 20, 20));
  small->setContentSize({120, 40});
  small->setPosition(160, 120);
  scene->addChild(small);
  for (int i = 0; i < 4; ++i) {
    auto button = Sprite::create("homemenu" + std::to_string(i) + ".png");
    button->setPosition(50 + i * 72, 480);
    button->setScale(0.9f);
    scene->addChild(button);
  }
  return scene;
}

// Boots a game of its own for the scene, steps one frame and takes the picture. The caller owns
// the returned surface, which outlives the game, and must test it for null, because a failed
// screenshot is not reported here.
jbtest::SurfacePtr shotOf(const std::function<ScenePtr()>& make, int* drawCalls = nullptr) {
  jbtest::SceneApp app(make);
  jbtest::Headless game(app);
  EXPECT_TRUE(game.started());
  game.frames(1);
  jbtest::SurfacePtr shot = jbtest::screenshotPixels(game);
  // Read after the screenshot, so that the count belongs to the frame that was captured.
  if (drawCalls) *drawCalls = game.runner().lastDrawCalls();
  return shot;
}

// The largest difference of one channel between two frames, and how many pixels differ at all.
std::pair<int, int> compare(const SDL_Surface& a, const SDL_Surface& b) {
  // Walks the size of the first frame, so the second must be at least as large, and both must have
  // four bytes a pixel. Alpha is ignored. For example, (10, 20, 30) against (12, 20, 25) gives d =
  // 5: worst becomes at least 5 and differing goes up by one, not by two.
  int worst = 0, differing = 0;
  for (int y = 0; y < a.h; ++y) {
    const auto* pa = static_cast<const uint8_t*>(a.pixels) + y * a.pitch;
    const auto* pb = static_cast<const uint8_t*>(b.pixels) + y * b.pitch;
    for (int x = 0; x < a.w; ++x) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(pa[x * 4 + c]) - int(pb[x * 4 + c])));
      worst = std::max(worst, d);
      differing += d > 0;
    }
  }
  return {worst, differing};
}

}  // namespace

// Asks the cache for each name in the manifest and holds the size the texture reports against the
// size of the decoded file. No game is booted here, so the content root has to be set by hand
// before the first lookup.
TEST(Pictures, EveryPictureOfThePackResolvesToTheSizeItDecodesTo) {
  const auto names = manifestPictures();
  // Without this an unreadable or nearly empty manifest would leave the loop with little to check,
  // and the test would pass.
  ASSERT_GT(names.size(), 100u);
  FileUtils::shared().setContentRoot(JB_CONTENT_DIR);
  TextureCache::shared().removeAll();
  // Failures are gathered into one string instead of stopping at the first, so a single run names
  // all the pictures that are wrong.
  std::string wrong;
  for (const std::string& name : names) {
    TexturePtr t = TextureCache::shared().addImage(name);
    if (t->isPlaceholder()) {
      wrong += "\n  " + name + ": placeholder";
      continue;
    }
    jbtest::SurfacePtr decoded = jbtest::loadPixels(FileUtils::shared().fullPathForFilename(name));
    if (!decoded || decoded->w != t->pixelWidth() || decoded->h != t->pixelHeight()) {
      wrong += "\n  " + name + ": header " + std::to_string(t->pixelWidth()) + "x" + std::to_string(t->pixelHeight());
      continue;
    }
    if (Sprite::create(name)->pictureName() != name) wrong += "\n  " + name + ": found under another name";
  }
  EXPECT_TRUE(wrong.empty()) << wrong;
  TextureCache::shared().removeAll();
}

// Writes one small picture in both formats, then damaged or missing variants, and asks only for
// the size. Width and height differ (37 and 23), so swapping them would be noticed.
TEST(Pictures, HeadersGiveTheSizeOfPngAndJpegAndRefuseTheRest) {
  jbtest::TempDir dir;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
  const std::string png = dir.str() + "/a.png", jpg = dir.str() + "/a.jpg";
  ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
  ASSERT_EQ(IMG_SaveJPG(s, jpg.c_str(), 80), 0);
  SDL_FreeSurface(s);
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  auto write = [&](const std::string& name, const std::string& content) {
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the path is handed back.
    std::ofstream(dir.str() + "/" + name, std::ios::binary) << content;
    return dir.str() + "/" + name;
  };
  // Cut to 20 bytes, the PNG keeps its signature (8), the length and type of its first chunk (8)
  // and the width (4), but not the height. A reader must refuse it rather than report half a size.
  struct Case {
    std::string path;
    bool readable;
    int width, height;
  } cases[] = {
      {png, true, 37, 23},
      {jpg, true, 37, 23},
      {write("cut.png", bytes.substr(0, 20)), false, 0, 0},
      {write("text.png", "not a picture at all, only words"), false, 0, 0},
      {write("empty.png", ""), false, 0, 0},
      {dir.str() + "/absent.png", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int w = 0, h = 0;
    EXPECT_EQ(PictureLoader::readSize(c.path, w, h), c.readable);
    // The zeros in the refused rows are fillers: what readSize leaves in w and h after a refusal
    // is not checked.
    if (c.readable) {
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
    }
  }
}

// Draws the same screen twice, first with sheets off and then with them on, and compares pixels
// and draw calls. The cache is emptied before each run, otherwise the second would reuse textures
// set up under the other setting.
TEST(Pictures, ASheetDrawsTheSamePixelsAsPicturesOfTheirOwnInFewerCalls) {
  const std::pair<const char*, std::function<ScenePtr()>> screens[] = {{"girls", girlsScreen}, {"popup", popupScreen}};
  for (const auto& [name, make] : screens) {
    SCOPED_TRACE(name);
    TextureCache::shared().removeAll();
    TextureSheet::setEnabled(false);
    int aloneCalls = 0, sheetCalls = 0;
    jbtest::SurfacePtr alone = shotOf(make, &aloneCalls);
    TextureCache::shared().removeAll();
    // Sheets are on again before the first ASSERT of the loop, so a failed assertion can't leave
    // them off for the tests that follow.
    TextureSheet::setEnabled(true);
    jbtest::SurfacePtr sheet = shotOf(make, &sheetCalls);
    ASSERT_TRUE(alone && sheet);
    const auto [worst, differing] = compare(*alone, *sheet);
    // Texture coordinates on a sheet round a hair differently: at most one step on a few edges.
    EXPECT_LE(worst, 1);
    // At most one pixel in 500 may differ: a shot of 1000 by 500 must have fewer than 1000 such
    // pixels. The limit of one step alone would let a faint shift of the whole frame pass.
    EXPECT_LT(differing, alone->w * alone->h / 500);
    EXPECT_LT(sheetCalls, aloneCalls);
  }
  TextureCache::shared().removeAll();
}

// Holds on to one texture while the renderer under it is replaced. GPU copies die with their
// renderer and the decoded copy is already gone by then, so the second shot can only be right if
// the pixels are fetched again.
TEST(Pictures, TheDecodedCopyGoesOnceUploadedAndALostRendererRedrawsTheSame) {
  TextureCache::shared().removeAll();
  jbtest::SceneApp app(girlsScreen);
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  game.frames(1);
  TexturePtr base = TextureCache::shared().find("bijo01_base.png");
  ASSERT_TRUE(base);
  EXPECT_FALSE(base->hasPixels()) << "named but not drawn yet: nothing decoded";
  jbtest::SurfacePtr first = jbtest::screenshotPixels(game);
  ASSERT_TRUE(first);
  EXPECT_FALSE(base->hasPixels()) << "on the GPU now: the decoded copy is let go";
  ASSERT_TRUE(game.runner().recreateRenderer());
  jbtest::SurfacePtr again = jbtest::screenshotPixels(game);
  ASSERT_TRUE(again);
  const auto [worst, differing] = compare(*first, *again);
  // Both shots are drawn in the same way, with sheets in the same setting, so no rounding
  // allowance is made here, unlike in the comparison of sheets with single pictures.
  EXPECT_EQ(worst, 0);
  EXPECT_EQ(differing, 0);
  EXPECT_FALSE(base->hasPixels());
  TextureCache::shared().removeAll();
}

TEST(Pictures, AStreamedFrameLeavesOutWhatIsStillDecodingAndALaterFrameShowsIt) {
  TextureCache::shared().removeAll();
  jbtest::SceneApp app(popupScreen);
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  game.frames(1);
  // The queue is filled once and submitted again and again, so what changes between submits is
  // which pictures have arrived, not what the scene asks for.
  RenderQueue queue;
  Director::shared().drawScene(queue);
  SdlRenderBackend stream(game.runner().renderer(), SdlRenderBackend::Pictures::Stream);
  stream.submit(queue);
  EXPECT_GT(stream.lastLeftOut(), 0) << "a streamed frame never waits for a decode";
  PictureLoader::shared().drain();
  // Several submits are allowed after the drain, as arrival may take more than one frame. The cap
  // of 20 turns a picture that never arrives into a failure of the next check instead of an
  // endless loop.
  for (int frame = 0; frame < 20 && stream.lastLeftOut() > 0; ++frame) stream.submit(queue);
  EXPECT_EQ(stream.lastLeftOut(), 0) << "every picture arrives within a few frames";
  // A second backend on the same renderer finds the copies the first one uploaded, which shows
  // that they don't belong to the backend that made them.
  SdlRenderBackend complete(game.runner().renderer(), SdlRenderBackend::Pictures::Complete);
  complete.submit(queue);
  EXPECT_EQ(complete.lastUploads(), 0) << "nothing left to upload";
  // The expected count is worked out from the queue itself, so a picture silently skipped by the
  // complete backend would make the two numbers disagree.
  EXPECT_EQ(complete.lastDrawCalls(), drawCallsOf(queue, complete.drawsColourUntextured()));
  TextureCache::shared().removeAll();
}

TEST(Pictures, APictureWhoseHeaderReadsButWhosePixelsDoNotShowsThePlaceholderCard) {
  jbtest::TempDir content;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  const std::string whole = content.str() + "/whole.png";
  ASSERT_EQ(IMG_SavePNG(s, whole.c_str()), 0);
  SDL_FreeSurface(s);
  std::ifstream in(whole, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Of the 60 bytes, 33 are the PNG signature and the whole header chunk, so the size of 300 by
  // 200 still reads. The rest breaks off long before the pixel data is complete.
  std::ofstream(content.str() + "/broken.png", std::ios::binary) << bytes.substr(0, 60);

  // Warnings are remembered for the whole process, so an earlier one would satisfy the check below
  // without this test having caused it.
  resetWarnOnce();
  TextureCache::shared().removeAll();
  jbtest::SceneApp app([] {
    auto scene = Scene::create();
    auto sprite = Sprite::create("broken.png");
    sprite->setPosition(160, 284);
    scene->addChild(sprite);
    return scene;
  });
  jbtest::BootOptions options;
  options.contentDir = content.str();
  jbtest::Headless game(app, options);
  ASSERT_TRUE(game.started());
  TexturePtr broken = TextureCache::shared().find("broken.png");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->pixelWidth(), 300) << "laid out at the size its header gives";
  game.frames(1);
  jbtest::SurfacePtr rgba = jbtest::screenshotPixels(game);
  ASSERT_TRUE(rgba);
  EXPECT_TRUE(broken->isPlaceholder());
  EXPECT_TRUE(wasWarnedOnce("picture:broken.png"));
  // Looks 60 pixels above and 100 left of the centre of the shot. The intact file would give red 0
  // there, and so would the black background if nothing were drawn; the check on red rules out
  // both.
  const auto* p = static_cast<const uint8_t*>(rgba->pixels) + (rgba->h / 2 - 60) * rgba->pitch + (rgba->w / 2 - 100) * 4;
  EXPECT_GT(p[0], 200) << "the pink card, not the blue the file was meant to be";
  EXPECT_LT(p[2], 240);
  TextureCache::shared().removeAll();
}

TEST(Pictures, ASheetThatGrowsKeepsThePixelsOfEveryPictureAlreadyOnIt) {
  // Drawn into and read back on the CPU, so every pixel can be compared exactly.
  SDL_Surface* canvas =
      SDL_CreateRGBSurfaceWithFormat(0, TextureSheet::kWidth, TextureSheet::kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(canvas);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
  ASSERT_TRUE(renderer);
  std::mt19937 random(19);
  std::vector<TexturePtr> pictures;
  // Makes a picture of random bytes, alpha included, so that a row copied to the wrong place is
  // practically sure to differ. The list keeps each texture alive and able to give its own pixels
  // for the comparison at the end.
  auto make = [&](int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
      auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < w * 4; ++x) row[x] = uint8_t(random());
    }
    auto t = std::make_shared<Texture>("grows" + std::to_string(pictures.size()), s);
    t->setSheetable(true);
    pictures.push_back(t);
    return t;
  };
  // Sheets of earlier tests may still take pictures: large ones fill them until one starts anew.
  constexpr int kFull = TextureSheet::kWidth * TextureSheet::kHeight;
  TexturePtr first;
  TextureSheet* sheet = nullptr;
  // A sheet already at full size can't be seen to grow, so large pictures are handed out until one
  // lands on a smaller sheet. If 16 are not enough, the start area equals kFull and the check
  // after the growth loop fails.
  for (int i = 0; i < 16 && (!sheet || sheet->width() * sheet->height() == kFull); ++i) {
    first = make(500, 500);
    sheet = TextureSheet::sheetFor(*first);
  }
  ASSERT_TRUE(sheet);
  const int startArea = sheet->width() * sheet->height();
  ASSERT_TRUE(sheet->upload(*first, renderer));
  // Each picture goes up as soon as it is placed, so every growth has a GPU copy to carry over.
  int growths = 0;
  // Sides run from 8 to 127, which mixes small and large gaps on the sheet. The loop ends when the
  // sheet reaches its full area, when a picture is sent to another sheet, or after 400 pictures.
  for (int i = 0; i < 400 && sheet->width() * sheet->height() < kFull; ++i) {
    const int area = sheet->width() * sheet->height();
    TexturePtr t = make(int(8 + random() % 120), int(8 + random() % 120));
    if (TextureSheet::sheetFor(*t) != sheet) break;
    ASSERT_TRUE(sheet->upload(*t, renderer));
    // The area was taken before the picture was placed, so a growth counts whether placing or
    // uploading caused it.
    growths += sheet->width() * sheet->height() > area;
  }
  EXPECT_LT(startArea, kFull) << "a sheet starts smaller than it may grow";
  EXPECT_GE(growths, 3);

  SDL_Texture* gpu = sheet->gpuTexture(renderer);
  ASSERT_TRUE(gpu);
  const int w = sheet->width(), h = sheet->height();
  // With blending on, the random alpha values would mix the pictures with the canvas and no row
  // would match. The target rect has the sheet's own size, so nothing is scaled either.
  SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_NONE);
  const SDL_Rect all{0, 0, w, h};
  ASSERT_EQ(SDL_RenderCopy(renderer, gpu, nullptr, &all), 0);
  std::vector<uint8_t> read(size_t(w) * size_t(h) * 4);
  ASSERT_EQ(SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_RGBA32, read.data(), w * 4), 0);
  int checked = 0, wrong = 0;
  for (const TexturePtr& t : pictures) {
    // The pictures used to fill older sheets are in the list too, as is the one that ended the
    // loop by going elsewhere. They have no pixels in this read-back.
    if (t->sheet() != sheet) continue;
    EXPECT_TRUE(sheet->holds(*t, renderer)) << t->name();
    const SDL_Surface* own = t->surface();
    for (int y = 0; y < t->pixelHeight(); ++y) {
      const uint8_t* mine = static_cast<const uint8_t*>(own->pixels) + y * own->pitch;
      // Turns a place on the sheet into a byte offset. On a sheet 1024 wide, row 3 of a picture at
      // (10, 20) starts at ((20 + 3) * 1024 + 10) * 4 = 94248.
      const uint8_t* there = read.data() + (size_t(t->sheetY() + y) * size_t(w) + size_t(t->sheetX())) * 4;
      wrong += std::memcmp(mine, there, size_t(t->pixelWidth()) * 4) != 0;
    }
    ++checked;
  }
  // Guards against a pass in which hardly any picture was compared.
  EXPECT_GT(checked, 20);
  EXPECT_EQ(wrong, 0) << "rows of pictures that differ from their own pixels after the sheet grew";
  // The order matters. The textures go first and the engine drops what it holds for this renderer
  // while the renderer still exists, since SDL destroys a renderer's textures along with it. The
  // canvas goes last because the software renderer draws into it.
  first.reset();
  pictures.clear();
  Texture::forgetRenderer(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(canvas);
}

TEST(Pictures, AColourLayerOverAFullSheetStillDimsWhatIsUnderIt) {
  // Solid colour quads are drawn from a two-texel white picture; placed late, far into a grown
  // sheet, and stretched over the whole screen, it must still cover it with its colour.
  TextureCache::shared().removeAll();
  // The white picture lives for the whole process: a test run before this one has already placed
  // it near the start of some sheet. Off its sheet it is placed again when first drawn here.
  const TexturePtr white = TextureCache::white();
  if (TextureSheet* earlier = white->sheet()) earlier->release(*white);
  std::mt19937 random(5);
  std::vector<TexturePtr> fillers;
  jbtest::SceneApp app([&] {
    auto scene = Scene::create();
    for (int i = 0; i < 30; ++i) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
      for (int y = 0; y < 200; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < 800; ++x) row[x] = uint8_t(random() | (x % 4 == 3 ? 0xff : 0));
      }
      auto t = std::make_shared<Texture>("filler" + std::to_string(i), s);
      t->setSheetable(true);
      fillers.push_back(t);
      auto sprite = Sprite::createWithTexture(t);
      sprite->setScale(0.05f);
      sprite->setPosition(10 + i * 10, 20);
      scene->addChild(sprite);
    }
    return scene;
  });
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  game.frames(1);
  ASSERT_TRUE(jbtest::screenshotPixels(game));  // the fillers take the start of the sheet
  auto scene = Director::shared().getRunningScene();
  // Drawn first, a filler makes the frame draw from the fillers' sheet before the white is placed.
  auto first = Sprite::createWithTexture(fillers.front());
  first->setScale(0.05f);
  first->setPosition(5, 5);
  scene->addChild(first, -2);
  scene->addChild(LayerColor::create({200, 40, 40, 255}), -1);
  scene->addChild(LayerColor::create({0, 0, 0, 128}), 10);
  game.frames(1);
  jbtest::SurfacePtr shot = jbtest::screenshotPixels(game);
  ASSERT_TRUE(shot);
  TextureSheet* sheet = TextureSheet::sheetFor(*TextureCache::white());
  ASSERT_TRUE(sheet);
  EXPECT_GT(TextureCache::white()->sheetX(), 1000) << "the white picture sits far into its sheet";
  const auto* p = static_cast<const uint8_t*>(shot->pixels) + (shot->h / 2) * shot->pitch + (shot->w / 2) * 4;
  EXPECT_NEAR(p[0], 200 * 127 / 255, 3) << "red under half black";
  EXPECT_NEAR(p[1], 40 * 127 / 255, 3);
  TextureCache::shared().removeAll();
}

TEST(Pictures, APictureHalfOffTheScreenShowsTheHalfThatIsOnIt) {
  // The software renderer is handed only what shows of a quad; the cut must keep each texel where
  // it was. Four quadrants of colour, the picture centred on the screen's left edge.
  TextureCache::shared().removeAll();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGBA32);
  const Uint32 quadrant[4] = {SDL_MapRGBA(s->format, 255, 0, 0, 255), SDL_MapRGBA(s->format, 0, 255, 0, 255),
                              SDL_MapRGBA(s->format, 0, 0, 255, 255), SDL_MapRGBA(s->format, 255, 255, 0, 255)};
  // q % 2 picks the column and q / 2 the row: red top left, green top right, blue bottom left,
  // yellow bottom right. Red and blue are the half that falls off the screen.
  for (int q = 0; q < 4; ++q) {
    SDL_Rect r{(q % 2) * 400, (q / 2) * 300, 400, 300};
    SDL_FillRect(s, &r, quadrant[q]);
  }
  auto picture = std::make_shared<Texture>("quadrants", s);
  jbtest::SceneApp app([&] {
    auto scene = Scene::create();
    auto sprite = Sprite::createWithTexture(picture);
    sprite->setPosition(0, Director::shared().getVisibleSize().height / 2);
    scene->addChild(sprite);
    return scene;
  });
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  game.frames(1);
  jbtest::SurfacePtr shot = jbtest::screenshotPixels(game);
  ASSERT_TRUE(shot);
  const float scale = View::shared().scaleX() / View::shared().contentScaleFactor();  // screen px per texel
  // The sizes on the screen of half the picture, 400 by 300 texels. At half a screen pixel per
  // texel they would be 200 and 150. The probes stay 3 or 4 pixels away from edges, where
  // filtering could mix colours.
  const int mid = shot->h / 2, halfW = int(400 * scale), halfH = int(300 * scale);
  auto at = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // If the cut squeezed the whole texture into the visible half, this point next to the screen's
  // edge would be red instead of green.
  EXPECT_EQ(at(3, mid - halfH / 2), (std::array<int, 3>{0, 255, 0})) << "the top right quarter, from its left edge";
  EXPECT_EQ(at(halfW - 4, mid - halfH / 2), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(at(3, mid + halfH / 2), (std::array<int, 3>{255, 255, 0})) << "the bottom right quarter";
  EXPECT_EQ(at(halfW - 4, mid + halfH - 4), (std::array<int, 3>{255, 255, 0}));
  // Black is the clear colour, so this shows that the visible half is not stretched to the right.
  EXPECT_EQ(at(halfW + 4, mid), (std::array<int, 3>{0, 0, 0})) << "nothing past the picture's right edge";
  TextureCache::shared().removeAll();
}

TEST(Pictures, ATurnedPictureHalfOffTheScreenShowsWhatItShowsWhollyOnIt) {
  // Turned a quarter or a half, the texture runs across the quad another way; the cut part must
  // show the same texels as the picture drawn whole in the middle of the screen.
  for (const float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE("turned " + std::to_string(int(turn)));
    auto shotAt = [&](float x) {
      TextureCache::shared().removeAll();
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGBA32);
      for (int q = 0; q < 4; ++q) {
        SDL_Rect r{(q % 2) * 400, (q / 2) * 300, 400, 300};
        // Gives blue, red, green and yellow for q = 0 to 3. The first would be black without its
        // own rule, and then could not be told from the background.
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, q & 1 ? 255 : 0, q & 2 ? 255 : 0, q == 0 ? 255 : 0, 255));
      }
      auto picture = std::make_shared<Texture>("quadrants", s);
      jbtest::SceneApp app([&] {
        auto scene = Scene::create();
        auto sprite = Sprite::createWithTexture(picture);
        sprite->setPosition(x, Director::shared().getVisibleSize().height / 2);
        sprite->setRotation(turn);
        scene->addChild(sprite);
        return scene;
      });
      jbtest::Headless game(app);
      EXPECT_TRUE(game.started());
      game.frames(1);
      return jbtest::screenshotPixels(game);
    };
    jbtest::SurfacePtr whole = shotAt(Director::shared().getVisibleSize().width / 2);
    jbtest::SurfacePtr cut = shotAt(0);
    ASSERT_TRUE(whole && cut);
    const int mid = cut->h / 2, centre = whole->w / 2;
    // Uses 300 texels, half the shorter side, because a quarter turn makes the picture 600 wide.
    // With this reach the probes lie inside the picture at all four angles.
    const int reach = int(300 * View::shared().scaleX() / View::shared().contentScaleFactor());
    auto at = [](const SDL_Surface& shot, int x, int y) {
      const auto* p = static_cast<const uint8_t*>(shot.pixels) + y * shot.pitch + x * 4;
      return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // In the cut shot the picture's centre is at x = 0, so column dx there matches column centre +
    // dx in the whole one. The columns lie near the cut, midway and near the far edge; the rows
    // lie on both sides of the middle, so two quadrants are seen at each angle.
    for (int dx : {3, reach / 2, reach - 4})
      for (int dy : {-reach / 2, reach / 2})
        EXPECT_EQ(at(*cut, dx, mid + dy), at(*whole, centre + dx, mid + dy)) << "at " << dx << ", " << dy;
  }
  TextureCache::shared().removeAll();
}

TEST(Pictures, AFullScreenPictureDrawnLargerKeepsEveryColumnInPlace) {
  // Wider than the game's 640, the story's full-screen pictures are magnified; each column of
  // texels must land where the scale puts it over the whole picture, not drift in one of the
  // two triangles that make its quad (it drifted by hundreds of texels there).
  TextureCache::shared().removeAll();
  constexpr int kBands = 16, kWidth = 640, kHeight = 1136;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  auto bandColour = [](int band) { return std::array<int, 3>{band * 16, 255 - band * 16, band % 2 ? 255 : 0}; };
  for (int band = 0; band < kBands; ++band) {
    const SDL_Rect r{band * kWidth / kBands, 0, kWidth / kBands, kHeight};
    const auto c = bandColour(band);
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), 255));
  }
  auto picture = std::make_shared<Texture>("bands", s);
  constexpr float kMagnified = 1.0f;
  jbtest::SceneApp app([&] {
    auto scene = Scene::create();
    auto sprite = Sprite::createWithTexture(picture);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    sprite->setScale(kMagnified);
    scene->addChild(sprite);
    return scene;
  });
  jbtest::BootOptions options;
  options.width = 720;
  options.height = 1278;
  jbtest::Headless game(app, options);
  ASSERT_TRUE(game.started());
  game.frames(1);
  jbtest::SurfacePtr shot = jbtest::screenshotPixels(game);
  ASSERT_TRUE(shot);
  const float texel = kMagnified * View::shared().scaleX() / View::shared().contentScaleFactor();  // screen px
  const float bandWidth = texel * kWidth / kBands;
  for (int band = 0; (band + 1) * bandWidth <= float(shot->w); ++band)
    for (const int y : {4, shot->h / 4, shot->h / 2, shot->h - 5}) {
      const int x = int((band + 0.5f) * bandWidth);
      const auto* p = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
      EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), bandColour(band)) << "band " << band << " at " << x << ", " << y;
    }
  TextureCache::shared().removeAll();
}

namespace {

// The girls over a room tile (a picture too large for a sheet, drawn at a detail level).
ScenePtr roomAndGirlsScreen() {
  ScenePtr scene = girlsScreen();
  auto tile = Sprite::create("room1.png");
  tile->setPosition(160, 500);
  tile->setScale(0.3f);
  scene->addChild(tile, -1);
  return scene;
}

// The popup's frame and buttons alone, drawn from pictures only.
ScenePtr buttonsScreen() {
  ScenePtr scene = popupScreen();
  scene->getChildren().front()->setVisible(false);  // its solid colour background
  return scene;
}

// The picture budget set for one test and put back afterwards.
struct BudgetScope {
  explicit BudgetScope(size_t bytes) : before(PictureBudget::shared().limit()) { PictureBudget::shared().setLimit(bytes); }
  ~BudgetScope() { PictureBudget::shared().setLimit(before); }
  size_t before;
};

}  // namespace

TEST(PictureBudget, PicturesOfAScreenNotShowingGiveWayAndDrawTheSamePixelsWhenTheyComeBack) {
  TextureCache::shared().removeAll();
  jbtest::SceneApp app(roomAndGirlsScreen);
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  game.frames(1);
  jbtest::SurfacePtr before = jbtest::screenshotPixels(game);
  ASSERT_TRUE(before);
  const std::vector<std::string> roomPictures = {"room1.png", "bijo01_base.png", "bijo02_base.png", "money.png"};
  // Held in a copy of its own or on a sheet.
  auto held = [](const std::string& name) {
    TexturePtr t = TextureCache::shared().find(name);
    return t->heldBytes() + (t->sheet() ? t->sheet()->heldBytes() : 0);
  };
  for (const auto& name : roomPictures) ASSERT_GT(held(name), 0u) << name;
  const size_t heldByTheRoom = PictureBudget::shared().held();

  // Nothing fits: every picture the frame on screen does not draw gives way.
  BudgetScope tiny(1);
  Director::shared().replaceScene(buttonsScreen());
  game.frames(1);
  jbtest::SurfacePtr popup = jbtest::screenshotPixels(game);
  ASSERT_TRUE(popup);
  for (const auto& name : roomPictures) {
    EXPECT_EQ(held(name), 0u) << name;
    EXPECT_EQ(TextureCache::shared().find(name)->sheet(), nullptr) << name << ": its sheet went with it";
  }
  EXPECT_LT(PictureBudget::shared().held(), heldByTheRoom) << "only the popup's pictures are held";
  EXPECT_GT(PictureBudget::shared().held(), 0u) << "the screen showing keeps its own, whatever the budget";
  EXPECT_FALSE(TextureCache::shared().find("homemenu0.png")->isPlaceholder());

  struct Return {
    const char* how;
    std::function<void()> before;
  } returns[] = {
      {"drawn again", [] {}},
      {"drawn again on a new renderer", [&] { ASSERT_TRUE(game.runner().recreateRenderer()); }},
  };
  for (const Return& r : returns) {
    SCOPED_TRACE(r.how);
    Director::shared().replaceScene(buttonsScreen());
    game.frames(1);
    ASSERT_TRUE(jbtest::screenshotPixels(game));  // the room's pictures give way again
    r.before();
    Director::shared().replaceScene(roomAndGirlsScreen());
    game.frames(1);
    // Streamed as a first showing is: no frame waits for the decodes, and they all arrive.
    RenderQueue queue;
    Director::shared().drawScene(queue);
    SdlRenderBackend stream(game.runner().renderer(), SdlRenderBackend::Pictures::Stream);
    stream.submit(queue);
    EXPECT_GT(stream.lastLeftOut(), 0) << "decoded again, not kept";
    for (int frame = 0; frame < 60 && stream.lastLeftOut() > 0; ++frame) {
      PictureLoader::shared().drain();
      stream.submit(queue);
    }
    EXPECT_EQ(stream.lastLeftOut(), 0);
    jbtest::SurfacePtr after = jbtest::screenshotPixels(game);
    ASSERT_TRUE(after);
    const auto [worst, differing] = compare(*before, *after);
    // Placed on a sheet anew, a picture's texture coordinates may round a hair differently.
    EXPECT_LE(worst, 1);
    EXPECT_LT(differing, before->w * before->h / 500);
  }
  TextureCache::shared().removeAll();
}
