// Screenshots written by the fast PNG writer read back pixel for pixel as they were, whatever the
// surface's format, and a write that the disk does not take is a failure with its reason.
#include <gtest/gtest.h>

#include <random>

#include "engine/graphics/PngWriter.h"
#include "tests/support/Harness.h"
#include "tests/support/Pixels.h"

namespace {

TEST(ScreenshotPng, ReadsBackTheSamePixelsFromEveryFormatAScreenshotComesIn) {
  std::mt19937 random(11);
  jbtest::TempDir dir;
  for (Uint32 format : {SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_RGBA32}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    // Odd sizes: rows whose pitch is not their width times the pixel size.
    jbtest::SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(picture);
    for (int y = 0; y < picture->h; ++y)
      for (int x = 0; x < picture->w * 4; ++x)
        static_cast<uint8_t*>(picture->pixels)[y * picture->pitch + x] = x % 4 == 3 ? 255 : uint8_t(random());
    jbtest::SurfacePtr given(SDL_ConvertSurfaceFormat(picture.get(), format, 0));
    ASSERT_TRUE(given);
    const std::string path = dir.str() + "/shot.png";
    std::string error;
    ASSERT_TRUE(jb::writeScreenshotPng(given.get(), path, error)) << error;
    jbtest::SurfacePtr back = jbtest::loadPixels(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->w, picture->w);
    ASSERT_EQ(back->h, picture->h);
    int differing = 0;
    for (int y = 0; y < picture->h; ++y)
      for (int x = 0; x < picture->w * 4; ++x)
        differing += static_cast<uint8_t*>(back->pixels)[y * back->pitch + x] !=
                     static_cast<uint8_t*>(picture->pixels)[y * picture->pitch + x];
    EXPECT_EQ(differing, 0);
  }
}

TEST(ScreenshotPng, AWriteTheDiskDoesNotTakeFailsWithItsReason) {
  jbtest::SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 24, SDL_PIXELFORMAT_RGB24));
  ASSERT_TRUE(frame);
  std::mt19937 random(3);
  for (int i = 0; i < frame->h * frame->pitch; ++i) static_cast<uint8_t*>(frame->pixels)[i] = uint8_t(random());
  struct Case {
    const char* path;
    const char* says;
  } cases[] = {{"/dev/full", "Write Error"}, {"/nonexistent-folder/shot.png", "cannot open it for writing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(jb::writeScreenshotPng(frame.get(), c.path, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
