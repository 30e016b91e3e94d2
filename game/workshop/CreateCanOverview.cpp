#include "game/workshop/CreateCanOverview.h"

bool CreateCanOverview::room = true;

jb::ScenePtr CreateCanOverview::createScene() {
  auto scene = jb::Scene::create();
  if (auto layer = create()) scene->addChild(layer);
  return scene;
}

std::shared_ptr<CreateCanOverview> CreateCanOverview::create() { return jb::createNode<CreateCanOverview>(); }

bool CreateCanOverview::init() { return true; }
