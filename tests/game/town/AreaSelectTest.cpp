// The area select opened from the town's footer: the eight towns, locked ones refused with their
// unlock count, the current one not choosable, a chosen town saved and built, and closing back to
// the town shown last.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/data/SaveTransaction.h"
#include "tests/game/town/TownTestSupport.h"

namespace {

using towntest::K::key;
namespace K = jarbloom::keys;

// Opens a town, taps through to the area select, and checks both the list on screen and what
// reaches the disk. Each test seeds the store with prepare, starts the game with launch and puts a
// town up with openTown, in that order, because the launch reads what was seeded. openAreaSelect
// then needs that town's footer on screen. Results are read from the settled screen after enough
// frames for the change of scene, and from onDisk for saved keys.
class AreaSelectTest : public towntest::TownFixture {
 protected:
  // A helper that returns a value cannot use ASSERT, so a miss is only recorded here and null
  // comes back; callers assert the result before using it.
  std::shared_ptr<Overview> openAreaSelect() {
    runner().tap(footerPoint(1));
    frames(30);
    auto select = towntest::settled<Overview>();
    EXPECT_TRUE(select) << "no area select on screen";
    return select;
  }
  // Row of town t brought into view; its cell, or null.
  jb::TableViewCell* row(Overview& select, int t) {
    // Towns count from 1 and cells from 0. Scrolling down means a negative offset, with 10 points
    // kept above the row: a cell at y 200 gives -190. A cell at y 0 would give +10, which min cuts
    // to 0 so the list is not pulled below its start.
    select.list->setContentOffset(
        {0, std::min(0.0f, -select.list->cellPosition(t - 1).y + 10)});
    frames(1);
    return select.list->cellAtIndex(t - 1);
  }
  // Direct children only. The bar after each text keeps a search from matching across two
  // neighbouring labels.
  static std::string textsOf(const jb::Node& cell) {
    std::string out;
    for (const auto& c : cell.getChildren()) out += c->displayedText() + "|";
    return out;
  }
  static std::string picturesOf(const jb::Node& cell) {
    std::string out;
    for (const auto& c : cell.getChildren()) out += c->pictureName() + "|";
    return out;
  }
  // The first button among the direct children, or null when the cell has none.
  static std::shared_ptr<jb::Button> goOf(const jb::Node& cell) {
    for (const auto& c : cell.getChildren())
      if (auto b = std::dynamic_pointer_cast<jb::Button>(c)) return b;
    return nullptr;
  }
};

TEST_F(AreaSelectTest, TownsBeyondTheLevelAreLockedWithTheirUnlockCountAndTheCurrentOneCannotBeChosen) {
  prepare([](jb::KeyValueStore& s) { s.setInt(key(K::townsLevel), 2); });
  launch();
  ASSERT_TRUE(openTown(1));
  // Moves the clock between building the town and leaving it, so the saved time below can only
  // come from the leaving.
  jb::clock::advance(40);
  auto select = openAreaSelect();
  ASSERT_TRUE(select);
  EXPECT_TRUE(TownLayer::townswich) << "the area select leads back to a town";
  EXPECT_EQ(onDisk(key(K::saveTime, 1)), "int " + std::to_string(int(jbtest::kTestEpoch) + 40));
  EXPECT_EQ(select->list->numberOfCells(), 8);
  // Indexed by town, with index 0 as filler: town 3 needs 5 and town 8 needs 27. The entries for
  // towns 1 and 2 are not read, as both are open at level 2.
  const int unlock[] = {0, 0, 3, 5, 10, 15, 20, 25, 27};
  for (int t = 1; t <= 8; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(select->locked[size_t(t)], t > 2);
    auto* cell = row(*select, t);
    ASSERT_TRUE(cell);
    auto go = goOf(*cell);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->getTag(), t);
    if (t > 2) {
      EXPECT_NE(textsOf(*cell).find("?????"), std::string::npos);
      EXPECT_NE(textsOf(*cell).find("集齐" + std::to_string(unlock[t]) + "种美女解锁"), std::string::npos);
      EXPECT_EQ(textsOf(*cell).find(Overview::description(t)), std::string::npos);
      EXPECT_NE(picturesOf(*cell).find("area_unlock.png"), std::string::npos);
      EXPECT_NE(picturesOf(*cell).find("go_unlock.png"), std::string::npos);
      EXPECT_FALSE(go->isTouchEnabled());
    } else {
      EXPECT_NE(textsOf(*cell).find(GetCSVdata::townsname(t, "TOWNSNAME")), std::string::npos);
      EXPECT_NE(textsOf(*cell).find(Overview::description(t)), std::string::npos);
      EXPECT_NE(picturesOf(*cell).find("area" + std::to_string(t) + ".png"), std::string::npos);
      EXPECT_EQ(go->isTouchEnabled(), t != 1) << "the current town";
      // Compares two truths, so the pressed picture must be on town 1 and must be missing from
      // town 2.
      EXPECT_EQ(picturesOf(*cell).find("go_tap.png") != std::string::npos, t == 1);
    }
  }
  // A tap on a locked town does nothing.
  auto* locked = row(*select, 5);
  ASSERT_TRUE(locked);
  runner().tap(jb::Runner::centreOf(*goOf(*locked)));
  frames(30);
  // Same pointer as before the tap: the screen was neither left nor rebuilt.
  EXPECT_EQ(towntest::settled<Overview>(), select);
}

TEST_F(AreaSelectTest, ChoosingAnOpenTownBuildsItAndSavesItAsTheLastTown) {
  // Level 3 opens town 3, and clearing its two visit marks makes this a first visit, which is
  // where the five walkers below come from.
  prepare([](jb::KeyValueStore& s) {
    s.setInt(key(K::townsLevel), 3);
    s.setBool(key(K::secondlunchstage, 3), false);
    s.setBool(key(K::townFirstLunch, 3), false);
  });
  launch();
  ASSERT_TRUE(openTown(1));
  auto select = openAreaSelect();
  ASSERT_TRUE(select);
  auto* cell = row(*select, 3);
  ASSERT_TRUE(cell);
  runner().tap(jb::Runner::centreOf(*goOf(*cell)));
  frames(30);
  auto town = towntest::settled<TownLayer>();
  ASSERT_TRUE(town);
  EXPECT_EQ(TownLayer::stage, 3);
  EXPECT_EQ(town->town, 3);
  EXPECT_EQ(town->background->pictureName(), "back-3.png");
  EXPECT_EQ(town->walkers.list.size(), 5u);
  EXPECT_EQ(onDisk(key(K::pasttown)), "int 3");
}

TEST_F(AreaSelectTest, ClosingReturnsToTheSameTownAndCountsOneClosedDialog) {
  // Starting from 0 lets the stored count equal the visit number. Two visits stay within the limit
  // of 2, above which building a town resets the counter.
  prepare([](jb::KeyValueStore& s) { s.setInt(key(K::modalinter), 0); });
  launch();
  ASSERT_TRUE(openTown(2));
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    auto select = openAreaSelect();
    ASSERT_TRUE(select);
    // The closing and the town it builds are one commit.
    int commits = 0;
    jarbloom::store().setCommitObserver([&] { ++commits; });
    runner().tap(select->closeButton->getPosition());
    // Removed before the frames run, so only commits made during the tap count, and before the
    // captured local goes out of scope.
    jarbloom::store().setCommitObserver({});
    EXPECT_EQ(commits, 1);
    frames(30);
    auto town = towntest::settled<TownLayer>();
    ASSERT_TRUE(town);
    EXPECT_EQ(town->town, 2);
    EXPECT_EQ(onDisk(key(K::modalinter)), "int " + std::to_string(visit));
    // The closing built a new town object, so the fixture must follow it before the next round
    // uses the footer.
    town_ = town;
  }
}

TEST_F(AreaSelectTest, ComingBackFromTheBackgroundInTheAreaSelectOpensTheTownAgain) {
  prepare();
  launch();
  ASSERT_TRUE(openTown(1));
  ASSERT_TRUE(openAreaSelect());
  runner().background();
  runner().foreground();
  frames(10);
  auto town = towntest::settled<TownLayer>();
  ASSERT_TRUE(town);
  EXPECT_EQ(town->town, 1);
}

}  // namespace
