// The town screen's construction and the hooks other screens call into.
#include "game/town/TownLayer.h"

#include "engine/scene/Director.h"

jb::ScenePtr TownLayer::createScene() {
  auto scene = jb::Scene::create();
  auto layer = std::make_shared<TownLayer>();
  townselfnode = layer;
  townswich = true;
  townDontBackGround = false;
  scene->addChild(layer);
  return scene;
}

void TownLayer::comeBackBackground() {
  if (townDontBackGround) return;
  jb::Director::shared().replaceScene(createScene());
}

// The fever itself belongs to the town's perfume and spray.
void TownLayer::feaverReward(bool) {
  auto town = townselfnode.lock();
  if (!town || !town->isRunning()) return;
}
