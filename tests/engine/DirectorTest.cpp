// Scene changes and transitions.
#include <gtest/gtest.h>

#include "engine/graphics/RenderQueue.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"

using namespace jb;

namespace {

// Counts the calls the director makes on a scene. Each override runs the base class first, so the
// scene's own state is kept up and isRunning() can be relied on in the tests.
class Tracked : public Scene {
 public:
  static std::shared_ptr<Tracked> create() { return std::make_shared<Tracked>(); }
  void onEnter() override {
    Scene::onEnter();
    ++enters;
  }
  void onExit() override {
    Scene::onExit();
    ++exits;
  }
  void onEnterTransitionDidFinish() override {
    Scene::onEnterTransitionDidFinish();
    ++finished;
  }
  int enters = 0, exits = 0, finished = 0;
};

class DirectorTest : public ::testing::Test {
 protected:
  // The director is shared by the whole program, so it is emptied before and after each test;
  // otherwise a scene or a half-run transition would reach the next one.
  void SetUp() override { Director::shared().reset(); }
  void TearDown() override { Director::shared().reset(); }
  void run(float seconds) {
    // Whole frames of 1/60 s. Adding 0.5 rounds to the nearest: 0.25 s gives 15 frames, and 1/60 s
    // gives 1 even if the product falls just short of it.
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) Director::shared().mainLoopStep(1 / 60.0f);
  }
};

}  // namespace

TEST_F(DirectorTest, ReplaceSceneSwitchesAtTheNextFrame) {
  auto first = Tracked::create(), second = Tracked::create();
  Director::shared().runWithScene(first);
  // runWithScene only notes the scene; it becomes the running one in the next step of the main
  // loop.
  EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
  run(1 / 60.0f);
  EXPECT_EQ(Director::shared().getRunningScene(), first);
  EXPECT_EQ(first->enters, 1);
  Director::shared().replaceScene(second);
  EXPECT_EQ(Director::shared().getRunningScene(), first);
  run(1 / 60.0f);
  EXPECT_EQ(Director::shared().getRunningScene(), second);
  EXPECT_EQ(first->exits, 1);
  EXPECT_EQ(second->enters, 1);
  // Reported even without a transition, so a scene can rely on this call however it was brought
  // in.
  EXPECT_EQ(second->finished, 1);
}

TEST_F(DirectorTest, EachTransitionRunsItsDurationThenHandsOver) {
  using Kind = TransitionScene::Kind;
  for (Kind kind : {Kind::Fade, Kind::FadeTopRight, Kind::ProgressVertical, Kind::MoveInBottom}) {
    SCOPED_TRACE(int(kind));
    // SetUp runs once per test, not once per kind, so the loop empties the director itself.
    Director::shared().reset();
    auto first = Tracked::create(), second = Tracked::create();
    Director::shared().runWithScene(first);
    run(1 / 60.0f);
    Director::shared().replaceScene(TransitionScene::create(kind, 0.5f, second));
    // 15 frames, halfway through the 0.5 s.
    run(0.25f);
    EXPECT_TRUE(Director::shared().isSceneChanging());
    EXPECT_TRUE(first->isRunning()) << "the old scene is still shown";
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(second->finished, 0);
    RenderQueue queue;
    Director::shared().drawScene(queue);  // both scenes can be drawn mid-way
    // 18 more frames make 0.55 s in all, just past the end of the transition.
    run(0.3f);
    EXPECT_EQ(Director::shared().getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(first->exits, 1);
    // Still 1 after the handover: the new scene was entered when the transition began and is not
    // entered a second time.
    EXPECT_EQ(second->enters, 1);
    EXPECT_EQ(second->finished, 1);
  }
}

TEST_F(DirectorTest, ANewSceneDuringATransitionEndsItCleanly) {
  auto a = Tracked::create(), b = Tracked::create(), c = Tracked::create();
  Director::shared().runWithScene(a);
  run(1 / 60.0f);
  Director::shared().replaceScene(transitionFade(1.0f, b));
  run(0.2f);
  // Only 12 frames into a fade of 60, so `a` and `b` are both running and both have to be let go.
  Director::shared().replaceScene(c);
  run(1 / 60.0f);
  EXPECT_EQ(Director::shared().getRunningScene(), c);
  EXPECT_FALSE(a->isRunning());
  EXPECT_FALSE(b->isRunning());
  // Exactly one exit each: neither scene is left running, and neither is told twice.
  EXPECT_EQ(a->exits, 1);
  EXPECT_EQ(b->exits, 1);
}

TEST_F(DirectorTest, TouchesAreIgnoredDuringATransition) {
  auto first = Tracked::create(), second = Tracked::create();
  int began = 0;
  auto listener = TouchListener::create();
  // The comma counts the touch and then returns true to claim it.
  listener->onTouchBegan = [&](Touch&) { return ++began, true; };
  second->addTouchListener(listener);
  Director::shared().runWithScene(first);
  run(1 / 60.0f);
  Director::shared().replaceScene(transitionMoveInB(0.5f, second));
  run(0.1f);
  Director::shared().touchBegan({5, 5});
  Director::shared().touchEnded({5, 5});
  EXPECT_EQ(began, 0);
  // Together with the 0.1 s before, this passes the 0.5 s of the transition; the same touch at the
  // same point now gets through.
  run(0.5f);
  Director::shared().touchBegan({5, 5});
  Director::shared().touchEnded({5, 5});
  EXPECT_EQ(began, 1);
}
