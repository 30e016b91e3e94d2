// Pictures of the running scene asked for through the engine (jb::Screen), as a game takes them:
// at the frame's size, or resampled to the size the game asks for whatever the frame's size is,
// as PNG and JPEG; and no picture at all where no renderer is there to draw one.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Screen.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"
#include "tests/support/Pixels.h"

namespace {

// Red on the left half, blue on the right: where each half ends up tells a crop from a resample.
jb::ScenePtr halves() {
  auto scene = jb::Scene::create();
  const jb::Size size = scene->getContentSize();
  auto left = jb::LayerColor::create({255, 0, 0, 255}, size.width / 2, size.height);
  auto right = jb::LayerColor::create({0, 0, 255, 255}, size.width / 2, size.height);
  right->setPosition(size.width / 2, 0);
  scene->addChild(left);
  scene->addChild(right);
  return scene;
}

jb::Color4B pixel(const SDL_Surface& s, int x, int y) {
  const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

void expectHalves(const SDL_Surface& s) {
  for (int y : {2, s.h / 2, s.h - 3}) {
    const jb::Color4B l = pixel(s, 3, y), r = pixel(s, s.w - 4, y), ml = pixel(s, s.w / 2 - 6, y),
                      mr = pixel(s, s.w / 2 + 6, y);
    for (const jb::Color4B& red : {l, ml}) {
      EXPECT_GT(red.r, 220) << "y " << y;
      EXPECT_LT(red.b, 35) << "y " << y;
    }
    for (const jb::Color4B& blue : {r, mr}) {
      EXPECT_GT(blue.b, 220) << "y " << y;
      EXPECT_LT(blue.r, 35) << "y " << y;
    }
  }
}

TEST(ScreenCapture, AtTheFrameSizeOrResampledToTheSizeAskedFor) {
  jbtest::SceneApp app(halves);
  jbtest::BootOptions o;
  o.width = 320;  // a frame at half the pictures' detail
  o.height = 568;
  jbtest::Headless game(app, o);
  ASSERT_TRUE(game.started());
  game.frames(1);
  jbtest::TempDir out;

  struct Case {
    const char* file;
    int width, height;  // asked for (0: the frame's)
    int expectWidth, expectHeight;
  };
  const Case cases[] = {
      {"frame.png", 0, 0, 320, 568},     {"larger.jpg", 640, 1136, 640, 1136}, {"smaller.png", 160, 284, 160, 284},
      {"same.jpeg", 320, 568, 320, 568}, {"half-asked.png", 640, 0, 320, 568},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = (out.path() / "sub" / c.file).string();
    ASSERT_TRUE(jb::Screen::capture(path, c.width, c.height));
    auto shot = jbtest::loadPixels(path);
    ASSERT_TRUE(shot) << IMG_GetError();
    EXPECT_EQ(shot->w, c.expectWidth);
    EXPECT_EQ(shot->h, c.expectHeight);
    expectHalves(*shot);
  }
  // The one-argument call is the frame's size.
  const std::string plain = (out.path() / "plain.png").string();
  ASSERT_TRUE(jb::Screen::capture(plain));
  auto shot = jbtest::loadPixels(plain);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->w, 320);
  EXPECT_EQ(shot->h, 568);

  // A place that cannot be written: no picture, and the call says so.
  std::filesystem::create_directories(out.path() / "taken.png" / "inside");
  EXPECT_FALSE(jb::Screen::capture((out.path() / "taken.png").string(), 640, 1136));
}

TEST(ScreenCapture, WithoutARendererThereIsNoPicture) {
  jbtest::TempDir out;
  const std::string path = (out.path() / "none.png").string();
  // No runner: nothing installed a capturer.
  EXPECT_FALSE(jb::Screen::capture(path, 640, 1136));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
