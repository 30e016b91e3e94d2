// Transforms, hit rectangles, z-order and lookups of the scene graph.
#include <gtest/gtest.h>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

using namespace jb;

namespace {

// The tolerance absorbs float rounding from sines, cosines and matrix products, and the labels
// show which axis failed.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

NodePtr sized(float w, float h) {
  auto n = Node::create();
  n->setContentSize({w, h});
  return n;
}

}  // namespace

TEST(NodeTransform, AnchorScaleRotationAndPositionCompose) {
  // A local point is taken relative to the anchor, scaled, rotated and then moved to the position.
  // In the scale case (100, 50) is (50, 25) from the anchor, becomes (100, 75) and lands on (200,
  // 175). In the flip case (0, 0) is (-50, -25) away and lands on (50, -25).
  struct Case {
    const char* name;
    Vec2 anchor;
    float sx, sy, rotation;
    Vec2 position;
    Vec2 local, expectedParent;
  };
  const Case cases[] = {
      {"anchor at origin", {0, 0}, 1, 1, 0, {10, 20}, {0, 0}, {10, 20}},
      {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {100, 100}, {50, 25}, {100, 100}},
      {"scale about anchor", {0.5f, 0.5f}, 2, 3, 0, {100, 100}, {100, 50}, {200, 175}},
      {"rotation is clockwise", {0, 0}, 1, 1, 90, {0, 0}, {10, 0}, {0, -10}},
      {"flip by negative scale", {0.5f, 0.5f}, -1, 1, 0, {0, 0}, {0, 0}, {50, -25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto node = sized(100, 50);
    node->setAnchorPoint(c.anchor);
    node->setScale(c.sx, c.sy);
    node->setRotation(c.rotation);
    node->setPosition(c.position);
    expectNear(node->getNodeToParentTransform().apply(c.local), c.expectedParent);
  }
}

TEST(NodeTransform, WorldAndNodeSpaceRoundTripThroughNestedParents) {
  auto root = sized(320, 568);
  auto middle = sized(100, 100);
  // Position, scale and rotation on the middle node make the conversion depend on the whole parent
  // chain, not only on the leaf's own transform.
  middle->setPosition(50, 60);
  middle->setScale(2);
  middle->setRotation(30);
  auto leaf = sized(10, 10);
  leaf->setAnchorPoint({0.5f, 0.5f});
  leaf->setPosition(20, 10);
  root->addChild(middle);
  middle->addChild(leaf);
  // The round trip alone would also pass if both directions shared one mistake, so the last check
  // compares the leaf's centre with a point converted through the middle node.
  const Vec2 world = leaf->convertToWorldSpace({3, 4});
  expectNear(leaf->convertToNodeSpace(world), {3, 4});
  // The leaf's anchor (centre) sits on its position inside the middle node.
  expectNear(leaf->convertToWorldSpace({5, 5}), middle->convertToWorldSpace({20, 10}));
}

TEST(NodeTransform, BoundingBoxIsTheTransformedContentRectangle) {
  auto node = sized(40, 20);
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(100, 100);
  // The centre anchor puts the left edge at 100 - 20 = 80 and the bottom at 100 - 10 = 90.
  EXPECT_EQ(node->getBoundingBox(), Rect(80, 90, 40, 20));
  node->setScale(2);
  EXPECT_EQ(node->getBoundingBox(), Rect(60, 80, 80, 40));
  node->setScale(1);
  // A quarter turn swaps the sides, so the box spans x 90 to 110 and y 80 to 120. The point (115,
  // 100) lies outside it but would be inside the unrotated box. The sizes are compared with a
  // tolerance because the rotation is computed in floats.
  node->setRotation(90);
  Rect r = node->getBoundingBox();
  EXPECT_NEAR(r.size.width, 20, 1e-3);
  EXPECT_NEAR(r.size.height, 40, 1e-3);
  EXPECT_TRUE(r.containsPoint({100, 119}));
  EXPECT_FALSE(r.containsPoint({115, 100}));
}

TEST(NodeTree, ChildrenSortByZThenByArrivalAndAreFoundByTagAndName) {
  auto parent = Node::create();
  auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
  // The third argument is a tag when it is a number and a name when it is a string. The z values
  // arrive as 5, -1, 5, 0, so sorting has to give b, d, a, c.
  parent->addChild(a, 5, 1);
  parent->addChild(b, -1, 2);
  parent->addChild(c, 5, std::string("c"));
  parent->addChild(d, 0, 4);
  parent->sortChildren();
  const auto& kids = parent->getChildren();
  ASSERT_EQ(kids.size(), 4u);
  EXPECT_EQ(kids[0], b);
  EXPECT_EQ(kids[1], d);
  EXPECT_EQ(kids[2], a) << "equal z keeps the order of adding";
  EXPECT_EQ(kids[3], c);
  EXPECT_EQ(parent->getChildByTag(4), d);
  EXPECT_EQ(parent->getChildByName("c"), c);
  EXPECT_EQ(parent->getChildByTag(99), nullptr);

  // The order is changed on a child that is already attached, and the list is sorted again before
  // it is read.
  a->setLocalZOrder(-5);
  parent->sortChildren();
  EXPECT_EQ(parent->getChildren()[0], a);

  // Tag 2 belongs to b. The local pointer keeps the node alive after the removal, so its cleared
  // parent can be checked.
  parent->removeChildByTag(2);
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 3u);
  c->removeFromParent();
  EXPECT_EQ(parent->getChildByName("c"), nullptr);
}

TEST(NodeTree, AChildAddedWithoutAZOrderKeepsTheOneItWasGiven) {
  auto parent = Node::create();
  auto front = Node::create(), back = Node::create();
  // The z order is set before the child has a parent. An addChild that reset it to 0 would lose
  // both values and leave the two in order of arrival.
  front->setLocalZOrder(7);
  back->setLocalZOrder(-3);
  parent->addChild(front);
  parent->addChild(back);
  EXPECT_EQ(front->getLocalZOrder(), 7);
  EXPECT_EQ(back->getLocalZOrder(), -3);
  parent->sortChildren();
  EXPECT_EQ(parent->getChildren().front(), back);
  EXPECT_EQ(parent->getChildren().back(), front);
}

TEST(NodeTree, AddingToAnotherParentMovesTheChildAndLifecycleFollowsTheScene) {
  // The Director is shared by all tests, so it is reset before use and again at the end, leaving
  // no scene behind for the next test.
  Director::shared().reset();
  auto scene = Scene::create();
  Director::shared().runWithScene(scene);
  // One step of the main loop is run before the scene is expected to be running. The checks on its
  // children mean nothing without that, hence the ASSERT.
  Director::shared().mainLoopStep(1 / 60.0f);
  ASSERT_TRUE(scene->isRunning());

  auto first = Node::create(), second = Node::create(), child = Node::create();
  scene->addChild(first);
  EXPECT_TRUE(first->isRunning());
  first->addChild(child);
  EXPECT_TRUE(child->isRunning());
  // The child is not removed from its first parent beforehand. Adding it elsewhere has to detach
  // it and, since the new parent is not running, stop it as well.
  second->addChild(child);  // second is not in the scene
  EXPECT_EQ(child->getParent(), second.get());
  EXPECT_EQ(first->getChildrenCount(), 0u);
  EXPECT_FALSE(child->isRunning());
  Director::shared().reset();
}

TEST(NodeTree, OpacityAndVisibilityMultiplyDownTheTree) {
  auto parent = Node::create(), child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  child->setOpacity(128);
  // Opacity is set on a 0 to 255 scale and read back as a fraction: 128/255 is about 0.502, and
  // its square about 0.252.
  EXPECT_NEAR(child->getDisplayedOpacity(), 0.25f, 0.01f);
  parent->setVisible(false);
  // The child's own visible flag was not touched, so the answer has to come from its parent.
  EXPECT_FALSE(child->isVisibleInTree());
}

TEST(SpriteDrawing, FlipSwapsTextureCoordinatesAndOpacityReachesVertices) {
  auto sprite = Sprite::createWithTexture(TextureCache::makePlaceholder("x"));
  sprite->setPosition(50, 50);
  sprite->setOpacity(100);
  // Two queues keep the two drawings apart, so the same vertex can be compared before and after
  // the flip.
  RenderQueue plain, flipped;
  sprite->visit(plain, Affine::identity(), 1.0f);
  sprite->setFlippedX(true);
  sprite->visit(flipped, Affine::identity(), 1.0f);
  ASSERT_EQ(plain.vertices().size(), 4u);
  EXPECT_FLOAT_EQ(plain.vertices()[0].tex_coord.x, 0);
  EXPECT_FLOAT_EQ(flipped.vertices()[0].tex_coord.x, 1);
  EXPECT_EQ(plain.vertices()[0].color.a, 100);
}

TEST(RenderQueueBatching, ConsecutiveQuadsOfOneTextureShareOneBatch) {
  auto a = TextureCache::makePlaceholder("a"), b = TextureCache::makePlaceholder("b");
  auto root = Node::create();
  // The last quad uses the first texture again but comes after the b quads. Merging it into the
  // first batch would change the drawing order, so it needs a third one.
  for (auto& texture : {a, a, a, b, b, a}) {
    auto s = Sprite::createWithTexture(texture);
    root->addChild(s);
  }
  RenderQueue queue;
  root->visit(queue, Affine::identity(), 1.0f);
  ASSERT_EQ(queue.batches().size(), 3u);
  // A quad takes six indices: three quads make 18 and two make 12.
  EXPECT_EQ(queue.batches()[0].indexCount, 18);
  EXPECT_EQ(queue.batches()[1].indexCount, 12);
  // A clip rectangle starts a batch of its own.
  queue.clear();
  auto s1 = Sprite::createWithTexture(a), s2 = Sprite::createWithTexture(a);
  s1->visit(queue, Affine::identity(), 1.0f);
  // Both sprites use the same texture, so only the clip can split them. Each pushClip needs its
  // popClip.
  queue.pushClip(Rect(0, 0, 10, 10));
  s2->visit(queue, Affine::identity(), 1.0f);
  queue.popClip();
  EXPECT_EQ(queue.batches().size(), 2u);
}
