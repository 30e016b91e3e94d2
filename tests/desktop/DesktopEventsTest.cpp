// The desktop loop's input: SDL events in, the single finger out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/input/TouchListener.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

using namespace jb;

namespace {

struct Seen {
  std::vector<Vec2> began, moved, ended;
};

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

class DesktopEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = std::make_unique<jbtest::Headless>(app_);
    ASSERT_TRUE(game_->started());
    game_->frames(1);
  }
  void send(const SDL_Event& e) { EXPECT_FALSE(game_->runner().handleEvent(e)); }

  Seen seen_;
  jbtest::SceneApp app_{[this] {
    auto scene = Scene::create();
    auto listener = TouchListener::create();
    listener->onTouchBegan = [this](Touch& t) {
      seen_.began.push_back(t.getLocation());
      return true;
    };
    listener->onTouchMoved = [this](Touch& t) { seen_.moved.push_back(t.getLocation()); };
    listener->onTouchEnded = [this](Touch& t) { seen_.ended.push_back(t.getLocation()); };
    scene->addTouchListener(listener);
    return scene;
  }};
  std::unique_ptr<jbtest::Headless> game_;
};

}  // namespace

TEST_F(DesktopEvents, TheFirstFingerDownIsTheTouchWhateverItsId) {
  // Touch screens number their fingers as they like: the first one down is the finger; a second
  // one (a palm, the other half of a pinch) is not, until the first is lifted.
  send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  send(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
  send(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
  send(finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f));
  send(finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
  send(finger(SDL_FINGERUP, 7, 0.5f, 0.75f));
  ASSERT_EQ(seen_.began.size(), 1u);
  EXPECT_NEAR(seen_.began[0].x, 160, 0.5f);
  EXPECT_NEAR(seen_.began[0].y, 284, 0.5f);
  ASSERT_EQ(seen_.moved.size(), 1u) << "only the first finger's moves";
  EXPECT_NEAR(seen_.moved[0].y, 142, 0.5f);
  ASSERT_EQ(seen_.ended.size(), 1u);
  // Lifted: the next finger down, whatever its id, is the touch.
  send(finger(SDL_FINGERDOWN, 8, 0.25f, 0.25f));
  send(finger(SDL_FINGERUP, 8, 0.25f, 0.25f));
  ASSERT_EQ(seen_.began.size(), 2u);
  EXPECT_NEAR(seen_.began[1].x, 80, 0.5f);
  EXPECT_EQ(seen_.ended.size(), 2u);
}

TEST_F(DesktopEvents, TheMouseIsTheFingerAndTouchMadeMouseEventsAreNotCountedTwice) {
  send(mouse(SDL_MOUSEBUTTONDOWN, 320, 568));
  send(mouse(SDL_MOUSEMOTION, 320, 284));
  send(finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f));  // a finger while the mouse holds the touch: ignored
  send(mouse(SDL_MOUSEBUTTONUP, 320, 284));
  // What SDL makes up from a finger comes as mouse events from the touch "mouse": ignored.
  send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  send(mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID));
  ASSERT_EQ(seen_.began.size(), 1u);
  EXPECT_NEAR(seen_.began[0].x, 160, 0.5f);
  EXPECT_NEAR(seen_.began[0].y, 284, 0.5f);
  ASSERT_EQ(seen_.moved.size(), 1u);
  EXPECT_NEAR(seen_.moved[0].y, 426, 0.5f);
  EXPECT_EQ(seen_.ended.size(), 1u);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(game_->runner().handleEvent(quit));
}
