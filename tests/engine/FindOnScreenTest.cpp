// What scripts and tests find and tap by picture or text: only what a player can see, and its
// visible part. A node scrolled out of a clipping list, though inside the screen, is not there.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/graphics/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/Harness.h"

using namespace jb;

namespace {

std::shared_ptr<Sprite> square(const std::string& name, Vec2 at) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 80, 80, 32, SDL_PIXELFORMAT_RGBA32);  // 40 x 40 units
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 90, 160, 220, 255));
  auto sprite = Sprite::createWithTexture(std::make_shared<Texture>(name, s));
  sprite->setPosition(at);
  return sprite;
}

}  // namespace

TEST(FindOnScreen, NodesCutAwayByAListAreNotVisibleAndHalfShownOnesAreTappedOnTheirShownHalf) {
  std::shared_ptr<ScrollView> list;
  jbtest::SceneApp app([&] {
    auto scene = Scene::create();
    list = ScrollView::create({100, 100});
    list->setPosition(50, 50);
    list->setContentSize({100, 400});
    list->getContainer()->addChild(square("inside.png", {50, 50}));
    list->getContainer()->addChild(square("half.png", {50, 100}));
    list->getContainer()->addChild(square("cut-away.png", {50, 200}));
    scene->addChild(list);
    scene->addChild(square("offscreen.png", {-100, 300}));
    return scene;
  });
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  game.frames(1);
  list->setContentOffset({0, 0});
  game.frames(1);
  const Rect view = list->getViewRect();
  ASSERT_GT(view.size.height, 0);

  auto inside = game.byPicture("inside.png");
  ASSERT_TRUE(inside);
  const Size size = inside->getContentSize();
  const Vec2 middle = inside->getNodeToWorldTransform().apply({size.width / 2, size.height / 2});
  EXPECT_NEAR(jb::Runner::centreOf(*inside).x, middle.x, 0.01f) << "wholly shown: its own centre";
  EXPECT_NEAR(jb::Runner::centreOf(*inside).y, middle.y, 0.01f);
  EXPECT_FALSE(game.byPicture("cut-away.png")) << "inside the screen, but scrolled out of the list";
  EXPECT_FALSE(game.byPicture("offscreen.png"));

  auto half = game.byPicture("half.png");
  ASSERT_TRUE(half);
  const Vec2 centre = jb::Runner::centreOf(*half);
  EXPECT_NEAR(centre.y, view.maxY() - 10, 0.5f) << "the middle of the 20 units left inside the list";
  EXPECT_LE(centre.y, view.maxY());

  // Scrolled so that it comes into the list, it is found.
  list->setContentOffset({0, -150});
  game.frames(1);
  EXPECT_TRUE(game.byPicture("cut-away.png"));
  EXPECT_FALSE(game.byPicture("inside.png"));
}
