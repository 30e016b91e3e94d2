// A dialog placed by what it belongs to is moved, all of it, by the least amount that brings it
// into the screen's free area: the room's is between the 55 of the header and the 80 of the menu
// bar.
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"
#include "game/widgets/DialogPlacement.h"
#include "tests/support/Harness.h"
#include "tests/support/UiTestSupport.h"

using jb::Rect;
using jb::Vec2;

namespace {

Rect roomArea(float w, float h) { return Rect(0, 80, w, h - 135); }

}  // namespace

TEST(DialogPlacement, TheLeastMoveIntoTheFreeArea) {
  struct Case {
    const char* name;
    Rect box;
    Rect area;
    Vec2 move;
  };
  const Rect room = roomArea(320, 568);        // y 80 .. 513
  const Rect small = roomArea(398, 706);       // y 80 .. 651
  const Case cases[] = {
      {"wholly inside: left where it is", {40, 200, 190, 90}, room, {0, 0}},
      {"by the left edge", {-30, 200, 190, 90}, room, {30, 0}},
      {"by the right edge", {180, 200, 190, 90}, room, {-50, 0}},
      {"under the header", {40, 470, 190, 90}, room, {0, -47}},
      {"over the menu bar", {40, 50, 190, 90}, room, {0, 30}},
      {"in the top left corner", {-10, 500, 190, 90}, room, {10, -77}},
      {"touching the area's edges exactly", {0, 80, 320, 433}, room, {0, 0}},
      {"taller than the area: its top kept in view", {40, 40, 190, 500}, room, {0, -27}},
      {"wider than the area: its left kept in view", {-20, 200, 360, 90}, room, {20, 0}},
      {"a small window's, under its header", {100, 620, 227, 127}, small, {0, -96}},
      {"a small window's, off its right edge", {300, 300, 227, 127}, small, {-129, 0}},
  };
  for (const Case& c : cases) {
    const Vec2 move = jarbloom::shiftInto(c.box, c.area);
    EXPECT_FLOAT_EQ(move.x, c.move.x) << c.name;
    EXPECT_FLOAT_EQ(move.y, c.move.y) << c.name;
  }
}

TEST(DialogPlacement, AllPiecesMoveTogetherInAZoomedRoomAndAGrowingFrameCountsAtItsFullSize) {
  jbtest::SceneApp app([] { return jb::Scene::create(); });
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  uitest::solidPicture("place-frame.png", 200, 100, {240, 240, 240, 255});
  uitest::solidPicture("place-button.png", 40, 40, {200, 90, 90, 255});
  const jb::Size screen = jb::Director::shared().getVisibleSize();
  const Rect area = roomArea(screen.width, screen.height);

  // The room zoomed out to half, a popup by a girl near its left edge: in room units the move is
  // twice what it is on screen.
  auto room = jb::Layer::create();
  room->setScale(0.5f);
  room->setPosition(0, 80);
  room->setAnchorPoint({0, 0});
  auto frame = jb::Sprite::create("place-frame.png");
  frame->setPosition(60, 300);  // on screen: 30 wide of a 100-wide frame's middle: its left at -20
  auto button = jb::Sprite::create("place-button.png");
  button->setPosition(20, 300);
  room->addChild(frame);
  room->addChild(button);
  jarbloom::NodeGroup pieces{frame, button};
  const Vec2 move = jarbloom::keepInside({&pieces}, area);
  EXPECT_FLOAT_EQ(move.x, 20) << "the frame's left edge comes to the screen's";
  EXPECT_FLOAT_EQ(move.y, 0);
  EXPECT_FLOAT_EQ(frame->getPositionX(), 100);
  EXPECT_FLOAT_EQ(button->getPositionX() - frame->getPositionX(), -40) << "the layout inside is kept";
  EXPECT_FLOAT_EQ(jarbloom::settledBox({&pieces}).minX(), 0);

  // A frame that is still small, growing open to full size, is placed by its full size.
  auto screenLayer = jb::Layer::create();
  auto growing = jb::Sprite::create("place-frame.png");
  growing->setScale(0.1f);
  growing->setPosition(screen.width / 2, screen.height - 60);
  screenLayer->addChild(growing);
  jarbloom::NodeGroup dialog{growing};
  const Vec2 down = jarbloom::keepInside({&dialog}, area, growing.get(), 1);
  EXPECT_FLOAT_EQ(down.y, area.maxY() - (screen.height - 60 + 50)) << "its full top under the header";
  EXPECT_FLOAT_EQ(jarbloom::keepInside({&dialog}, area).y, 0) << "its small size fits already";
}
