#include "game/workshop/GeneOverview.h"

jb::ScenePtr GeneOverview::createScene() {
  auto scene = jb::Scene::create();
  if (auto layer = create()) scene->addChild(layer);
  return scene;
}

std::shared_ptr<GeneOverview> GeneOverview::create() { return jb::createNode<GeneOverview>(); }

bool GeneOverview::init() { return true; }
