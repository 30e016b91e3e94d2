// The women walking through the town: restored from the save in their own slots with their kinds,
// drawn lower-in-front, bouncing off the fixed bounds, spawned by the clock up to the capacity,
// and the towns whose tables give them no kind or a picture too large for the walking area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/system/Log.h"
#include "game/town/TownWalkers.h"
#include "tests/game/town/TownTestSupport.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/UiTestSupport.h"

namespace {

using towntest::K::key;
namespace K = jarbloom::keys;

class TownWalkersTest : public towntest::TownFixture {};

void expectInsideTheArea(const TownLayer& town, const jb::Sprite& w) {
  const float W = town.visibleSize.width, H = town.visibleSize.height;
  const jb::Size s = w.getContentSize();
  EXPECT_GT(w.getPositionX(), s.width + 5);
  EXPECT_LT(w.getPositionX(), W - s.width - 5);
  EXPECT_GE(w.getPositionY(), s.height + 100);
  EXPECT_LE(w.getPositionY(), H / 2);
}

// The kind rule on scripted random numbers: a kind drawn evenly from the town's is kept when the
// next draw is a multiple of 10 - its weight, and the draw starts over otherwise.
TEST(WalkerKindDraw, AKindOfWeightWIsKeptWhenItsDrawIsAMultipleOfTenMinusW) {
  std::vector<int> kinds = {3, 7, 12, 15};
  int weights[jarbloom::kWalkerKinds + 1] = {};
  weights[3] = 9;   // always kept
  weights[7] = 0;   // kept on a multiple of 10
  weights[12] = 5;  // ... of 5
  weights[15] = 8;  // ... of 2
  const struct {
    std::vector<long> draws;  // the random numbers, in order
    int index;                // the index into kinds drawn
    size_t used;              // how many draws it took
  } cases[] = {
      {{0, 7}, 0, 2},             // weight 9 stays whatever its draw
      {{1, 10}, 1, 2},            // weight 0: 10 is a multiple of 10
      {{1, 9, 1, 20}, 1, 4},      // 9 is not: drawn again
      {{6, 4, 2, 5}, 2, 4},       // weight 5: 4 refused, 5 kept; 6 % 4 picks the third kind
      {{3, 3, 7, 2}, 3, 4},       // weight 8: 3 refused, 2 kept
      {{1, 5, 4, 1}, 0, 4},       // a refused kind gives way to another
  };
  for (const auto& c : cases) {
    size_t used = 0;
    const int index = TownWalkers::drawKind(kinds, weights, [&] { return c.draws.at(used++); });
    EXPECT_EQ(index, c.index) << "first draw " << c.draws.front();
    EXPECT_EQ(used, c.used) << "first draw " << c.draws.front();
  }
}

TEST_F(TownWalkersTest, WalkersLeftOnTheTownComeBackInTheirSlotsWithTheirKindsInsideTheArea) {
  // Town 1 walks kinds 1 and 2 (indices 0, 1); slots 1 and 3 were caught, so the left ones have
  // holes between them.
  const struct {
    int slot, index;
  } left[] = {{0, 1}, {2, 0}, {4, 1}, {5, 0}};
  prepare([&](jb::KeyValueStore& s) {
    for (const auto& l : left) {
      s.setBool(key(K::girlsalive, l.slot, 1), true);
      s.setInt(key(K::girlsrandom, l.slot, 1), l.index);
    }
  });
  launch();
  auto town = openTown(1, 30);
  ASSERT_TRUE(town);
  ASSERT_EQ(town->townKinds, (std::vector<int>{1, 2}));
  ASSERT_EQ(walkers().size(), 4u);
  for (const auto& l : left) {
    SCOPED_TRACE(l.slot);
    auto w = walkerInSlot(l.slot);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->getName(), TownWalkers::pictureBase(town->townKinds[size_t(l.index)]) + ".png");
    expectInsideTheArea(*town, *w);
  }
  // The save still says exactly these four, so leaving and coming back keeps them.
  auto d = onDisk();
  for (int slot = 0; slot < 8; ++slot) {
    const bool leftHere = std::any_of(std::begin(left), std::end(left), [&](auto& l) { return l.slot == slot; });
    EXPECT_EQ(d.count(key(K::girlsalive, slot, 1)) ? d[key(K::girlsalive, slot, 1)] : "<absent>", leftHere ? "bool true" : "<absent>") << slot;
  }
  runner().tap(footerPoint(2));
  frames(60);
  auto again = openTown(1, 30);
  ASSERT_TRUE(again);
  ASSERT_EQ(walkers().size(), 4u);
  for (const auto& l : left) {
    auto w = walkerInSlot(l.slot);
    ASSERT_TRUE(w) << l.slot;
    EXPECT_EQ(w->getName(), TownWalkers::pictureBase(again->townKinds[size_t(l.index)]) + ".png");
  }
}

TEST_F(TownWalkersTest, LowerWalkersAreDrawnInFrontAndEachBouncesOffTheFixedBounds) {
  prepare([](jb::KeyValueStore& s) {
    for (int slot = 0; slot < 4; ++slot) {
      s.setBool(key(K::girlsalive, slot, 1), true);
      s.setInt(key(K::girlsrandom, slot, 1), 0);
    }
  });
  launch();
  auto town = openTown(1);
  ASSERT_TRUE(town);
  ASSERT_EQ(walkers().size(), 4u);
  auto& slots = town->walkers;
  const float H = town->visibleSize.height;
  const float h = walkers()[0]->getContentSize().height;
  // Each starts just past one bound, heading out.
  const struct {
    float x, y, vx, vy;
    bool xTurns, yTurns, mirrored;  // mirrored: facing right afterwards
    float vxSign, vySign;
  } cases[] = {
      {281, 200, 0.5f, 0, true, false, false, -1, 0},
      {39, 200, -0.5f, 0, true, false, true, +1, 0},
      {150, H / 2 + 51, 0, 0.5f, false, true, false, 0, -1},
      {150, h + 49, 0, -0.5f, false, true, false, 0, +1},
  };
  for (size_t i = 0; i < 4; ++i) {
    auto& w = walkers()[i];
    const size_t s = size_t(w->getTag());
    w->setPosition(cases[i].x, cases[i].y);
    slots.slotVelX[s] = cases[i].vx;
    slots.slotVelY[s] = cases[i].vy;
    w->setFlippedX(!cases[i].mirrored);
  }
  frames(1);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto& w = walkers()[i];
    const size_t s = size_t(w->getTag());
    const auto& c = cases[i];
    if (c.xTurns) {
      EXPECT_EQ(slots.slotVelX[s] > 0 ? 1.0f : -1.0f, c.vxSign);
      EXPECT_GE(std::abs(slots.slotVelX[s]), 0.2f - 1e-6f);
      EXPECT_LE(std::abs(slots.slotVelX[s]), 0.9f + 1e-6f);
      EXPECT_EQ(w->isFlippedX(), c.mirrored);
    }
    if (c.yTurns) {
      EXPECT_EQ(slots.slotVelY[s] > 0 ? 1.0f : -1.0f, c.vySign);
    }
    EXPECT_FLOAT_EQ(w->getPositionX(), c.x + slots.slotVelX[s]);
    EXPECT_FLOAT_EQ(w->getPositionY(), c.y + slots.slotVelY[s]);
  }
  // Drawn in order of height: the lowest in front.
  for (const auto& w : walkers()) EXPECT_EQ(w->getLocalZOrder(), -int(w->getPositionY() - slots.slotVelY[size_t(w->getTag())]));

  // Left alone for a minute they stay on the screen, within reach of the bounds.
  seconds(60);
  for (const auto& w : walkers()) {
    EXPECT_GT(w->getPositionX(), 38 - 1.0f);
    EXPECT_LT(w->getPositionX(), 282 + 1.0f);
    EXPECT_LE(w->getPositionY(), H / 2 + 52);
  }
}

TEST_F(TownWalkersTest, TheSpawnClockBringsAWomanFromAnEdgeEveryFewSecondsUntilTheTownIsFull) {
  prepare();
  launch();
  auto town = openTown(1);
  ASSERT_TRUE(town);
  ASSERT_TRUE(walkers().empty());
  const int every = town->girlsCreateTime;
  ASSERT_GT(every, 0);
  seconds(every - 0.1);
  EXPECT_TRUE(walkers().empty());
  seconds(0.2);
  ASSERT_EQ(walkers().size(), 1u);
  const float W = town->visibleSize.width, H = town->visibleSize.height;
  const auto& first = walkers()[0];
  const float w = first->getContentSize().width;
  EXPECT_NEAR(first->getPositionY(), H / 2, 6.0f);  // a tenth of a second of walking since
  EXPECT_TRUE(first->getPositionX() < 0 || first->getPositionX() > W - w) << first->getPositionX();
  EXPECT_EQ(onDisk(key(K::girlsalive, first->getTag(), 1)), "bool true");
  EXPECT_EQ(town->sprayButton->pictureName(), "magicsplay.png");

  seconds(every * (town->girlsCapacity + 2));
  EXPECT_EQ(int(walkers().size()), town->girlsCapacity);
  EXPECT_EQ(town->sprayButton->getTag(), 1);
  EXPECT_EQ(town->sprayButton->pictureName(), "magicsplayshadow.png");
  EXPECT_FALSE(town->sprayGauge->isVisible());
}

// ------------------------------------------------------------------------------------------------
// Tables and pictures the walkers cannot honour

TEST_F(TownWalkersTest, ATownWithoutKindsTakesNoSlotAndMakesNoWalker) {
  jbtest::ContentCopy content;
  for (int kind = 1; kind <= 16; ++kind) content.setCell("towngirlssystem.csv", kind, "STAGE1", "0");
  content_ = content.path().string();
  prepare([](jb::KeyValueStore& s) { s.setBool(key(K::townFirstLunch, 1), false); });
  launch();
  auto town = openTown(1, 5 * 60 + 1);
  ASSERT_TRUE(town);
  EXPECT_TRUE(town->townKinds.empty());
  seconds(30);
  EXPECT_TRUE(walkers().empty());
  for (int s = 0; s < town->girlsCapacity; ++s) EXPECT_FALSE(town->walkers.slotAlive[size_t(s)]) << s;
  for (int s = 0; s < town->girlsCapacity; ++s) EXPECT_EQ(onDisk(key(K::girlsalive, s, 1)), "<absent>") << s;
}

// Tables that check-tables refuses never reach a launch; a town built on one anyway (here: the
// tables swapped after the launch) stays within its slots and never divides by zero.
TEST_F(TownWalkersTest, ATownBuiltOnTablesOutsideTheirRangesClampsThemWithOneWarningEach) {
  jbtest::ContentCopy content;
  content.setCell("townsystem.csv", 1, "GIRLSCAPA", "1500");
  for (int kind = 1; kind <= 16; ++kind) content.setCell("towngirlssystem.csv", kind, "PROBABILLY1", "12");
  prepare([](jb::KeyValueStore& s) { s.setBool(key(K::townFirstLunch, 1), false); });
  launch();
  jb::resetWarnOnce();
  jbtest::ContentRootScope tables(content.path());
  auto town = openTown(1);
  ASSERT_TRUE(town);
  EXPECT_EQ(town->girlsCapacity, TownWalkers::kSlots);
  EXPECT_TRUE(jb::wasWarnedOnce("town.GIRLSCAPA"));
  for (int kind : town->townKinds) EXPECT_EQ(town->kindWeights[kind], 9);
  EXPECT_EQ(walkers().size(), 5u);
  const int warnings = jb::warnOnceCount();
  seconds(2);
  h_->frames(1);
  openTown(1);
  EXPECT_EQ(jb::warnOnceCount(), warnings) << "warned again";
}

TEST_F(TownWalkersTest, AWalkerPictureTooLargeForTheAreaStandsInItsMiddleWithOneWarning) {
  prepare([](jb::KeyValueStore& s) {
    for (int slot = 0; slot < 3; ++slot) {
      s.setBool(key(K::girlsalive, slot, 1), true);
      s.setInt(key(K::girlsrandom, slot, 1), 0);  // kind 1
    }
  });
  launch();
  jb::resetWarnOnce();
  uitest::solidPicture("d01_01.png", 200, 300, {255, 0, 0, 255});
  auto town = openTown(1);
  ASSERT_TRUE(town);
  ASSERT_EQ(walkers().size(), 3u);
  for (const auto& w : walkers()) {
    // One frame of walking since.
    EXPECT_NEAR(w->getPositionX(), town->visibleSize.width / 2, 1.0f);
    EXPECT_NEAR(w->getPositionY(), town->visibleSize.height / 2, 1.0f);
  }
  EXPECT_TRUE(jb::wasWarnedOnce("town.place.d01_01.png"));
  EXPECT_EQ(jb::warnOnceCount(), 1);
}

}  // namespace
