// Screenshots encoded by the fast PNG writer read back pixel for pixel as they were, whatever the
// surface's format they come in.
#include <gtest/gtest.h>

#include <random>

#include "engine/graphics/PictureWriter.h"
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
    const std::string error = jb::writePicture(given.get(), path);
    ASSERT_TRUE(error.empty()) << error;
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

}  // namespace
