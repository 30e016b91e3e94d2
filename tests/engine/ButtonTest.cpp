// Buttons: press and release events, pictures per state, what they ignore, swallowing, hit
// rectangles that follow the transform, the press zoom, titles, and buttons inside scroll views.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/UiTestSupport.h"

using namespace jb;
using uitest::solidPicture;

namespace {

using Events = std::vector<TouchEventType>;
// With its centre as the anchor the button covers x 110..210 and y 264..304; the points pressed in
// the tests below are chosen against these edges.
constexpr Vec2 kCentre{160, 284};  // the button's position; it is 100 x 40

// The tests read two records: `events` holds what the button reported, in order, and
// `belowTouches` counts the touches that got past it to the listener behind.
class ButtonTest : public uitest::Booted {
 protected:
  void SetUp() override {
    solidPicture("ui_btn.png", 100, 40, {0, 200, 0, 255});
    solidPicture("ui_btn_tap.png", 100, 40, {0, 100, 0, 255});
    solidPicture("ui_btn_off.png", 100, 40, {90, 90, 90, 255});
  }
  // A scene with a full-screen listener below everything and the button (optionally inside
  // `holder`, which sits at the origin).
  void bootWithButton(NodePtr holder = nullptr) {
    boot([this, holder](Scene& scene) {
      uitest::addTouchCounter(scene, belowTouches);
      button = Button::create("ui_btn.png", "ui_btn_tap.png", "ui_btn_off.png");
      button->setPosition(kCentre);
      // The lambda holds a plain `this`, and the button it is attached to is itself kept by the
      // fixture, so no ownership cycle arises. The check inside it proves that the sender passed
      // along is the button that was touched.
      button->addTouchEventListener([this](Button* b, TouchEventType e) {
        EXPECT_EQ(b, button.get());
        events.push_back(e);
      });
      if (holder) {
        holder->addChild(button);
        scene.addChild(holder);
      } else {
        scene.addChild(button);
      }
    });
  }
  std::shared_ptr<Button> button;
  Events events;
  int belowTouches = 0;
};

}  // namespace

TEST_F(ButtonTest, EndedOnlyWhenReleasedInsideCancelledWhenReleasedOutside) {
  bootWithButton();
  struct Case {
    const char* name;
    Vec2 press, release;
    Events expected;
    int below;
  };
  // x 210 still counts as inside and 211 does not; y 305 is one unit above the top edge. The taps
  // list a Moved too, because the loop sends a move even when press and release are the same
  // point. The last case shows that the press alone decides who owns a touch: sliding onto the
  // button later gives it nothing.
  const Case cases[] = {
      {"tap in the middle", kCentre, kCentre, {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Ended}, 0},
      {"tap on the right edge", {210, 284}, {210, 284}, {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Ended}, 0},
      {"slide off and let go", kCentre, {160, 340}, {TouchEventType::Began, TouchEventType::Moved, TouchEventType::Cancelled}, 0},
      {"press just outside", {211, 284}, {211, 284}, {}, 1},
      {"press above, release on it", {160, 305}, kCentre, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One button serves all the cases, so both records start afresh for each of them.
    events.clear();
    belowTouches = 0;
    down(c.press);
    frames(1);
    move(c.release);
    frames(1);
    up(c.release);
    frames(1);
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(belowTouches, c.below) << "the button swallows what it claims and only that";
  }
}

TEST_F(ButtonTest, ShowsThePressedPictureOnlyWhileHeldOverIt) {
  bootWithButton();
  EXPECT_EQ(button->pictureName(), "ui_btn.png");
  down(kCentre);
  frames(1);
  EXPECT_EQ(button->pictureName(), "ui_btn_tap.png");
  EXPECT_EQ(game().byPicture("ui_btn_tap.png"), button) << "tests and scripts find the held button by its picture";
  // 96 units above the top edge at y 304. The finger is still down, so the button keeps the touch
  // and can be entered again.
  move({160, 400});
  frames(1);
  EXPECT_EQ(button->pictureName(), "ui_btn.png") << "finger moved off";
  move({170, 290});
  frames(1);
  EXPECT_EQ(button->pictureName(), "ui_btn_tap.png") << "and back on";
  up({170, 290});
  frames(1);
  EXPECT_EQ(button->pictureName(), "ui_btn.png");
  // Leaving the button on the way does not spoil the press; what counts is where the finger is
  // when it lifts.
  EXPECT_EQ(events.back(), TouchEventType::Ended);
}

TEST_F(ButtonTest, DisabledShowsItsPictureAndLetsTouchesThroughTouchOffKeepsTheLook) {
  bootWithButton();
  button->setEnabled(false);
  // No frame runs between the call and this check: the picture changes at once.
  EXPECT_EQ(button->pictureName(), "ui_btn_off.png");
  game().tap(kCentre);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(belowTouches, 1);

  button->setEnabled(true);
  // Unlike setEnabled(false), this keeps the normal picture, yet the touch passes through just the
  // same and the count below rises from 1 to 2.
  button->setTouchEnabled(false);
  EXPECT_EQ(button->pictureName(), "ui_btn.png");
  game().tap(kCentre);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(belowTouches, 2);

  button->setTouchEnabled(true);
  game().tap(kCentre);
  EXPECT_EQ(events.back(), TouchEventType::Ended);
  // Still 2: the button swallows its touches again.
  EXPECT_EQ(belowTouches, 2);
}

TEST_F(ButtonTest, SwitchedOffWhileHeldTheReleaseIsCancelled) {
  bootWithButton();
  down(kCentre);
  frames(1);
  // The finger is over the button and stays there, so only the switching off can turn the coming
  // release into a Cancelled. No Moved is expected, since no move is sent.
  button->setEnabled(false);
  EXPECT_EQ(button->pictureName(), "ui_btn_off.png");
  up(kCentre);
  frames(1);
  EXPECT_EQ(events, (Events{TouchEventType::Began, TouchEventType::Cancelled}));
}

TEST_F(ButtonTest, AnInvisibleAncestorHidesTheButtonFromTouches) {
  // The holder stays at the origin, so the button keeps its place on screen and only the
  // visibility differs between the two taps.
  auto parent = Node::create();
  bootWithButton(parent);
  parent->setVisible(false);
  game().tap(kCentre);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(belowTouches, 1);
  parent->setVisible(true);
  game().tap(kCentre);
  EXPECT_EQ(events.back(), TouchEventType::Ended);
}

TEST_F(ButtonTest, TheHitRectangleFollowsPositionAnchorScaleAndRotation) {
  bootWithButton();
  struct Case {
    const char* name;
    Vec2 anchor;
    float scale, rotation;
    Vec2 point;
    bool hit;
  };
  // With the anchor at its corner the button covers x 160..260 and y 284..324. Scaled twice about
  // its centre it covers x 60..260. Turned by 90 degrees it covers x 140..180 and y 234..334, so
  // (160, 330) hits and (200, 284) misses, the reverse of what the unturned button would give.
  const Case cases[] = {
      {"bottom-left anchor: right of the position", {0, 0}, 1, 0, {250, 300}, true},
      {"bottom-left anchor: left of the position", {0, 0}, 1, 0, {150, 300}, false},
      {"scaled twice: far edge", {0.5f, 0.5f}, 2, 0, {255, 284}, true},
      {"scaled twice: past it", {0.5f, 0.5f}, 2, 0, {265, 284}, false},
      {"turned upright: above the centre", {0.5f, 0.5f}, 1, 90, {160, 330}, true},
      {"turned upright: beside the centre", {0.5f, 0.5f}, 1, 90, {200, 284}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Anchor, scale and rotation are all set in each case, so nothing carries over from the one
    // before.
    button->setAnchorPoint(c.anchor);
    button->setScale(c.scale);
    button->setRotation(c.rotation);
    events.clear();
    game().tap(c.point);
    EXPECT_EQ(!events.empty(), c.hit);
  }
}

TEST_F(ButtonTest, PressZoomGrowsThePictureWhileHeldWithoutChangingTheNode) {
  bootWithButton();
  button->setPressedActionEnabled(true);
  // The bounds at rest are the measure for the held ones: a tenth larger, 200 x 80 px becomes 220
  // x 88.
  const SDL_Rect rest = uitest::drawnBounds(drawList(), "ui_btn.png");
  EXPECT_EQ(rest.w, 200);  // 100 units at 2 px per unit
  down(kCentre);
  frames(6);  // the zoom takes 0.05 s
  const SDL_Rect held = uitest::drawnBounds(drawList(), "ui_btn_tap.png");
  EXPECT_EQ(held.w, 220);
  EXPECT_EQ(held.h, 88);
  EXPECT_EQ(held.x + held.w / 2, rest.x + rest.w / 2) << "grows about its centre";
  // The zoom is applied to the drawn picture alone; the node's own scale, which a game may set
  // itself, is left as it was.
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
  up(kCentre);
  frames(6);
  EXPECT_EQ(uitest::drawnBounds(drawList(), "ui_btn.png").w, 200);
  EXPECT_EQ(events.back(), TouchEventType::Ended);

  // With the zoom off, the pressed picture is still swapped in, but at its normal size of 200 px.
  button->setPressedActionEnabled(false);
  down(kCentre);
  frames(6);
  EXPECT_EQ(uitest::drawnBounds(drawList(), "ui_btn_tap.png").w, 200);
  up(kCentre);
}

TEST_F(ButtonTest, TitleIsCentredTextAndTouchesOnItPressTheButton) {
  bootWithButton();
  button->setTitleText("OK");
  button->setTitleFontSize(20);
  ASSERT_NE(button->getTitleLabel(), nullptr);
  EXPECT_EQ(button->getTitleText(), "OK");
  EXPECT_FLOAT_EQ(button->getTitleLabel()->getFontSize(), 20);
  auto label = game().byText("OK");
  ASSERT_NE(label, nullptr);
  const Vec2 c = jb::Runner::centreOf(*label);
  // Half a unit is one pixel at 2 px per unit, which leaves room for rounding in the text's size.
  EXPECT_NEAR(c.x, kCentre.x, 0.5);
  EXPECT_NEAR(c.y, kCentre.y, 0.5);
  ASSERT_TRUE(game().tapText("OK"));
  EXPECT_EQ(events.back(), TouchEventType::Ended);
}

TEST_F(ButtonTest, InsideAClippingScrollViewOnlyTheShownPartCanBePressed) {
  // The view shows y 200..300 of the screen; the button spans y 264..304.
  auto view = ScrollView::create({320, 100});
  view->setPosition(0, 200);
  view->setContentSize({320, 400});
  view->setBounceable(false);
  bootWithButton(view);
  // bootWithButton placed the button in the holder at kCentre; inside the view's container is
  // where a list puts it.
  button->removeFromParent();
  // The container's y 84 plus the view's 200 gives 284, the same place on screen as kCentre.
  button->setPosition(160, 84);
  view->getContainer()->addChild(button);
  game().tap({160, 290});
  EXPECT_EQ(events.back(), TouchEventType::Ended);
  events.clear();
  // y 302 lies within the button's own rectangle but above the view's top edge at 300, so only the
  // clipping can refuse this tap.
  game().tap({160, 302});
  EXPECT_TRUE(events.empty()) << "the strip above the view is cut away";
}

TEST_F(ButtonTest, DraggingAlongAListHandsTheTouchToTheList) {
  auto view = ScrollView::create({320, 300});
  view->setPosition(0, 100);
  view->setContentSize({320, 900});
  view->setBounceable(false);
  view->setDirection(ScrollView::Direction::Vertical);
  bootWithButton(view);
  button->removeFromParent();
  // The view starts at y 100, so the button's centre is at 250 on screen, which is the point `on`
  // where the drag begins.
  button->setPosition(160, 150);
  view->getContainer()->addChild(button);
  const Vec2 on{160, 250};
  // The button claims the press first and gets Began; once the list takes over the drag, the
  // button is told Cancelled, so dragging a list by one of its buttons never sets the button off.
  slowDrag(on, on - Vec2(0, 80));
  EXPECT_EQ(events.front(), TouchEventType::Began);
  EXPECT_EQ(events.back(), TouchEventType::Cancelled);
  EXPECT_EQ(std::count(events.begin(), events.end(), TouchEventType::Ended), 0);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, -80) << "the list followed the finger all the way";
  EXPECT_EQ(button->pictureName(), "ui_btn.png");

  // Sideways on a vertical list stays the button's own touch.
  events.clear();
  const Vec2 moved = on - Vec2(0, 80);  // where the button is now
  down(moved);
  frames(1);
  // 30 units sideways stays within the button's half width of 50, and the finger then comes back
  // before it lifts.
  move(moved + Vec2(30, 0));
  frames(1);
  move(moved);
  up(moved);
  frames(1);
  EXPECT_EQ(events.back(), TouchEventType::Ended);
  EXPECT_FLOAT_EQ(view->getContentOffset().y, -80);
}

TEST_F(ButtonTest, PicturesNotGivenFallBackToTheNormalOne) {
  bootWithButton();
  struct Case {
    const char* name;
    std::string pressed, disabled;
    std::string held, off;
  };
  const Case cases[] = {
      {"all three", "ui_btn_tap.png", "ui_btn_off.png", "ui_btn_tap.png", "ui_btn_off.png"},
      {"no disabled picture (the gene list's buttons)", "ui_btn_tap.png", "", "ui_btn_tap.png", "ui_btn.png"},
      {"only the normal picture", "", "", "ui_btn.png", "ui_btn.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same button is given new pictures each time, so a picture left over from an earlier case
    // would show up in these checks.
    button->loadTextures("ui_btn.png", c.pressed, c.disabled);
    down(kCentre);
    frames(1);
    EXPECT_EQ(button->pictureName(), c.held);
    up(kCentre);
    frames(1);
    button->setEnabled(false);
    EXPECT_EQ(button->pictureName(), c.off);
    // Enabled again for the next case, which has to be able to press it.
    button->setEnabled(true);
    EXPECT_EQ(button->pictureName(), "ui_btn.png");
  }
  // `events` is not cleared between the cases, so three presses leave three Ended: a button
  // without a pressed picture still works.
  EXPECT_EQ(std::count(events.begin(), events.end(), TouchEventType::Ended), 3);
}
