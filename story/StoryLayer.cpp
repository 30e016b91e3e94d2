/*
 * Builds a new scene whose one added child is a StoryLayer.
 */
#include "story/StoryLayer.h"

jb::ScenePtr StoryLayer::createScene() {
  auto scene = jb::Scene::create();
  scene->addChild(std::make_shared<StoryLayer>());
  return scene;
}
