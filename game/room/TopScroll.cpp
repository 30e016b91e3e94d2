// The main screen's construction: the scroll view with the room in it, the saved or tutorial view,
// and the tint layers.
#include "game/room/TopScroll.h"

#include "game/data/Amountdata.h"
#include "engine/audio/Audio.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "game/host/Analytics.h"
#include "game/room/RoomLayer.h"
#include "game/data/SaveKeys.h"
#include "engine/system/Log.h"

#include <cmath>
#include <string>

// Builds the main screen: a scroll view with the room layer as its container, then the touch
// forwarding, the opening view and two hidden tint layers. init reads the room level first,
// because the room's size and the smallest zoom both follow from it. restoreView then chooses the
// position and zoom, and isShowableView decides whether the saved ones may be used. The static
// members give other code weak access to this screen, so none of them keeps it alive.
jb::ScenePtr TopScroll::createScene() { return jb::Scene::createWith(create()); }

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

  // Must come before restoreView, which measures the saved position against this view size.
  scrollView->setViewSize({W, H - 135});
  scrollView->setPosition(0, 80);

  forwardTouchesTo(roomLayer);
  const bool replaced = restoreView(*roomLayer, roomSize);
  // A requested room change overrides the zoom and the y position just restored; x stays as
  // restoreView set it.
  if (RoomLayer::ChangeMYroom) {
    scrollView->setZoomScale(roomlevel == 2 || roomlevel == 3 ? 0.35f : 0.28f);
    roomLayer->setPositionY(0);
  }
  // Set after the last zoom and position calls, because the delegate's scroll and zoom callbacks
  // clear this flag.
  showingReplacedView = replaced && !RoomLayer::ChangeMYroom;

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

  // The request counts for one build only, and both reads of it are above.
  RoomLayer::ChangeMYroom = false;
  return true;
}

// A listener that swallows the main screen's touches and hands them to the room; off until the
// room's build turns it on.
void TopScroll::forwardTouchesTo(const std::shared_ptr<RoomLayer>& roomLayer) {
  touchListener = jb::TouchListener::create();
  touchListener->setSwallowTouches(true);
  // The listener holds the room weakly, so it does not keep it alive; once the room is gone a
  // touch is not claimed.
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
}

// The room's saved view, or the tutorial's; a saved view the room cannot show opens the default
// one (true then; the saved one is kept).
bool TopScroll::restoreView(RoomLayer& roomLayer, jb::Size roomSize) {
  bool replaced = false;
  // The tutorial's view ignores the saved one without counting as a replacement, so the result
  // stays false.
  if (tutorial5on) {
    roomLayer.setScale(0.65f);
    roomLayer.setPosition(-506.5f, -50);
  } else {
    float scale = Amountdata::myScale();
    jb::Vec2 position(Amountdata::myPositonX(), Amountdata::myPositionY());
    if (!isShowableView(position, scale, scrollView->getViewSize(), roomSize, scrollView->getMinScale())) {
      jb::logWarning("the saved room view (" + std::to_string(position.x) + ", " + std::to_string(position.y) +
                     ", zoom " + std::to_string(scale) + ") cannot be shown; the room opens in its default view");
      namespace keys = jarbloom::keys;
      // Only the local values change here; nothing is written to the save.
      scale = keys::myScale.floatDefault;
      position = {keys::myPositonX.floatDefault, keys::myPositionY.floatDefault};
      replaced = true;
    }
    roomLayer.setScale(scale);
    roomLayer.setPosition(position);
  }
  return replaced;
}

bool TopScroll::isShowableView(jb::Vec2 position, float scale, jb::Size viewSize, jb::Size roomSize, float minZoom) {
  // Needed before the range checks: a zoom that is not a number fails both comparisons below and
  // would pass as valid.
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(scale)) return false;
  // A little slack: a view saved at another room level, or rounded on its way through the store.
  constexpr float kZoomSlack = 0.01f, kOffsetSlack = 2.0f;
  if (scale < minZoom - kZoomSlack || scale > 1.0f + kZoomSlack) return false;
  // The furthest left the room may go with its right edge still reaching the view's. A 1000 wide
  // room at zoom 0.5 in a 320 wide view gives 320 - 500 = -180, so x may run from -182 to 2 with
  // the slack. A room smaller than the view gives 0.
  const float lowestX = std::min(0.0f, viewSize.width - roomSize.width * scale);
  const float lowestY = std::min(0.0f, viewSize.height - roomSize.height * scale);
  return position.x >= lowestX - kOffsetSlack && position.x <= kOffsetSlack &&
         position.y >= lowestY - kOffsetSlack && position.y <= kOffsetSlack;
}
