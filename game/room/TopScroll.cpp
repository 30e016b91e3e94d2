// The main screen's construction: the scroll view with the room in it, the saved or tutorial view,
// and the tint layers.
#include "game/room/TopScroll.h"

#include "game/data/Amountdata.h"
#include "engine/audio/Audio.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "game/host/Analytics.h"
#include "game/room/RoomLayer.h"

jb::ScenePtr TopScroll::createScene() {
  auto scene = jb::Scene::create();
  auto layer = create();
  if (layer) scene->addChild(layer);
  return scene;
}

std::shared_ptr<TopScroll> TopScroll::create() { return jb::createNode<TopScroll>(); }

bool TopScroll::init() {
  auto self = std::static_pointer_cast<TopScroll>(shared_from_this());
  Analytics::SendScreen("标题滚动画面");
  jb::Audio::shared().stopAllEffects();

  selfnode = self;
  visibleSize = jb::Director::shared().getVisibleSize();
  const float W = visibleSize.width, H = visibleSize.height;

  scrollView = jb::ScrollView::create(visibleSize);
  scrollView->setBounceable(false);
  roomlevel = Amountdata::stagelevel();
  scrollView->setMinScale(RoomLayer::roomOffsets(roomlevel).minZoom);
  scrollView->setMaxScale(1.0f);
  addChild(scrollView);
  scrollView->setDelegate(this);
  pScrollView = scrollView;

  auto roomLayer = RoomLayer::create();
  if (!roomLayer) return false;
  room = roomLayer;

  const jb::Size roomSize = RoomLayer::roomSizeFor(roomlevel);
  roomLayer->setContentSize(roomSize);
  roomLayer->setAnchorPoint({0, 0});
  roomLayer->setPosition(0, 0);
  scrollView->setContainer(roomLayer);
  scrollView->setContentSize(roomSize);

  scrollView->setViewSize({W, H - 135});
  scrollView->setPosition(0, 80);

  touchListener = jb::TouchListener::create();
  touchListener->setSwallowTouches(true);
  std::weak_ptr<RoomLayer> weakRoom = roomLayer;
  touchListener->onTouchBegan = [weakRoom](jb::Touch& touch) {
    auto r = weakRoom.lock();
    return r ? r->onTouchBegan(touch) : false;
  };
  touchListener->onTouchMoved = [weakRoom](jb::Touch& touch) {
    if (auto r = weakRoom.lock()) r->onTouchMoved(touch);
  };
  touchListener->onTouchEnded = [weakRoom](jb::Touch& touch) {
    if (auto r = weakRoom.lock()) r->onTouchEnded(touch);
  };
  touchListener->setEnabled(false);
  addTouchListener(touchListener);

  if (tutorial5on) {
    roomLayer->setScale(0.65f);
    roomLayer->setPosition(-506.5f, -50);
  } else {
    roomLayer->setScale(Amountdata::myScale());
    roomLayer->setPosition(Amountdata::myPositonX(), Amountdata::myPositionY());
  }

  if (RoomLayer::ChangeMYroom) {
    scrollView->setZoomScale(roomlevel == 2 || roomlevel == 3 ? 0.35f : 0.28f);
    roomLayer->setPositionY(0);
  }

  auto black = jb::LayerColor::create({0, 0, 0, 120});
  black->setPosition(0, 0);
  black->setVisible(false);
  addChild(black, 1);
  blacklayer = black;
  auto white = jb::LayerColor::create({255, 255, 255, 0});
  white->setPosition(0, 0);
  white->setVisible(false);
  addChild(white, 1);
  whitelayercolor = white;

  RoomLayer::ChangeMYroom = false;
  return true;
}
