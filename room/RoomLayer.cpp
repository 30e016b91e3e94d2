// The room layer's creation and the hooks other screens call into.
#include "room/RoomLayer.h"

#include "engine/scene/Director.h"
#include "room/TopScroll.h"

std::shared_ptr<RoomLayer> RoomLayer::create() {
  auto layer = std::make_shared<RoomLayer>();
  roomlayernode = layer;
  roomnode = layer;
  return layer;
}

void RoomLayer::gotoBackGround() {
  // The room view's position and zoom are stored here once the room's scroll view is built.
}

void RoomLayer::comebackBackGround() {
  ChangeMYroom = false;
  jb::Director::shared().replaceScene(TopScroll::createScene());
}

// The reward bodies belong to the room's video and photo-share dialogs.
void RoomLayer::upGradeReward() {}
void RoomLayer::returnBabaatoBijo() {}
void RoomLayer::insentiveMoney() {}
void RoomLayer::insentiveBoufuzai(bool) {}
