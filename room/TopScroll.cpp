// The main screen's construction.
#include "room/TopScroll.h"

#include "room/RoomLayer.h"

jb::ScenePtr TopScroll::createScene() {
  auto scene = jb::Scene::create();
  auto layer = std::make_shared<TopScroll>();
  selfnode = layer;
  scene->addChild(layer);
  RoomLayer::roomswich = true;
  // create() also repoints RoomLayer's two weak statics at this new room, away from any earlier
  // one.
  layer->addChild(RoomLayer::create());
  return scene;
}
