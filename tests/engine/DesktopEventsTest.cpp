// The desktop loop's input: SDL events in, the single finger out, on a real (offscreen) window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "desktop/Runner.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/Harness.h"

using namespace jb;

namespace {

struct Seen {
  std::vector<Vec2> began, moved, ended;
  int backgrounds = 0;
};

class RecordingApp : public jbtest::SceneApp {
 public:
  explicit RecordingApp(Seen& seen)
      : jbtest::SceneApp([&seen] {
          auto scene = Scene::create();
          auto listener = TouchListener::create();
          listener->onTouchBegan = [&seen](Touch& t) {
            seen.began.push_back(t.getLocation());
            return true;
          };
          listener->onTouchMoved = [&seen](Touch& t) { seen.moved.push_back(t.getLocation()); };
          listener->onTouchEnded = [&seen](Touch& t) { seen.ended.push_back(t.getLocation()); };
          scene->addTouchListener(listener);
          return scene;
        }),
        seen_(seen) {}
  void applicationDidEnterBackground() override {
    ++seen_.backgrounds;
    SceneApp::applicationDidEnterBackground();
  }

 private:
  Seen& seen_;
};

void pushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

}  // namespace

TEST(DesktopEvents, TheFirstFingerDownIsTheTouchWhateverItsIdAndClosingRunsTheBackgroundSteps) {
  // A window without a screen: SDL's offscreen video driver stands in for the desktop.
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = previous ? previous : "";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  jbtest::TempDir save;
  Seen seen;
  RecordingApp app(seen);
  RunnerOptions options;
  options.saveDir = save.str();
  options.contentDir = JB_CONTENT_DIR;
  options.clock = jbtest::kTestEpoch;
  options.seed = 1;
  {
    Runner runner(options);
    if (!runner.start(app)) {
      if (previous) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
      KeyValueStore::closeShared();
      GTEST_SKIP() << "no offscreen window here";
    }
    // Touch screens number their fingers as they like: the first one down is the finger, a second
    // one (a palm, a pinch) is not, until the first is lifted.
    pushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    pushFinger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    pushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.75f);
    pushFinger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    pushFinger(SDL_FINGERUP, 7, 0.5f, 0.75f);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The scene starts on the first frame, so the events wait in the queue for one frame's pump.
    runner.stepFrames(1);
    EXPECT_EQ(runner.run(), 0);
  }
  KeyValueStore::closeShared();
  if (previous) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");

  ASSERT_EQ(seen.began.size(), 1u);
  EXPECT_NEAR(seen.began[0].x, 160, 0.5f);
  EXPECT_NEAR(seen.began[0].y, 284, 0.5f);
  ASSERT_EQ(seen.moved.size(), 1u) << "only the first finger's moves";
  EXPECT_NEAR(seen.moved[0].y, 142, 0.5f);
  ASSERT_EQ(seen.ended.size(), 1u);
  EXPECT_NEAR(seen.ended[0].y, 142, 0.5f);
  EXPECT_EQ(seen.backgrounds, 1) << "closing the window runs the background steps";
}
