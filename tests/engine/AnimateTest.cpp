// Frame animations: which picture a sprite shows at each moment, over loops, inside the composite
// actions the game builds them into, and what it shows afterwards.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/actions/Animate.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "tests/support/Harness.h"

using namespace jb;
namespace fs = std::filesystem;

namespace {

// Small pictures of different widths, so the size that follows the picture is checked too.
class AnimateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TextureCache::shared().removeAll();
    previousPaths_ = FileUtils::shared().searchPaths();
    FileUtils::shared().addSearchPath(dir_.str(), true);
    const char* names[] = {"a.png", "b.png", "c.png", "d.png", "idle.png"};
    int width = 2;
    for (const char* name : names) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, 2, 32, SDL_PIXELFORMAT_RGBA32);
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
      ASSERT_EQ(IMG_SavePNG(s, (dir_.path() / name).string().c_str()), 0);
      SDL_FreeSurface(s);
      width += 2;
    }
  }
  void TearDown() override {
    FileUtils::shared().setSearchPaths(previousPaths_);
    TextureCache::shared().removeAll();
  }

  jbtest::TempDir dir_;
  std::vector<std::string> previousPaths_;
};

}  // namespace

TEST_F(AnimateTest, UnevenStepsShowTheFrameThatHoldsTheCurrentTime) {
  // Four frames of 0.1 s, twice: 0.8 s. Steps of 0.07 s never line up with frame changes.
  auto animation = Animation::create({"a.png", "b.png", "c.png", "d.png"}, 0.1f, 2);
  auto animate = Animate::create(animation);
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
  auto sprite = Sprite::create("idle.png");
  animate->startWithTarget(sprite.get());
  EXPECT_EQ(sprite->pictureName(), "a.png") << "the first frame shows as soon as it starts";

  const char* expected[] = {
      "a.png",  // 0.07
      "b.png",  // 0.14
      "c.png",  // 0.21
      "c.png",  // 0.28
      "d.png",  // 0.35
      "a.png",  // 0.42: second round
      "a.png",  // 0.49
      "b.png",  // 0.56
      "c.png",  // 0.63
      "d.png",  // 0.70: exactly on a frame start
      "d.png",  // 0.77
      "d.png",  // 0.84: finished on the last frame
  };
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("at " + std::to_string(0.07 * (i + 1)) + " s");
    EXPECT_FALSE(animate->isDone());
    animate->step(0.07f);
    EXPECT_EQ(sprite->pictureName(), expected[i]);
  }
  EXPECT_TRUE(animate->isDone());
  // The content size follows the picture (d.png is 8 px wide: 4 design units).
  EXPECT_FLOAT_EQ(sprite->getContentSize().width, 4);
  animate->stop();
  EXPECT_EQ(sprite->pictureName(), "d.png") << "without restore the last frame stays";
}

TEST_F(AnimateTest, RestoreOriginalFrameAtTheEndAndWhenStoppedEarly) {
  auto sprite = Sprite::create("idle.png");
  sprite->setTextureRect(Rect(1, 0, 2, 1));
  const Size before = sprite->getContentSize();
  auto animation = Animation::create({"a.png", "b.png"}, 0.25f);
  animation->setRestoreOriginalFrame(true);

  auto animate = Animate::create(animation);
  animate->startWithTarget(sprite.get());
  animate->step(0.3f);
  EXPECT_EQ(sprite->pictureName(), "b.png");
  animate->step(0.3f);
  animate->stop();
  EXPECT_EQ(sprite->pictureName(), "idle.png");
  EXPECT_EQ(sprite->getTextureRect(), Rect(1, 0, 2, 1));
  EXPECT_EQ(sprite->getContentSize(), before);

  auto early = Animate::create(animation);
  early->startWithTarget(sprite.get());
  early->step(0.1f);
  EXPECT_EQ(sprite->pictureName(), "a.png");
  early->stop();
  EXPECT_EQ(sprite->pictureName(), "idle.png");
}

TEST_F(AnimateTest, RunsInTheSceneForeverAndInsideSequences) {
  jbtest::SceneApp app([] { return Scene::create(); });
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  game.frames(1);
  FileUtils::shared().addSearchPath(dir_.str(), true);

  // Like the machine: two frames, 0.25 s each, for ever.
  auto machine = Sprite::create("a.png");
  machine->runAction(RepeatForever::create(Animate::create(Animation::create({"a.png", "b.png"}, 0.25f))));
  // Like the blink: three frames of 0.2 s, then a pause of 1 s, for ever.
  auto eye = Sprite::create("a.png");
  eye->runAction(RepeatForever::create(
      Sequence::create(Animate::create(Animation::create({"a.png", "c.png", "a.png"}, 0.2f)), DelayTime::create(1))));
  // Like a mouth that speaks a line: the frames repeated three times, then nothing more.
  auto mouth = Sprite::create("a.png");
  auto mouthAnimation = Animation::create({"b.png", "c.png", "b.png"}, 1.0f / 12, 3);
  mouth->runAction(Animate::create(mouthAnimation));
  game.scene()->addChild(machine);
  game.scene()->addChild(eye);
  game.scene()->addChild(mouth);

  // machine: a 0-0.25, b -0.5, a -0.75, b -1.0, ... ; eye: a 0-0.2, c -0.4, a -0.6, pause (a)
  // -1.6, a -1.8, c -2.0; mouth: b c b in twelfths of a second, three rounds, ending at 0.75.
  int done = 0;
  auto at = [&](int frame) {  // frames of 1/60 s since the start
    game.frames(frame - done);
    done = frame;
  };
  at(6);  // 0.1 s
  EXPECT_EQ(machine->pictureName(), "a.png");
  EXPECT_EQ(eye->pictureName(), "a.png");
  EXPECT_EQ(mouth->pictureName(), "c.png");
  at(18);  // 0.3 s
  EXPECT_EQ(machine->pictureName(), "b.png");
  EXPECT_EQ(eye->pictureName(), "c.png");
  EXPECT_EQ(mouth->pictureName(), "b.png");  // second round, first frame
  at(36);  // 0.6 s
  EXPECT_EQ(machine->pictureName(), "a.png");
  EXPECT_EQ(eye->pictureName(), "a.png");
  EXPECT_EQ(mouth->pictureName(), "c.png");  // third round, second frame
  EXPECT_EQ(mouth->getNumberOfRunningActions(), 1u);
  at(48);  // 0.8 s
  EXPECT_EQ(machine->pictureName(), "b.png");
  EXPECT_EQ(eye->pictureName(), "a.png");
  EXPECT_EQ(mouth->pictureName(), "b.png") << "ended on its last frame";
  EXPECT_EQ(mouth->getNumberOfRunningActions(), 0u);
  at(96);  // 1.6 s
  EXPECT_EQ(eye->pictureName(), "a.png");
  at(114);  // 1.9 s
  EXPECT_EQ(machine->pictureName(), "b.png");
  EXPECT_EQ(eye->pictureName(), "c.png") << "the second blink";
  at(123);  // 2.05 s
  EXPECT_EQ(machine->pictureName(), "a.png");
  EXPECT_EQ(eye->pictureName(), "a.png");
}

TEST_F(AnimateTest, EmptyOrZeroLoopAnimationsChangeNothing) {
  auto sprite = Sprite::create("idle.png");
  for (auto animation : {Animation::create({}, 0.1f), Animation::create({"a.png", "b.png"}, 0.1f, 0)}) {
    auto animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0);
    animate->startWithTarget(sprite.get());
    animate->step(0.05f);
    EXPECT_TRUE(animate->isDone());
    animate->stop();
    EXPECT_EQ(sprite->pictureName(), "idle.png");
  }
  // On a plain node it only takes its time.
  auto node = Node::create();
  auto animate = Animate::create(Animation::create({"a.png"}, 0.1f));
  animate->startWithTarget(node.get());
  animate->step(0.2f);
  EXPECT_TRUE(animate->isDone());
  EXPECT_TRUE(wasWarnedOnce("animate:not-a-sprite"));
}

TEST_F(AnimateTest, StoppingFromOutsideRestoresThePictureInsideRepeatsAndSequences) {
  jbtest::SceneApp app([] { return Scene::create(); });
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  game.frames(1);
  FileUtils::shared().addSearchPath(dir_.str(), true);
  auto blink = Animation::create({"a.png", "b.png", "c.png"}, 0.1f);
  blink->setRestoreOriginalFrame(true);

  auto byTag = Sprite::create("idle.png");
  auto forever = RepeatForever::create(Animate::create(blink));
  forever->setTag(7);
  byTag->runAction(forever);
  auto all = Sprite::create("idle.png");
  all->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), Animate::create(blink))));
  game.scene()->addChild(byTag);
  game.scene()->addChild(all);

  game.frames(27);  // 0.45 s: the second round of one, the middle of a round of the other
  EXPECT_EQ(byTag->pictureName(), "b.png");
  EXPECT_EQ(all->pictureName(), "a.png");
  byTag->stopActionByTag(7);
  all->stopAllActions();
  EXPECT_EQ(byTag->pictureName(), "idle.png");
  EXPECT_EQ(all->pictureName(), "idle.png") << "the sequence stops the animation it is in";
  game.frames(10);
  EXPECT_EQ(byTag->pictureName(), "idle.png");
  EXPECT_EQ(all->pictureName(), "idle.png");
}

TEST_F(AnimateTest, AllFramesLoadWhenItStartsAndAMissingOneShowsItsPlaceholder) {
  resetWarnOnce();
  TextureCache::shared().removeAll();
  auto animation = Animation::create({"a.png", "no-such-frame.png", "c.png"}, 0.1f);
  auto sprite = Sprite::create("idle.png");
  auto animate = Animate::create(animation);
  animate->startWithTarget(sprite.get());
  // Every picture is in memory before the second frame is due: playing never waits on the disk.
  EXPECT_TRUE(TextureCache::shared().find("c.png"));
  EXPECT_TRUE(TextureCache::shared().find("no-such-frame.png"));
  animate->step(0.15f);
  EXPECT_EQ(sprite->pictureName(), "no-such-frame.png") << "scripts still find the frame by its name";
  ASSERT_TRUE(sprite->getTexture());
  EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
  animate->step(0.1f);
  EXPECT_EQ(sprite->pictureName(), "c.png");
  EXPECT_EQ(warnOnceCount(), 1);
  EXPECT_TRUE(wasWarnedOnce("picture:no-such-frame.png"));
}
