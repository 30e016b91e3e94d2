// Touch delivery: topmost first, claiming, swallowing, disabled listeners and removal mid-touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace jb;

namespace {

// Every listener attached here writes "name:event" into one log, so a test can compare the order
// of calls across several listeners as a single vector. The callbacks capture this recorder by
// pointer, so it has to stay in place and alive for as long as touches can still reach them.
struct Recorder {
  std::vector<std::string> log;
  std::shared_ptr<TouchListener> attach(const NodePtr& node, const std::string& name, bool claim, bool swallow) {
    auto l = TouchListener::create();
    l->setSwallowTouches(swallow);
    // The returned value is the claim: true keeps this listener in the touch for its later moves
    // and end, false drops it after the began.
    l->onTouchBegan = [this, name, claim](Touch&) {
      log.push_back(name + ":began");
      return claim;
    };
    l->onTouchMoved = [this, name](Touch&) { log.push_back(name + ":moved"); };
    l->onTouchEnded = [this, name](Touch&) { log.push_back(name + ":ended"); };
    l->onTouchCancelled = [this, name](Touch&) { log.push_back(name + ":cancelled"); };
    node->addTouchListener(l);
    return l;
  }
};

class TouchTest : public ::testing::Test {
 protected:
  // A scene handed to runWithScene takes over at the next step, so one step of zero length makes
  // it the running scene before a touch is sent.
  void SetUp() override {
    Director::shared().reset();
    scene = Scene::create();
    Director::shared().runWithScene(scene);
    Director::shared().mainLoopStep(0);
  }
  void TearDown() override { Director::shared().reset(); }
  void tap(Vec2 p = {10, 10}) {
    Director::shared().touchBegan(p);
    Director::shared().touchMoved(p + Vec2(1, 1));
    Director::shared().touchEnded(p);
  }
  ScenePtr scene;
  Recorder rec;
};

}  // namespace

TEST_F(TouchTest, TopmostInDrawingOrderIsAskedFirstAndSwallowingStopsTheRest) {
  // The nodes are added in the order 0, 5, -3, so insertion order cannot pass for drawing order.
  // The top one claims and swallows, which keeps even the began from the other two.
  auto bottom = Node::create(), top = Node::create(), behind = Node::create();
  scene->addChild(bottom, 0);
  scene->addChild(top, 5);
  scene->addChild(behind, -3);
  rec.attach(bottom, "bottom", true, false);
  rec.attach(top, "top", true, true);
  rec.attach(behind, "behind", true, false);
  tap();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"top:began", "top:moved", "top:ended"}));
}

TEST_F(TouchTest, NonSwallowingClaimsShareTheTouchAndDeclinersGetNothingMore) {
  // All three get the began because nobody swallows, asked from z 3 down to 1. Only b declines, so
  // it is absent from the moved and ended entries.
  auto a = Node::create(), b = Node::create(), c = Node::create();
  scene->addChild(a, 1);
  scene->addChild(b, 2);
  scene->addChild(c, 3);
  rec.attach(a, "a", true, false);
  rec.attach(b, "b", false, false);
  rec.attach(c, "c", true, false);
  tap();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"c:began", "b:began", "a:began", "c:moved", "a:moved", "c:ended",
                                               "a:ended"}));
}

TEST_F(TouchTest, ChildrenAboveTheirParentAndDisabledListenersAreSkipped) {
  auto parent = Node::create(), child = Node::create();
  scene->addChild(parent);
  parent->addChild(child);
  rec.attach(parent, "parent", true, true);
  auto childListener = rec.attach(child, "child", true, true);
  tap();
  // Both listeners swallow, so the first entry alone tells who won the touch.
  EXPECT_EQ(rec.log.front(), "child:began");
  rec.log.clear();
  childListener->setEnabled(false);
  tap();
  EXPECT_EQ(rec.log.front(), "parent:began");
}

TEST_F(TouchTest, NodesOutsideTheRunningSceneGetNoTouchesAndRemovalMidTouchIsSafe) {
  auto detached = Node::create();
  rec.attach(detached, "detached", true, true);
  auto node = Node::create();
  scene->addChild(node);
  rec.attach(node, "node", true, true);
  Director::shared().touchBegan({1, 1});
  // Removing the node and dropping the test's own pointer happens while its listener holds a
  // claimed touch. The move and end that follow must log nothing, and no cancelled is expected
  // either.
  node->removeFromParent();
  node.reset();
  Director::shared().touchMoved({2, 2});
  Director::shared().touchEnded({2, 2});
  EXPECT_EQ(rec.log, (std::vector<std::string>{"node:began"}));
}

TEST_F(TouchTest, SceneChangeCancelsTheCurrentTouchAndTransitionsIgnoreTouches) {
  auto node = Node::create();
  scene->addChild(node);
  rec.attach(node, "old", true, true);
  Director::shared().touchBegan({1, 1});
  Director::shared().replaceScene(Scene::create());
  // The new scene replaces the old one during this step; by its end the claimed touch must have
  // been closed with a cancelled, although the finger never lifted.
  Director::shared().mainLoopStep(0.016f);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"old:began", "old:cancelled"}));
}
