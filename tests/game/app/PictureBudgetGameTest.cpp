// A new player's whole first game played with a picture budget nothing fits in: every screen
// change lets go of the pictures of the screens before, and each screen still draws every one of
// its pictures, the same pixels as with the default budget, with no picture missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Harness.h"
#include "tests/support/Pixels.h"
#include "tests/support/RunTool.h"

namespace {

// The script with a screenshot of each screen it expects a picture on, written into `shots`.
std::string withScreenshots(const std::string& script, const std::filesystem::path& shots, int& count) {
  std::ifstream in(script);
  std::string out;
  count = 0;
  for (std::string line; std::getline(in, line);) {
    out += line + "\n";
    if (line.rfind("expect-picture ", 0) == 0)
      out += "screenshot " + (shots / ("shot-" + std::to_string(count++) + ".png")).string() + "\n";
  }
  return out;
}

TEST(PictureBudgetInPlay, EveryScreenOfANewPlayersGameDrawsWholeWhenNothingElseFits) {
  jbtest::TempDir dir;
  struct Run {
    const char* name;
    std::vector<std::string> budget;
  } runs[] = {{"default", {}}, {"tiny", {"--picture-budget", "1"}}};
  int shots = 0;
  for (const Run& run : runs) {
    const auto folder = dir.path() / run.name;
    std::filesystem::create_directories(folder / "save");
    const std::string script = (folder / "play.script").string();
    std::ofstream(script) << withScreenshots(std::string(JB_SOURCE_DIR) + "/examples/new-player.script", folder, shots);
    std::vector<std::string> args = {"--headless", "--software", "--size",  "320x568", "--save-dir",
                                     (folder / "save").string(), "--clock", std::to_string(long(jbtest::kTestEpoch)),
                                     "--script", script};
    args.insert(args.end(), run.budget.begin(), run.budget.end());
    const auto game = jbtest::runGame(args);
    ASSERT_EQ(game.code, 0) << run.name << ": " << game.out;
    EXPECT_EQ(game.out.find("picture"), std::string::npos) << run.name << ": no picture missing or refused\n" << game.out;
  }
  ASSERT_GT(shots, 10) << "the story, the room, the town, the shop and their dialogs";
  for (int i = 0; i < shots; ++i) {
    SCOPED_TRACE("screen " + std::to_string(i));
    const std::string name = "shot-" + std::to_string(i) + ".png";
    jbtest::SurfacePtr normal = jbtest::loadPixels((dir.path() / "default" / name).string());
    jbtest::SurfacePtr tiny = jbtest::loadPixels((dir.path() / "tiny" / name).string());
    ASSERT_TRUE(normal && tiny);
    int worst = 0, differing = 0;
    for (int y = 0; y < normal->h; ++y)
      for (int x = 0; x < normal->w * 4; ++x) {
        const int d = std::abs(int(static_cast<uint8_t*>(normal->pixels)[y * normal->pitch + x]) -
                               int(static_cast<uint8_t*>(tiny->pixels)[y * tiny->pitch + x]));
        worst = std::max(worst, d);
        differing += d > 0;
      }
    // Pictures placed anew on a sheet may round their texture coordinates a hair differently.
    EXPECT_LE(worst, 1);
    EXPECT_LT(differing, normal->w * normal->h / 200);
  }
}

}  // namespace
