// Timed actions: exact timing whatever the frame rate, composites and stopping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace jb;

namespace {

// Plays actions on one node in a running scene and checks where the node stands after a chosen
// stretch of time. Time moves only when a test steps the shared director, through step() for a
// single frame or run() for a stretch cut into frames, so results do not depend on the machine's
// speed. The director is reset before and after each test, since its state would otherwise reach
// the next one.
class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::shared().reset();
    scene = Scene::create();
    Director::shared().runWithScene(scene);
    // One step of no length, taken after the scene is handed over and before the node exists, so
    // no action loses time to it.
    step(0);
    node = Node::create();
    scene->addChild(node);
  }
  void TearDown() override { Director::shared().reset(); }
  void step(float dt) { Director::shared().mainLoopStep(dt); }
  void run(float seconds, float frame) {
    // The last frame is cut to what is left: run(1.5, 1.3) steps 1.3 and then 0.2. The small
    // margin keeps float rounding from adding a sliver of a frame at the end.
    for (float t = 0; t < seconds - 1e-6f; t += frame) step(std::min(frame, seconds - t));
  }
  ScenePtr scene;
  NodePtr node;
};

}  // namespace

// At 1.3 s a frame, the first step must finish the one-second move, make the first call and spend
// the left 0.3 s on the second move; the next step of 0.2 s ends it.
TEST_F(ActionTest, SequenceEndsAtTheSameTimeForAnyFrameRate) {
  for (float frame : {1 / 60.0f, 1 / 7.0f, 0.25f, 1.3f}) {
    SCOPED_TRACE(frame);
    // The second move is relative, so each frame rate has to start from the same place.
    node->setPosition(0, 0);
    std::vector<float> calls;
    node->runAction(Sequence::create(MoveTo::create(1.0f, {100, 0}), CallFunc::create([&] { calls.push_back(1); }),
                                     MoveBy::create(0.5f, {0, 50}), CallFunc::create([&] { calls.push_back(2); })));
    run(1.5f, frame);
    EXPECT_EQ(calls, (std::vector<float>{1, 2})) << "each call runs exactly once, in order";
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ActionTest, IntervalActionsReachTheirTargetsMidwayAndAtTheEnd) {
  node->setScale(1);
  node->setOpacity(255);
  node->runAction(Spawn::create(ScaleTo::create(1.0f, 3.0f), FadeTo::create(1.0f, 55), RotateBy::create(2.0f, 90)));
  // A quarter of the two-second turn is done, 22.5 of 90 degrees, while scale and opacity are
  // halfway: 1 to 3 gives 2, 255 to 55 gives 155.
  run(0.5f, 0.1f);
  EXPECT_NEAR(node->getScale(), 2.0f, 1e-3);
  EXPECT_NEAR(node->getOpacity(), 155, 1);
  EXPECT_NEAR(node->getRotation(), 22.5f, 1e-3);
  // The turn needs the full 2 s; the two shorter actions must hold their end values through the
  // second half.
  run(1.5f, 0.1f);
  EXPECT_NEAR(node->getScale(), 3.0f, 1e-4);
  EXPECT_EQ(node->getOpacity(), 55);
  EXPECT_NEAR(node->getRotation(), 90, 1e-3);
}

TEST_F(ActionTest, RepeatCountsRoundsAndRepeatForeverCarriesLeftoverTime) {
  int rounds = 0;
  node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++rounds; })), 4));
  // Rounds end at 0.3, 0.6 and 0.9 s, so three fit in the first second. The fourth ends at 1.2 s,
  // in the next run.
  run(1.0f, 0.2f);
  EXPECT_EQ(rounds, 3);
  run(1.0f, 0.2f);
  EXPECT_EQ(rounds, 4) << "a repeat stops after its count";

  int ticks = 0;
  node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++ticks; }))));
  // One long frame covers several rounds at once; the total never drifts.
  run(1.05f, 0.35f);
  // Ten rounds take 1.0 s, and the spare 0.05 s keeps rounding from deciding the count. Dropping
  // the time left over in each 0.35 s frame would give fewer.
  EXPECT_EQ(ticks, 10);
}

TEST_F(ActionTest, BlinkRestoresVisibilityAndStoppingByTagLeavesOthers) {
  node->setVisible(true);
  auto blink = Blink::create(1.0f, 4);
  node->runAction(blink);
  bool sawHidden = false;
  for (int i = 0; i < 60; ++i) {
    step(1 / 60.0f);
    // Looked at after every frame, because the node is visible again by the end.
    sawHidden |= !node->isVisible();
  }
  EXPECT_TRUE(sawHidden);
  // Sixty float steps of 1/60 s may add up to slightly less than the blink's one second; this
  // extra step takes it past the end.
  step(0.1f);
  EXPECT_TRUE(node->isVisible());

  auto move = MoveBy::create(1.0f, {10, 0});
  move->setTag(7);
  node->runAction(move);
  node->runAction(ScaleTo::create(1.0f, 2));
  EXPECT_EQ(node->getActionByTag(7), move.get());
  node->stopActionByTag(7);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  // Only the untagged scaling is left, which also shows that the finished blink was taken off the
  // node.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ACallbackMayRemoveItsOwnNodeSafely) {
  auto child = Node::create();
  scene->addChild(child);
  std::weak_ptr<Node> watch = child;
  // The sequence still has a call to make when the node leaves its parent, so it must survive its
  // own node's removal.
  child->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([] {})));
  // With the test's own reference gone, `watch` expires only if neither the scene nor the action
  // still holds the child.
  child.reset();
  run(0.5f, 1 / 60.0f);
  EXPECT_TRUE(watch.expired());
}

TEST_F(ActionTest, ActionsPauseWhileTheNodeIsOutsideTheSceneAndResumeWhenBack) {
  node->setPosition(0, 0);
  node->runAction(MoveBy::create(1.0f, {100, 0}));
  run(0.5f, 0.1f);
  auto keep = node;
  node->removeFromParent();
  // Long enough to finish the move if it went on outside the scene; x must stay at 50.
  run(1.0f, 0.1f);
  EXPECT_NEAR(keep->getPositionX(), 50, 1e-3);
  scene->addChild(keep);
  run(0.5f, 0.1f);
  EXPECT_NEAR(keep->getPositionX(), 100, 1e-3);
}

TEST_F(ActionTest, EasingKeepsEndpoints) {
  for (auto kind : {EaseAction::Kind::In, EaseAction::Kind::Out, EaseAction::Kind::InOut, EaseAction::Kind::BackOut,
                    EaseAction::Kind::ElasticOut, EaseAction::Kind::BounceOut, EaseAction::Kind::SineInOut}) {
    // Without this, every kind after the first would start on its target and pass without moving.
    node->setPosition(0, 0);
    node->runAction(EaseAction::create(MoveTo::create(0.5f, {40, 0}), kind));
    // Runs 0.1 s beyond the action, so curves that overshoot or bounce must also have settled on
    // 40.
    run(0.6f, 0.05f);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
  }
}
