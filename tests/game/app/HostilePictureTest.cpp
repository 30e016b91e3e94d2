// Pictures whose headers claim more than can be afforded, in place of a picture the first screen
// shows: the game refuses each from its header before decoding anything, says so once with the
// file and what it claims, draws the labelled placeholder and plays on; the content check names
// every such file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/DataFixtures.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/Pixels.h"
#include "tests/support/RunTool.h"

namespace {

using jbtest::ContentCopy;
using jbtest::TempDir;

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Pixels of the placeholder card's pink (drawn at 220 of 255 alpha over black) in a screenshot.
int placeholderPixels(const std::string& shot) {
  jbtest::SurfacePtr pixels = jbtest::loadPixels(shot);
  if (!pixels) return -1;
  int pink = 0;
  for (int y = 0; y < pixels->h; ++y)
    for (int x = 0; x < pixels->w; ++x) {
      const auto* p = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
      if (p[0] > 200 && p[0] < 240 && p[1] > 85 && p[1] < 120 && p[2] > 150 && p[2] < 190) ++pink;
    }
  return pink;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::remove(path);  // the copy links the shipped file: never write through it
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

jbtest::ToolRun firstLaunch(const ContentCopy& content, const std::string& shot) {
  TempDir save;
  return jbtest::runGame({"--headless", "--software", "--content", content.path().string(), "--save-dir", save.str(),
                          "--seconds", "0.2", "--screenshot", shot});
}

TEST(HostilePictures, TheStoryPictureClaimingTooMuchIsRefusedFromItsHeaderAndThePlaceholderDrawn) {
  // The opening story's first picture fills most of the first screen a new player sees.
  const std::string picture = "op_01.png";
  TempDir out;
  ContentCopy shipped;
  const auto normal = firstLaunch(shipped, out.str() + "/normal.png");
  ASSERT_EQ(normal.code, 0) << normal.out;
  const int pinkNormally = placeholderPixels(out.str() + "/normal.png");
  ASSERT_GE(pinkNormally, 0);
  for (const auto& hostile : jbtest::hostilePictures()) {
    SCOPED_TRACE(hostile.name);
    ContentCopy content;
    writeBytes(content.path() / picture, hostile.bytes);
    const std::string shot = out.str() + "/" + hostile.name + ".png";
    const auto run = firstLaunch(content, shot);
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(occurrences(run.out, hostile.refusal), 1u) << run.out;
    EXPECT_EQ(occurrences(run.out, "picture \"" + picture + "\""), 1u) << run.out;
    EXPECT_NE(run.out.find((content.path() / picture).string()), std::string::npos) << "names the file: " << run.out;
    EXPECT_GT(placeholderPixels(shot), pinkNormally + 2000) << "the card stands where the picture would be";
  }
}

TEST(HostilePictures, TheContentCheckNamesEveryPictureTheGameWouldRefuse) {
  TempDir pack;
  // A good picture beside them is not reported.
  writeBytes(pack.path() / "fine.png", [] {
    TempDir scratch;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 1, 2, 3, 255));
    const std::string path = scratch.str() + "/fine.png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return jbtest::readFile(path);
  }());
  const auto hostile = jbtest::hostilePictures();
  for (const auto& h : hostile) writeBytes(pack.path() / "sub" / h.name, h.bytes);
  const auto check = jbtest::runTool({"check-pictures", pack.str()});
  EXPECT_EQ(check.code, 1) << check.out;
  for (const auto& h : hostile) {
    SCOPED_TRACE(h.name);
    EXPECT_EQ(occurrences(check.out, std::string("sub/") + h.name + ": " + h.refusal), 1u) << check.out;
  }
  EXPECT_EQ(check.out.find("fine.png"), std::string::npos) << check.out;

  // A header that reads but pixels that do not: the check decodes what the header allows.
  writeBytes(pack.path() / "sub" / "damaged.png", jbtest::pngClaiming(64, 64));
  EXPECT_NE(jbtest::runTool({"check-pictures", pack.str()}).out.find("sub/damaged.png: claims 64 x 64 pixels but its pixels do not decode"),
            std::string::npos);

  const auto shippedCheck = jbtest::runTool({"check-pictures", JB_CONTENT_DIR});
  EXPECT_EQ(shippedCheck.code, 0) << shippedCheck.out;
}

}  // namespace
