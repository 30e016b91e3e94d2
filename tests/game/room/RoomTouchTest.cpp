// Can handling by touch, played with the finger on the real game: taps, long presses, carrying
// with edge scrolling, put-downs on every kind of place, the return from nowhere, the turtle and
// robot riders, and the new can that fills the first free slot.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelAtlas.h"
#include "tests/game/room/RoomTouchSupport.h"
#include "tests/support/StoreDump.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/TutorialPieces.h"

namespace {

using namespace roomtouch;

// Plays one finger on a running game and compares the outcome in the live room with the save on
// disk. A test seeds slots, tutorial flags and extra keys with prepare, builds the room with
// launch, and brings the spot into view with show before the finger goes down. The main sprite's
// name works as her state: her type number at rest, "ontouch" under the finger, "ontouch2" while
// carried, "ontouch3" while she wiggles before going back. Tests that loop over cases end each
// round with h_.reset(), so that the next prepare and launch start a new game.
class RoomTouchTest : public RoomTouchFixture {};

// ---------------------------------------------------------------------------------------------
// Taps

TEST_F(RoomTouchTest, ATapSelectsHerSpeaksCountsAndOpensThePopup) {
  // A slot is written as number, level, type, x and y: slot 1 holds a level 4 girl of type 3 at
  // 700, 500.
  prepare({{1, 4, 3, 700, 500}});
  launch();
  auto main = mainOf(1);
  ASSERT_TRUE(main);
  show(main->getPosition());
  // The effect counter belongs to the shared audio object and may already have moved during the
  // launch, so the test compares a difference and not a total.
  const int effects = jb::Audio::shared().effectsPlayed();
  down(main->getPosition());
  EXPECT_EQ(main->getName(), "ontouch");
  EXPECT_EQ(room_->canTouch.selectedSlot, 1);
  EXPECT_EQ(room_->canTouch.selectedType, "3");
  EXPECT_TRUE(room_->girlPopup->isOpen());
  EXPECT_EQ(jb::Audio::shared().effectsPlayed() - effects, 2) << "her voice line, then the select sound";
  ASSERT_FALSE(room_->timers.mouthAnimations.empty()) << "her mouth moves with the line";
  EXPECT_EQ(room_->timers.mouthAnimations.back().slot, 1);
  EXPECT_EQ(onDiskInt(K::bijointer), 1) << "the selection is on disk as soon as it is made";
  up();
  EXPECT_EQ(main->getName(), "3");
  EXPECT_TRUE(room_->girlPopup->isOpen()) << "the popup stays open after the tap";
}

TEST_F(RoomTouchTest, EveryFifthSelectionShowsAnInterstitial) {
  prepare({{1, 4, 3, 700, 500}});
  launch();
  auto main = mainOf(1);
  show(main->getPosition());
  for (int tap = 1; tap <= 10; ++tap) {
    tapAt(main->getPosition());  // odd taps open the popup, even ones close it again
    // The saved counter runs 1, 2, 3, 4 and goes back to 0 on the fifth tap, when the interstitial
    // comes. Tap 7 therefore leaves 2 on disk with one interstitial shown, and tap 10 leaves 0
    // with two. Taps that close the popup count like those that open it.
    EXPECT_EQ(onDiskInt(K::bijointer), tap % 5) << "tap " << tap;
    EXPECT_EQ(host_->interstitials, tap / 5) << "tap " << tap;
  }
}

TEST_F(RoomTouchTest, HerBodyCountsOnlyOnceTheTutorialIsDone) {
  struct Case {
    bool tutorialDone;
    bool selected;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.tutorialDone);
    Tutorials t;
    t.t6 = c.tutorialDone;
    prepare({{1, 4, 3, 700, 500}}, t);
    launch();
    auto body = room_->overlayOf(1);
    auto main = mainOf(1);
    ASSERT_TRUE(body);
    // A point on the body overlay, one third of its height above its position.
    const jb::Vec2 onBody(body->getPositionX(), body->getPositionY() + body->getContentSize().height / 3);
    // Without this distance the tap could land on the can itself, and the case with the tutorial
    // unfinished would no longer tell a body hit from a can hit.
    ASSERT_GE(onBody.distance(main->getPosition()), 50) << "the body point is away from her can";
    show(onBody);
    down(onBody);
    EXPECT_EQ(main->getName() == "ontouch", c.selected);
    up();
    h_.reset();
  }
}

TEST_F(RoomTouchTest, TouchesAreIgnoredWhileGuarded) {
  struct Case {
    const char* what;
    // One frame stays inside the opening 0.1 s. The other cases wait ten frames, so that the guard
    // they name is the one that stops the touch.
    int framesAfterLaunch;
    bool tutorial2;
    bool dialog;
  };
  for (const Case c : {Case{"first 0.1 s", 1, true, false}, Case{"before tutorial2", 10, false, false},
                       Case{"dialog open", 10, true, true}}) {
    SCOPED_TRACE(c.what);
    Tutorials t;
    t.t2 = c.tutorial2;
    prepare({{1, 4, 3, 700, 500}}, t);
    launch(c.framesAfterLaunch);
    // The flag is set directly, without opening a real dialog, so the case depends on nothing but
    // the guard that reads it.
    room_->cover.dialogOpen = c.dialog;
    auto main = mainOf(1);
    show(main->getPosition());
    down(main->getPosition());
    // The finger stays down long enough for a long press as well. In the first case this also
    // shows that a touch begun too early is not taken up later, although the opening 0.1 s run out
    // under the finger.
    hold(0.7);
    EXPECT_EQ(main->getName(), "3");
    EXPECT_EQ(room_->canTouch.selectedSlot, 0);
    EXPECT_FALSE(room_->girlPopup->isOpen());
    up();
    EXPECT_EQ(onDiskInt(K::bijointer), 0);
    h_.reset();
  }
}

// ---------------------------------------------------------------------------------------------
// Long press

TEST_F(RoomTouchTest, ALongPressPicksHerUpOnlyOnceTutorial5IsDone) {
  for (bool t5 : {false, true}) {
    SCOPED_TRACE(t5);
    Tutorials t;
    t.t5 = t5;
    // Both flags move together, so each round is either wholly before the end of the tutorial or
    // wholly after it.
    t.t6 = t5;
    // Before the first girl is grown the room also holds the tutorial's can, still growing.
    prepare({{1, 4, 3, 700, 500}, {2, 2, 1, 1200, 500}}, t);
    launch();
    auto main = mainOf(1);
    show(main->getPosition());
    pickUp(main->getPosition());
    // Before tutorial5 the same long press stays an ordinary selection, and the name does not get
    // past "ontouch".
    EXPECT_EQ(main->getName(), t5 ? "ontouch2" : "ontouch");
    EXPECT_EQ(room_->geometry.placeTiles.front()->getNumberOfRunningActions() > 0, t5) << "the place tiles blink";
    EXPECT_EQ(room_->decorations.turtleShadow->getNumberOfRunningActions() > 0, t5);
    EXPECT_EQ(room_->decorations.runbaShadow->getNumberOfRunningActions() > 0, t5);
    if (t5) {
      EXPECT_FALSE(room_->girlPopup->isOpen()) << "the pick-up closes the popup";
      // Her parts are separate sprites with names of their own. They must enter the carried state
      // together with the main sprite.
      for (auto& part : room_->partsOf(1)) EXPECT_EQ(part->getName(), "ontouch2");
    }
    h_.reset();
  }
}

// ---------------------------------------------------------------------------------------------
// Put-downs

enum class Target { PlainZone, Bath, Capsule1, Capsule2, Nowhere };

// One row of the put-down table. `stays` picks which half of the checks runs; `hidden` and the
// snap position are read in the staying half alone.
struct PutDownCase {
  const char* what;
  Target target;
  int level;
  bool occupied;        // the bath or capsule already holds someone
  bool stays;           // put down there (else she returns)
  bool hidden;          // inside, out of sight
  float snapX, snapY;   // where she ends, before the room offset (0: where she was dropped)
};

TEST_F(RoomTouchTest, PutDownOnEachKindOfPlace) {
  const PutDownCase cases[] = {
      {"plain zone, girl", Target::PlainZone, 4, false, true, false, 0, 0},
      {"plain zone, can", Target::PlainZone, 1, false, true, false, 0, 0},
      {"bath, girl", Target::Bath, 4, false, true, true, 90, 1100},
      {"bath, baby can", Target::Bath, 3, false, true, false, 90, 1100},
      {"capsule 1, girl", Target::Capsule1, 4, false, true, true, 267, 1550},
      {"capsule 2, old woman", Target::Capsule2, 5, false, true, true, 300, 1550},
      {"occupied bath", Target::Bath, 4, true, false, false, 0, 0},
      {"occupied capsule 1", Target::Capsule1, 4, true, false, false, 0, 0},
      {"nowhere", Target::Nowhere, 4, false, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The saved flag that marks the holder as taken. The plain zone and the nowhere case have
    // none, so the pointer is null there and the checks on it are skipped.
    const K::KeySpec* flag = c.target == Target::Bath       ? &K::bathswich
                             : c.target == Target::Capsule1 ? &K::cap1
                             : c.target == Target::Capsule2 ? &K::cap2
                                                            : nullptr;
    prepare({{1, c.level, c.level == 5 ? 41 : 3, 700, 500}}, {}, [&](jb::KeyValueStore& s) {
      if (flag && c.occupied) s.setBool(K::key(*flag), true);
    });
    launch();
    auto main = mainOf(1);
    // Zone numbers as zoneCentre takes them. Zero stands for no zone, and the aim then comes from
    // nowhereNear.
    const int zone = c.target == Target::PlainZone  ? plainZone()
                     : c.target == Target::Bath     ? 2
                     : c.target == Target::Capsule1 ? 64
                     : c.target == Target::Capsule2 ? 74
                                                    : 0;
    // The start: beside the target, on the floor.
    const jb::Vec2 aim = zone ? zoneCentre(zone) : nowhereNear(1, {700, 500});
    // The start lies 150 to the right of the aim and 150 below it, far enough that a girl who went
    // back cannot be mistaken for one who stayed where she was dropped.
    const jb::Vec2 start = aim + jb::Vec2(150, -150);
    // This moves the live sprite and leaves the save at 700, 500. The return checks rely on the
    // gap: she must come back to `start` on screen while the disk still says 700.
    main->setPosition(start);
    // Setting the main sprite's position does not place her parts, so each one is put where
    // partPlacement wants it for the new start.
    for (auto& part : room_->partsOf(1)) part->setPosition(room_->partPlacement(1, *main, *part, start));
    // Centring on the midpoint keeps both ends of the carry in view, away from the edge bands that
    // would scroll the room.
    show((start + aim) * 0.5f);
    pickUp(start);
    ASSERT_EQ(main->getName(), "ontouch2");
    carryTo(aim);
    // Read before the finger lifts, because a plain zone keeps her exactly here, and this point
    // may differ a little from the aim.
    const jb::Vec2 dropped = main->getPosition();
    up();
    const float yOffset = room_->geometry.roomYOffset;
    if (c.stays) {
      EXPECT_EQ(main->getName(), c.level == 5 ? "41" : "3");
      // Bath and capsules pull her to a fixed point, given before the room offset. For the bath
      // that is x 90 and y 1100 less yOffset, wherever inside the zone she was dropped.
      const jb::Vec2 expected = c.snapX != 0 ? jb::Vec2(c.snapX, c.snapY - yOffset) : dropped;
      EXPECT_NEAR(main->getPositionX(), expected.x, 0.01f);
      EXPECT_NEAR(main->getPositionY(), expected.y, 0.01f);
      EXPECT_NEAR(onDiskFloat(K::canPositionX, {1}), expected.x, 0.01f) << "saved at once";
      EXPECT_NEAR(onDiskFloat(K::canPositionY, {1}), expected.y, 0.01f);
      EXPECT_EQ(main->isVisible(), !c.hidden);
      for (auto& part : room_->partsOf(1)) EXPECT_EQ(part->isVisible(), !c.hidden) << part->pictureName();
      if (flag) {
        EXPECT_TRUE(onDiskBool(*flag));
      }
      EXPECT_FALSE(room_->geometry.placeTiles.front()->isVisible());
      EXPECT_FALSE(room_->decorations.turtleShadow->isVisible());
    } else {
      EXPECT_EQ(main->getName(), "ontouch3") << "she wiggles before she goes back";
      // The finger is already up; this lets 1.55 s pass, enough for the wiggle and the way back to
      // finish.
      hold(1.2 + 0.25 + 0.1);
      EXPECT_EQ(main->getName(), "3");
      EXPECT_NEAR(main->getPositionX(), start.x, 0.01f);
      EXPECT_NEAR(main->getPositionY(), start.y, 0.01f);
      EXPECT_NEAR(onDiskFloat(K::canPositionX, {1}), 700, 0.01f) << "nothing moved in the save";
      EXPECT_TRUE(main->isVisible());
      if (flag) {
        // The flag was seeded as taken, so a refused put-down must leave it set. Clearing it would
        // open the place while its first holder is still inside.
        EXPECT_TRUE(onDiskBool(*flag)) << "the holder is still taken";
      }
    }
    EXPECT_FALSE(room_->canTouch.pickUp);
    h_.reset();
  }
}

TEST_F(RoomTouchTest, ACarriedCanGoesBackAfterItsWiggle) {
  // Level 1 is an unopened can, so there is no body overlay and no parts need placing at the
  // start.
  prepare({{1, 1, 3, 700, 500}});
  launch();
  auto main = mainOf(1);
  const jb::Vec2 aim = nowhereNear(1, main->getPosition());
  const jb::Vec2 start = aim + jb::Vec2(-100, -150);
  main->setPosition(start);
  show((start + aim) * 0.5f);
  pickUp(start);
  carryTo(aim);
  up();
  ASSERT_EQ(main->getName(), "ontouch3");
  // Still in the middle of the wiggle. The next wait brings the total to 1.6 s, after which the
  // can must be back at its start with its rotation at zero again.
  hold(0.6);
  EXPECT_NE(main->getRotation(), 0) << "a can wiggles itself (no body to do it)";
  hold(1.0);
  EXPECT_EQ(main->getName(), "3");
  EXPECT_NEAR(main->getPositionX(), start.x, 0.01f);
  EXPECT_EQ(main->getRotation(), 0);
}

// ---------------------------------------------------------------------------------------------
// The turtle and the robot

TEST_F(RoomTouchTest, PutDownOnTheTurtleOrTheRobotMakesHerARider) {
  for (bool onTurtle : {true, false}) {
    SCOPED_TRACE(onTurtle ? "turtle" : "robot");
    prepare({{1, 4, 3, 700, 500}});
    launch();
    auto main = mainOf(1);
    auto carrier = onTurtle ? room_->decorations.turtle : room_->decorations.runba;
    // Beside the carrier, not on it, so that the carry is what makes her a rider.
    const jb::Vec2 start = carrier->getPosition() + jb::Vec2(-150, -100);
    main->setPosition(start);
    show((start + carrier->getPosition()) * 0.5f);
    pickUp(start);
    carryTo(carrier->getPosition() - jb::Vec2(0, 10));
    // The carrier can move while she is being carried, so the aim is worked out again from its
    // present position just before the finger lifts.
    moveFingerTo(screenOf(carrier->getPosition() - jb::Vec2(0, 10)), 4);
    up();
    EXPECT_EQ(main->getName(), "3");
    // A ride is saved under two keys: one for her slot, saying who rides, and one for the carrier,
    // saying it is taken. Both have to change together.
    EXPECT_TRUE(onDiskBool(onTurtle ? K::putTurtle : K::putRunba, {1}));
    EXPECT_TRUE(onDiskBool(onTurtle ? K::turtleSwich : K::runbaSwich));
    EXPECT_FALSE(onDiskBool(onTurtle ? K::putRunba : K::putTurtle, {1}));
    // Some time must pass before the position check, which then shows that she follows the carrier
    // and was not just dropped at the right point.
    hold(0.5);
    EXPECT_NEAR(main->getPositionX(), carrier->getPositionX(), 0.01f) << "she rides along";
    EXPECT_NEAR(main->getPositionY(), carrier->getPositionY() + 20, 0.01f);
    h_.reset();
  }
}

TEST_F(RoomTouchTest, ARiderPutDownElsewhereFreesTheTurtle) {
  prepare({{1, 4, 3, 2000, 800}, {2, 4, 5, 700, 500}}, {}, [](jb::KeyValueStore& s) {
    // The save starts with both halves of a ride set. Her saved position of 2000, 800 gives way to
    // the turtle's when the room is built, as the check after the launch shows.
    s.setBool(K::key(K::putTurtle, 1), true);
    s.setBool(K::key(K::turtleSwich), true);
  });
  launch();
  auto rider = mainOf(1);
  EXPECT_NEAR(rider->getPositionX(), room_->decorations.turtle->getPositionX(), 0.01f);
  const int zone = plainZone();
  show((rider->getPosition() + zoneCentre(zone)) * 0.5f);
  // A far zone: first bring the view between the two, then carry in short steps.
  pickUp(rider->getPosition());
  ASSERT_EQ(rider->getName(), "ontouch2");
  // Wherever the zone is, the finger stays clear of the edge bands: the view is moved by hand.
  for (int k = 0; k < 400 && rider->getPosition().distance(zoneCentre(zone)) > 5; ++k) {
    const jb::Vec2 next = rider->getPosition() + (zoneCentre(zone) - rider->getPosition()) *
                                                     std::min(1.0f, 20.0f / rider->getPosition().distance(zoneCentre(zone)));
    show(rider->getPosition());
    // show has just moved the room under the finger. The finger is set to her new place on screen,
    // otherwise the next carry would begin with a jump.
    finger_ = screenOf(rider->getPosition());
    carryTo(next);
  }
  up();
  EXPECT_EQ(rider->getName(), "3");
  EXPECT_FALSE(onDiskBool(K::putTurtle, {1})) << "nobody rides the turtle any more";
  EXPECT_FALSE(onDiskBool(K::turtleSwich));
  // The live flag has to be freed along with the saved one, or the turtle would count as taken
  // until the next launch.
  EXPECT_FALSE(room_->decorations.turtleSwich);
}

TEST_F(RoomTouchTest, TheTurtleCarriesOneRiderOnly) {
  prepare({{1, 4, 3, 2000, 800}, {2, 4, 5, 700, 500}}, {}, [](jb::KeyValueStore& s) {
    s.setBool(K::key(K::putTurtle, 1), true);
    s.setBool(K::key(K::turtleSwich), true);
  });
  launch();
  auto second = mainOf(2);
  auto turtle = room_->decorations.turtle;
  const jb::Vec2 start = turtle->getPosition() + jb::Vec2(-160, -120);
  second->setPosition(start);
  show((start + turtle->getPosition()) * 0.5f);
  pickUp(start);
  carryTo(turtle->getPosition() - jb::Vec2(0, 30));
  // Asked before the finger lifts, since a refused girl leaves this spot afterwards. Floor zones
  // may lie under the turtle, and on one of them she would be allowed to stay.
  const bool onZone = room_->zoneAt(*second) != 0;
  up();
  EXPECT_FALSE(onDiskBool(K::putTurtle, {2})) << "the turtle is taken";
  EXPECT_TRUE(onDiskBool(K::putTurtle, {1}));
  if (!onZone) {
    EXPECT_EQ(second->getName(), "ontouch3") << "on no zone either: she goes back";
  }
}

// ---------------------------------------------------------------------------------------------
// Edge scrolling

TEST_F(RoomTouchTest, TheRoomScrollsAtTheEdgesStopsAtItsBorderAndResumesFromTheOppositeBand) {
  prepare({{1, 4, 3, 1200, 700}});
  launch();
  auto main = mainOf(1);
  show(main->getPosition());
  auto scroll = TopScroll::pScrollView.lock();
  const float s = room_->getScale();
  // The room's x when its right border meets the right edge of the view. It is negative for a room
  // wider than the view: 1500 points of scaled width in a view of 320 give -1180.
  const float lowestX = scroll->getViewSize().width - room_->geometry.roomSize.width * s;
  pickUp(main->getPosition());
  ASSERT_EQ(main->getName(), "ontouch2");

  // The right band: the room goes left 5 points a frame, she stays under the finger.
  moveFingerTo({300, finger_.y});
  const float x0 = room_->getPositionX();
  h_->frames(4);
  // Four frames at 5 points each make 20.
  EXPECT_NEAR(room_->getPositionX(), x0 - 20, 0.01f);
  EXPECT_LT(screenOf(main->getPosition()).distance(finger_), 40) << "she stays near the finger";
  // ... until the room's right border, where it stops.
  h_->frames(2000);
  const float stopped = room_->getPositionX();
  h_->frames(30);
  EXPECT_EQ(room_->getPositionX(), stopped) << "the room stops";
  EXPECT_GE(stopped, lowestX) << "... at its border at the latest";
  // The room may stop a little short of lowestX, but its right border must lie less than 60 points
  // beyond the 320 point screen.
  EXPECT_LT(stopped + room_->geometry.roomSize.width * s, 320 + 60) << "... with the border in reach";
  EXPECT_TRUE(room_->canTouch.limit.right);
  // The middle of the screen and back to the right band: the limit holds.
  moveFingerTo({160, finger_.y});
  moveFingerTo({300, finger_.y});
  EXPECT_TRUE(room_->canTouch.limit.right);
  // The opposite band clears it and scrolls the other way.
  moveFingerTo({20, finger_.y});
  EXPECT_FALSE(room_->canTouch.limit.right);
  const float x1 = room_->getPositionX();
  h_->frames(10);
  EXPECT_GT(room_->getPositionX(), x1);
  h_->frames(3000);
  EXPECT_LE(room_->getPositionX(), 0.0f) << "never past the left border";
  // The margin is 20 points on screen. Dividing by the scale turns it into room units, 40 of them
  // at a scale of 0.5.
  EXPECT_GE(main->getPositionX(), 20 / s) << "she is kept inside the room";
  // Up and down the same way.
  moveFingerTo({160, 520});
  const float y0 = room_->getPositionY();
  h_->frames(3000);
  // Scrolling towards the top moves the room down, so its y falls until the top border reaches the
  // top of the view.
  EXPECT_LT(room_->getPositionY(), y0);
  EXPECT_GE(room_->getPositionY(), scroll->getViewSize().height - room_->geometry.roomSize.height * s - 0.01f);
  EXPECT_LE(main->getPositionY(), room_->geometry.roomSize.height - 50 / s + 0.01f);
  up();
}

// ---------------------------------------------------------------------------------------------
// The placing can

class PlacingCanTest : public RoomTouchFixture {
 protected:
  // The workshop sent a can of `type`; the room build schedules it.
  void prepareSent(int type, const std::vector<Slot>& slots, Tutorials t = {},
                   const std::function<void(jb::KeyValueStore&)>& extra = {}) {
    prepare(slots, t, [&](jb::KeyValueStore& s) {
      s.setBool(K::key(K::putcanimmydeswich), true);
      s.setInt(K::key(K::amountCan, type), 4);
      // Runs last, so a test can override the flag or the stock of 4 set just before.
      if (extra) extra(s);
    });
    // The type is a static of the room and not part of the save. It has to be set before launch,
    // because the room build uses it.
    RoomLayer::putcanimmydetype = type;
  }
  std::shared_ptr<jb::Sprite> can() const { return room_->canTouch.placingCans.empty() ? nullptr : room_->canTouch.placingCans.front(); }
  // Carries the can from where it waits to `aim` and lets go.
  void placeAt(jb::Vec2 aim) {
    auto c = can();
    // A fatal assertion inside a helper leaves the helper and not the test, so the checks after a
    // failed placeAt still run.
    ASSERT_TRUE(c);
    down(c->getPosition());
    // The waiting can answers at once, without the long press that a can already in the room
    // needs.
    ASSERT_EQ(c->getName(), "ontouch");
    show((c->getPosition() + aim) * 0.5f);
    // The view moved after the finger went down, so the finger is put back on the can before the
    // carry starts.
    finger_ = screenOf(c->getPosition());
    carryTo(aim);
    up();
  }
};

TEST_F(PlacingCanTest, TheCanFillsTheFirstFreeSlot) {
  // Slots 1 and 3 are taken, which leaves a gap at 2. A can added after the highest used slot
  // would land in 4 and fail the test.
  prepareSent(6, {{1, 4, 3, 700, 500}, {3, 2, 3, 900, 500}});
  launch();
  auto c = can();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->getName(), "offtouch");
  EXPECT_TRUE(room_->cover.dimLayer->isVisible());
  EXPECT_TRUE(room_->canTouch.placingMode);
  const int zone = plainZone();
  placeAt(zoneCentre(zone));
  EXPECT_TRUE(room_->canTouch.placingCans.empty());
  auto placed = mainOf(2);
  ASSERT_TRUE(placed) << "slot 2 is the first free one";
  EXPECT_EQ(placed->getName(), "6");
  EXPECT_EQ(placed->pictureName(), "bijo06.png");
  EXPECT_TRUE(onDiskBool(K::emptyCan, {2}));
  EXPECT_EQ(onDiskInt(K::putCanLevel, {2}), 1);
  EXPECT_EQ(onDiskInt(K::putcantype, {2}), 6);
  EXPECT_NEAR(onDiskFloat(K::canPositionX, {2}), placed->getPositionX(), 0.01f);
  EXPECT_TRUE(onDiskBool(K::openSpriteAlive, {2}));
  EXPECT_EQ(onDiskInt(K::amountCan, {6}), 3) << "taken from the stock";
  // Two cans were in the room and one was added. Both saved counts must agree with the slots,
  // separately from the stock, which went from 4 to 3.
  EXPECT_EQ(onDiskInt(K::amountPutCan), 3);
  EXPECT_EQ(onDiskInt(K::putCanNow), 3);
  EXPECT_FALSE(room_->canTouch.placingMode);
  EXPECT_FALSE(room_->cover.dimLayer->isVisible());
  ASSERT_FALSE(room_->counters.canDigits.empty());
  EXPECT_EQ(room_->counters.canDigits.back()->displayedText(), "3") << "the can counter shows the new count";
}

TEST_F(PlacingCanTest, AFullRoomRefusesTheCanAndSavesNothing) {
  std::vector<Slot> full;
  // Fills all 40 slots. The x values run from 300 to 580 in steps of 40 and start again at every
  // eighth slot.
  for (int slot = 1; slot <= 40; ++slot) full.push_back({slot, 1, 2, float(300 + (slot % 8) * 40), 300});
  prepareSent(6, full);
  launch();
  const int zone = plainZone();
  const auto before = jbtest::dumpOnDisk(dir_.path());
  // The aim is a zone that would normally accept the can, so the lack of a free slot is the one
  // reason left to refuse it.
  placeAt(zoneCentre(zone));
  auto c = can();
  ASSERT_TRUE(c) << "the can is still waiting";
  EXPECT_EQ(c->getName(), "offtouch");
  EXPECT_TRUE(room_->cover.dimLayer->isVisible());
  EXPECT_EQ(room_->sprites.mainSprites.size(), 40u);
  EXPECT_EQ(jbtest::dumpOnDisk(dir_.path()), before) << "nothing saved, nothing taken from the stock";
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "cancel.mp3");
}

TEST_F(PlacingCanTest, WhereACanMayBePutDown) {
  struct Case {
    const char* what;
    bool tutorial5;
    bool onPlainZone;  // else nowhere
    bool placed;
  };
  for (const Case c : {Case{"zone, tutorial done", true, true, true}, Case{"nowhere", true, false, false},
                       Case{"plain zone before tutorial5", false, true, false}}) {
    SCOPED_TRACE(c.what);
    Tutorials t;
    t.t5 = t.t6 = c.tutorial5;
    // Before tutorial5 the room holds the tutorial's can, growing, in another slot.
    prepareSent(6, c.tutorial5 ? std::vector<Slot>{} : std::vector<Slot>{{2, 2, 1, 1200, 500}}, t);
    launch();
    ASSERT_TRUE(can());
    const jb::Vec2 aim = c.onPlainZone ? zoneCentre(plainZone()) : jb::Vec2(0, 0);
    if (c.onPlainZone) {
      placeAt(aim);
    } else {
      // Nowhere: along the back wall.
      const jb::Vec2 p = nowhereNear(can()->pictureName(), can()->getPosition());
      // Starts the can 150 below the chosen spot, which keeps the carry short and inside one view.
      can()->setPosition(p - jb::Vec2(0, 150));
      placeAt(p);
    }
    EXPECT_EQ(room_->canTouch.placingCans.empty(), c.placed);
    EXPECT_EQ(onDiskBool(K::emptyCan, {1}), c.placed);
    EXPECT_EQ(onDiskInt(K::amountCan, {6}), c.placed ? 3 : 4);
    if (!c.placed) {
      EXPECT_EQ(can()->getName(), "offtouch");
      const float s = room_->getScale();
      // The refused can returns to its waiting size, which makes up for the zoom: at a room scale
      // of 0.5 it is 3, at 0.75 it is 2, and the product with the room scale stays 1.5.
      EXPECT_NEAR(can()->getScale(), 1 / (s * 0.5f) * 0.75f, 1e-4);
    }
    h_.reset();
  }
}

TEST_F(PlacingCanTest, TheTutorialCanOnTheMarkerFinishesStep4AndKeepsTheStock) {
  Tutorials t;
  t.t4 = t.t5 = t.t6 = false;
  prepareSent(1, {}, t);
  launch();
  ASSERT_TRUE(room_->tutorialPieces->tutorialPlace);
  EXPECT_FALSE(room_->tutorialPieces->labels.empty()) << "the step-4 hint";
  // Before tutorial5 a plain zone refuses the can, as the test above shows, so the marker's own
  // position is the aim here.
  placeAt(room_->tutorialPieces->tutorialPlace->getPosition());
  EXPECT_TRUE(room_->canTouch.placingCans.empty());
  EXPECT_TRUE(onDiskBool(K::emptyCan, {1}));
  EXPECT_TRUE(onDiskBool(K::tutorial3));
  EXPECT_TRUE(onDiskBool(K::tutorial4));
  EXPECT_EQ(onDiskInt(K::amountCan, {1}), 4) << "the tutorial can is not taken from the stock";
  EXPECT_EQ(onDiskInt(K::putCanNow), 1);
  EXPECT_TRUE(h_->byText("点击罐头！")) << "the next hint";
  EXPECT_FALSE(room_->tutorialPieces->tutorialPlace->isVisible());
}

TEST_F(PlacingCanTest, ACanPutOnTheRobotRidesIt) {
  prepareSent(6, {});
  launch();
  auto robot = room_->decorations.runba;
  auto c = can();
  ASSERT_TRUE(c);
  down(c->getPosition());
  show((c->getPosition() + robot->getPosition()) * 0.5f);
  finger_ = screenOf(c->getPosition());
  carryTo(robot->getPosition());
  // placeAt is not used here because the robot can move during the carry. This last move aims at
  // where it is now.
  moveFingerTo(screenOf(robot->getPosition()), 4);
  up();
  ASSERT_TRUE(mainOf(1));
  EXPECT_TRUE(onDiskBool(K::putRunba, {1}));
  EXPECT_TRUE(onDiskBool(K::runbaSwich));
  // The pending mark must be used up by the put-down. Left set, it could make a later can a rider
  // too.
  EXPECT_FALSE(room_->canTouch.pendingRunbaPut);
}

}  // namespace
