// Per-frame and timed callbacks, and what happens to them when a node leaves the scene.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/system/MainThreadQueue.h"

using namespace jb;

namespace {

// Steps the shared Director by hand, one mainLoopStep per frame with a fixed time, and counts
// which callbacks ran, so no result depends on the real clock. The fixture resets the Director
// around each test and gives it an empty scene; the tests add nodes to that scene or post work,
// then advance frames.
class Counting : public Node {
 public:
  static std::shared_ptr<Counting> create() { return std::make_shared<Counting>(); }
  void update(float dt) override {
    ++updates;
    seconds += dt;
  }
  int updates = 0;
  float seconds = 0;
};

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::shared().reset();
    scene = Scene::create();
    Director::shared().runWithScene(scene);
    // A step of zero time lets the scene start running before a test counts its own frames,
    // without moving any timer on.
    Director::shared().mainLoopStep(0);
  }
  void TearDown() override { Director::shared().reset(); }
  void frames(int n, float dt = 1 / 60.0f) {
    for (int i = 0; i < n; ++i) Director::shared().mainLoopStep(dt);
  }
  ScenePtr scene;
};

}  // namespace

TEST_F(SchedulerTest, UpdatesWaitUntilTheNodeEntersAndStopWhenItLeaves) {
  auto node = Counting::create();
  node->scheduleUpdate();  // scheduled before it is in the scene, as screens do in their constructors
  frames(3);
  EXPECT_EQ(node->updates, 0);
  scene->addChild(node);
  frames(3);
  EXPECT_EQ(node->updates, 3);
  node->removeFromParent();
  frames(3);
  EXPECT_EQ(node->updates, 3);
  scene->addChild(node);
  frames(3);
  EXPECT_EQ(node->updates, 3) << "callbacks are dropped when the node leaves the scene";
}

TEST_F(SchedulerTest, IntervalsOnceAndUnschedule) {
  auto node = Node::create();
  scene->addChild(node);
  int every = 0, once = 0;
  node->schedule([&](float) { ++every; }, 0.5f, "every");
  node->scheduleOnce([&](float) { ++once; }, 1.0f, "once");
  // 59 frames are about 0.98 s, past 0.5 but short of 1.0; two more make about 1.02 s. Staying a
  // frame away from the limits keeps float rounding out of the result.
  frames(59);
  EXPECT_EQ(every, 1);
  EXPECT_EQ(once, 0);
  frames(2);
  EXPECT_EQ(every, 2);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(node->isScheduled("once"));
  node->unschedule("every");
  // Two more seconds would add about four calls if the timer were still scheduled.
  frames(120);
  EXPECT_EQ(every, 2);
  EXPECT_EQ(once, 1);
}

TEST_F(SchedulerTest, StoppedFrameLoopRunsNothingAndRestartResumes) {
  auto node = Counting::create();
  scene->addChild(node);
  node->scheduleUpdate();
  Director::shared().stopAnimation();
  frames(10);
  EXPECT_EQ(node->updates, 0);
  Director::shared().startAnimation();
  frames(10);
  // Exactly 10: the frames stepped while stopped are not made up for.
  EXPECT_EQ(node->updates, 10);
}

TEST_F(SchedulerTest, ACallbackMayScheduleAndUnscheduleOthers) {
  auto node = Node::create();
  scene->addChild(node);
  int later = 0;
  node->scheduleOnce([&](float) {
    // An interval of 0 means every frame. The first frame runs "first", and the two after it run
    // "later", which gives 2.
    node->schedule([&](float) { ++later; }, 0, "later");
    node->unschedule("never");
  }, 0, "first");
  node->schedule([](float) { FAIL() << "unscheduled by an earlier callback"; }, 0.5f, "never");
  frames(3);
  EXPECT_EQ(later, 2) << "a callback added during a frame starts with the next one";
}

TEST_F(SchedulerTest, MainThreadWorkRunsAtTheStartOfTheNextFrame) {
  int ran = 0;
  // The work holds a reference to the local counter, so it has to run before the test returns; the
  // next frame sees to that.
  MainThreadQueue::post([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  frames(1);
  EXPECT_EQ(ran, 1);
  // A second frame shows that work is taken off the queue once it has run.
  frames(1);
  EXPECT_EQ(ran, 1);
}
