#include "game/shop/ShopOverview.h"

jb::ScenePtr ShopOverview::createScene() {
  auto scene = jb::Scene::create();
  if (auto layer = create()) scene->addChild(layer);
  return scene;
}

std::shared_ptr<ShopOverview> ShopOverview::create() { return jb::createNode<ShopOverview>(); }

bool ShopOverview::init() { return true; }
