// The desktop loop's input: SDL events in, the single finger out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/TouchListener.h"
#include "engine/platform/View.h"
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
  void SetUp() override { start({}); }
  void start(jbtest::BootOptions options) {
    game_ = std::make_unique<jbtest::Headless>(app_, options);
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

// A window wider than the game's shape: the game stands in the middle at its own shape (640 x
// 1136 of a 1000 x 1136 window, bars of 180 on each side), and the mouse and the finger map
// through the same placing. A press on a bar is no touch; a drag begun on the game goes on over it.
TEST_F(DesktopEvents, InAWindowOfAnotherShapeTouchesMapThroughTheGamesPlaceAndTheBarsTakeNone) {
  game_.reset();
  jbtest::BootOptions wide;
  wide.width = 1000;
  start(wide);
  View::shared().setKeepAspect(true);  // what the windowed runner does; this one is headless
  ASSERT_EQ(View::shared().viewport(), Rect(180, 0, 640, 1136));

  send(mouse(SDL_MOUSEBUTTONDOWN, 90, 500));  // the left bar
  send(mouse(SDL_MOUSEBUTTONUP, 90, 500));
  send(finger(SDL_FINGERDOWN, 1, 0.95f, 0.5f));  // the right bar
  send(finger(SDL_FINGERUP, 1, 0.95f, 0.5f));
  EXPECT_TRUE(seen_.began.empty()) << "the bars take no touch";
  EXPECT_TRUE(seen_.ended.empty());

  const struct {
    int x, y;
    Vec2 design;
  } presses[] = {{380, 336, {100, 400}}, {181, 1135, {0.5f, 0.5f}}, {819, 1, {319.5f, 567.5f}}};
  for (const auto& p : presses) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    const size_t before = seen_.began.size();
    send(mouse(SDL_MOUSEBUTTONDOWN, p.x, p.y));
    send(mouse(SDL_MOUSEBUTTONUP, p.x, p.y));
    ASSERT_EQ(seen_.began.size(), before + 1);
    EXPECT_NEAR(seen_.began.back().x, p.design.x, 0.01f);
    EXPECT_NEAR(seen_.began.back().y, p.design.y, 0.01f);
  }
  // The finger's place is a fraction of the whole window.
  send(finger(SDL_FINGERDOWN, 2, 0.5f, 0.25f));
  ASSERT_FALSE(seen_.began.empty());
  EXPECT_NEAR(seen_.began.back().x, 160, 0.01f);
  EXPECT_NEAR(seen_.began.back().y, 426, 0.01f);
  send(finger(SDL_FINGERMOTION, 2, 0.1f, 0.25f));  // on to the left bar
  send(finger(SDL_FINGERUP, 2, 0.1f, 0.25f));
  ASSERT_FALSE(seen_.moved.empty());
  EXPECT_NEAR(seen_.moved.back().x, -40, 0.01f) << "a drag goes on past the game's edge";
  EXPECT_EQ(seen_.ended.size(), seen_.began.size());
}
