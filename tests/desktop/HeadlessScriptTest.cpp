// The headless runner's input scripts, driven against the engine's demo scene: every command does
// what it says, bad lines exit 2 naming the line, unmet expectations exit 4, and the demo shows
// what it should (labels, digit counter, progress, particles, a working button).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "desktop/DemoApp.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/platform/View.h"
#include "engine/system/GameClock.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "tests/support/Harness.h"
#include "tests/support/Pixels.h"

using namespace jb;

namespace {

// Starts the demo app without a window for each test and checks it in two ways: by looking up
// nodes and pixels directly, and by feeding script text to the runner. A script goes through
// run(), which writes it to a file in the test's own temporary directory, has the runner play it
// against the live game, and hands back the exit code and the stderr text. Scripts run in one test
// share one game, so presses, clock jumps and added nodes carry over from one run() to the next.
// The press counter label, read through presses(), shows whether input reached the button.
class HeadlessScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = std::make_unique<jbtest::Headless>(app_);
    ASSERT_TRUE(game_->started());
  }
  // The game was built on app_, so it goes first, while the app and the temporary directory still
  // exist.
  void TearDown() override { game_.reset(); }

  // Runs `text` as a script; returns the exit code, with what went to stderr in `errors`.
  int run(const std::string& text, std::string* errors = nullptr) {
    // The name is fixed because the expected messages quote it, as in "script.txt:2:". Each call
    // overwrites the script before it.
    const std::string path = dir_.str() + "/script.txt";
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // the runner opens the file.
    std::ofstream(path) << text;
    // Capturing takes stderr away from the console even when the caller passes no `errors`; a test
    // that wants the messages in its failure output has to ask for them.
    testing::internal::CaptureStderr();
    const int code = game_->runner().runScript(path);
    const std::string err = testing::internal::GetCapturedStderr();
    if (errors) *errors = err;
    return code;
  }
  std::string presses() {
    // A missing label gives an empty string, so a comparison fails with a readable message instead
    // of a null dereference.
    auto node = game_->byName("demo-presses");
    return node ? node->displayedText() : "";
  }

  jbtest::TempDir dir_;
  DemoApp app_;
  std::unique_ptr<jbtest::Headless> game_;
};

}  // namespace

TEST_F(HeadlessScriptTest, TheDemoShowsItsPiecesAndTheirStateAfterThreeSeconds) {
  // Three seconds put both timers partway: 3 of 4 s is 75 percent, 3 of 5 s is 60 percent.
  game_->seconds(3);
  EXPECT_TRUE(game_->byText("jarbloom 引擎"));
  EXPECT_TRUE(game_->byPicture("ok.png")) << "the button";
  EXPECT_TRUE(game_->byPicture("createcan.plist")) << "the endless sparkles";
  auto radial = std::dynamic_pointer_cast<ProgressTimer>(game_->byName("demo-radial"));
  auto bar = std::dynamic_pointer_cast<ProgressTimer>(game_->byName("demo-bar"));
  ASSERT_TRUE(radial && bar);
  EXPECT_NEAR(radial->getPercentage(), 75, 1) << "4 s to fill";
  EXPECT_NEAR(bar->getPercentage(), 60, 1) << "5 s to fill";
  auto sparkles = std::dynamic_pointer_cast<ParticleSystem>(game_->byName("demo-sparkles"));
  ASSERT_TRUE(sparkles);
  EXPECT_TRUE(sparkles->isLoaded()) << "the content pack's effect reads";
  EXPECT_GT(sparkles->getParticleCount(), 10);
  auto counter = std::dynamic_pointer_cast<LabelAtlas>(game_->byName("demo-counter"));
  ASSERT_TRUE(counter);
  // Both 2 and 3 pass, as the count may be just short of its third step at this moment.
  EXPECT_GE(std::stoi(counter->getString()), 2);
  EXPECT_LE(std::stoi(counter->getString()), 3);
  // The picture really has the button in it: its pink, left of the title, not the background's.
  const std::string shot = dir_.str() + "/demo.png";
  ASSERT_TRUE(game_->screenshot(shot));
  const jbtest::SurfacePtr rgb = jbtest::loadPixels(shot);
  ASSERT_TRUE(rgb);
  EXPECT_EQ(rgb->w, 640);
  EXPECT_EQ(rgb->h, 1136);
  // 35 design units left of the button's centre is 70 pixels in the 640-pixel-wide picture.
  // designToFrame also turns the position into picture coordinates, whose rows count from the top.
  const Vec2 at = View::shared().designToFrame(game_->byName("demo-button")->getPosition() + Vec2(-35, 0));
  // Rows are found by pitch, not width, because SDL may pad them; each pixel takes 4 bytes, red
  // first and green second.
  const auto* p = static_cast<const Uint8*>(rgb->pixels) + int(at.y) * rgb->pitch + int(at.x) * 4;
  EXPECT_GT(p[0], 200);
  EXPECT_LT(p[1], 200) << "deeper pink than the background (250, 228, 236)";
}

// No frame is stepped before the script here, so its first command has to find the label already
// there.
TEST_F(HeadlessScriptTest, AScriptThatStartsByLookingSeesTheFirstFrame) {
  const std::string shot = dir_.str() + "/first.png";
  ASSERT_EQ(run("expect-text 按了 0 次\nscreenshot " + shot + "\n"), 0);
  const jbtest::SurfacePtr rgb = jbtest::loadPixels(shot);
  ASSERT_TRUE(rgb);
  // The pixel at column 2, row 2, close to the top left corner.
  const auto* p = static_cast<const Uint8*>(rgb->pixels) + 2 * rgb->pitch + 2 * 4;
  EXPECT_EQ(p[0], 250) << "the demo's background, not an empty black frame";
  EXPECT_EQ(p[1], 228);
  EXPECT_EQ(p[2], 236);
}

TEST_F(HeadlessScriptTest, CommandsDriveTheGame) {
  const std::string shot = dir_.str() + "/after.jpg";
  // Read before the script runs, so the difference below holds the 3600 s jump plus whatever else
  // the script took, for which the upper bound leaves 5 s.
  const std::time_t before = clock::now();
  // Presses add up as 1 for tap-picture, 0 for the title, 1 for down/move/up and 1 for the drag,
  // which makes 3. The last tap-picture would make it 4 if quit did not end the script.
  EXPECT_EQ(run("# a comment, then a blank line\n\n"
                "wait 0.5\n"
                "expect-text 按了 0 次\n"
                "tap-picture ok.png\n"
                "expect-text 按了 1 次\n"
                "tap-text jarbloom 引擎\n"
                "down 160 62\nmove 161 63\nup 161 63\n"
                "wait 0.1\n"
                "drag 160 62 162 64 0.2\n"
                "advance-clock 3600\n"
                "background\nforeground\n"
                "expect-picture createcan.plist\n"
                "screenshot " + shot + "\n"
                "quit\n"
                "tap-picture ok.png\n"),
            0);
  EXPECT_EQ(presses(), "按了 3 次") << "the picture, down/move/up and a short drag each pressed once; tapping "
                                      "the title did not, nor anything after quit";
  EXPECT_GE(clock::now() - before, 3600) << "advance-clock moves the wall clock";
  EXPECT_LT(clock::now() - before, 3600 + 5) << "and runs no frames for it";
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << "screenshot wrote a JPEG";
  // Not an ASSERT, so that a wrong width still reaches the line that frees the surface.
  EXPECT_EQ(loaded->w, 640);
  SDL_FreeSurface(loaded);
}

TEST_F(HeadlessScriptTest, BadLinesExitTwoAndUnmetExpectationsExitFourNamingTheLine) {
  // `says` need only occur somewhere in stderr, so some cases leave out the file name and line
  // number.
  struct Case {
    const char* script;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"wait 0.1\ntap 1\n", 2, "script.txt:2: tap wants X Y"},
      {"jump 1 2\n", 2, "script.txt:1: unknown command \"jump\""},
      {"wait -1\n", 2, "script.txt:1: wait S wants seconds"},
      {"drag 1 2 3\n", 2, "drag wants X1 Y1 X2 Y2 S"},
      {"screenshot\n", 2, "screenshot wants a file"},
      {"expect-text 没有这个\n", 4, "script.txt:1: expectation failed: no visible label shows \"没有这个\""},
      {"wait 0.1\nexpect-picture nothing.png\n", 4, "script.txt:2: expectation failed: \"nothing.png\" is not on screen"},
      {"tap-picture nothing.png\n", 4, "no visible node shows \"nothing.png\""},
      {"tap-text 没有这个\n", 4, "no visible label shows"},
      {"drag-picture nothing.png 1 2 0.1\n", 4, "no visible node shows"},
  };
  // All cases play against the same game; the press count checked afterwards shows that none of
  // them pressed the button.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string errors;
    EXPECT_EQ(run(c.script, &errors), c.code);
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
  }
  EXPECT_EQ(presses(), "按了 0 次");
  // A hidden node is not on screen for expectations.
  game_->byName("demo-presses")->setVisible(false);
  // The label still holds this very text, so exit code 4 can only come from its being hidden.
  EXPECT_EQ(run("expect-text 按了 0 次\n"), 4);
  // A script that cannot be opened gives the same code as a bad line.
  EXPECT_EQ(game_->runner().runScript(dir_.str() + "/no-such-script.txt"), 2);
}

// Two rows of a list, each a label and the same button: the button on the named row is the one
// tapped, whichever of them was drawn last.
TEST_F(HeadlessScriptTest, APictureIsTappedOnTheRowItsLabelNames) {
  game_->seconds(0.1);
  auto scene = Director::shared().getRunningScene();
  ASSERT_TRUE(scene);
  std::vector<std::string> tapped;
  // The second row is added last at the same z-order, so picking by drawing order alone would tap
  // it every time. The order first, second, first rules that out.
  for (const auto& place : {std::pair<std::string, float>{"第一行", 420}, {"第二行", 300}}) {
    const std::string row = place.first;
    const float y = place.second;
    auto label = Label::createWithTTF(row, "fonts/rounded-mplus-1c-heavy.ttf", 15);
    // The label sits 4 units higher than its button, so the match may not ask for equal heights;
    // the rows are 120 units apart.
    label->setPosition(80, y + 4);
    scene->addChild(label, 50);
    auto button = Button::create("ok.png");
    button->setPosition(240, y);
    // `row` is copied because it dies with this loop pass, while the listener lives on with the
    // button; `tapped` outlives every script run below.
    button->addTouchEventListener([&tapped, row](Button*, TouchEventType type) {
      if (type == TouchEventType::Ended) tapped.push_back(row);
    });
    scene->addChild(button, 50);
  }
  game_->seconds(0.1);
  EXPECT_EQ(run("tap-picture-beside ok.png 第一行\nwait 0.1\ntap-picture-beside ok.png 第二行\nwait 0.1\n"
                "tap-picture-beside ok.png 第一行\n"),
            0);
  EXPECT_EQ(tapped, (std::vector<std::string>{"第一行", "第二行", "第一行"}));
  std::string errors;
  // A missing label and a missing picture both exit 4 but are told apart by their messages; a
  // missing argument is a bad line and exits 2.
  EXPECT_EQ(run("tap-picture-beside ok.png 没有这行\n", &errors), 4);
  EXPECT_NE(errors.find("no visible label shows \"没有这行\""), std::string::npos) << errors;
  EXPECT_EQ(run("tap-picture-beside nothing.png 第一行\n", &errors), 4);
  EXPECT_NE(errors.find("no visible node shows \"nothing.png\""), std::string::npos) << errors;
  EXPECT_EQ(run("tap-picture-beside ok.png\n", &errors), 2);
  EXPECT_NE(errors.find("tap-picture-beside wants FILE TEXT"), std::string::npos) << errors;
}
