// Catching women for their genes, touched like a player touches them: the caught look and the
// scream, the award a quarter of a second later (the gene drawn from her kind's row, counted and
// saved), the banner, the finger and the hair, the hair's flight to the gene-list button, her run
// off the screen, and leaving at any moment.
#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureCache.h"
#include "engine/text/Label.h"
#include "tests/game/town/TownTestSupport.h"

namespace {

using towntest::K::key;
namespace K = jarbloom::keys;

// The draw rule itself, on scripted random numbers: each gene of the row in turn, round and
// round, is taken when its draw is a multiple of 1 + the number of genes.
TEST(GeneDraw, EachCandidateInTurnIsTakenWhenItsDrawIsAMultipleOfOnePlusTheirNumber) {
  const struct {
    std::vector<int> genes;    // the row's non-zero genes
    std::vector<long> draws;   // the random numbers, in order
    int gene;                  // what is taken
    size_t used;               // how many draws it took
  } cases[] = {
      {{3}, {0}, 3, 1},                       // d = 2
      {{3}, {1, 1, 4}, 3, 3},                 // round and round the one gene
      {{1, 2}, {1, 3}, 2, 2},                 // d = 3: 1 refused, 2 taken
      {{1, 2}, {2, 5, 6}, 1, 3},              // back to 1 after 2
      {{2, 5, 9}, {1, 1, 1, 8}, 2, 4},        // d = 4
      {{}, {}, 0, 0},                         // no candidate: no gene, no draw
  };
  for (const auto& c : cases) {
    int row[jarbloom::kGenes + 1] = {};
    for (int g : c.genes) row[g] = 1;
    size_t used = 0;
    const int gene = GeneAward::drawGene(row, [&] { return c.draws.at(used++); });
    EXPECT_EQ(gene, c.gene);
    EXPECT_EQ(used, c.used);
  }
}

TEST(GeneDraw, EarlierGenesOfTheRowAreLikelierThanLaterOnes) {
  int row[jarbloom::kGenes + 1] = {};
  row[2] = row[4] = row[7] = 1;
  int counts[jarbloom::kGenes + 1] = {};
  unsigned long long x = 42;
  auto draw = [&] {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return long(x >> 33);
  };
  for (int i = 0; i < 20000; ++i) ++counts[GeneAward::drawGene(row, draw)];
  EXPECT_GT(counts[2], counts[4]);
  EXPECT_GT(counts[4], counts[7]);
  EXPECT_EQ(counts[2] + counts[4] + counts[7], 20000);
}

class GeneAwardTest : public towntest::TownFixture {
 protected:
  // Town 1 with `count` walkers of kind 1 (index 0) left on it, and kind 1's gene row `genes`.
  void prepareWalkers(int count, const std::vector<int>& genes, int index = 0, int held = 5) {
    prepare([&](jb::KeyValueStore& s) {
      for (int slot = 0; slot < count; ++slot) {
        s.setBool(key(K::girlsalive, slot, 1), true);
        s.setInt(key(K::girlsrandom, slot, 1), index);
      }
      for (int kind = 1; kind <= 16; ++kind)
        for (int g = 1; g <= 10; ++g) s.setInt(key(K::getgirlsnege, kind, g), 0);
      for (int g : genes) s.setInt(key(K::getgirlsnege, 1, g), 1);
      for (int g = 1; g <= 10; ++g) s.setInt(key(K::amountGene, g), held);
    });
  }
  int genesOnDisk(int g) {
    const std::string v = onDisk(key(K::amountGene, g));
    return std::stoi(v.substr(v.find(' ') + 1));
  }
  std::vector<std::shared_ptr<jb::Sprite>> attachmentsOf(int slot) {
    std::vector<std::shared_ptr<jb::Sprite>> out;
    for (const auto& a : town_->geneAward.attachments)
      if (a->getTag() == slot) out.push_back(a);
    return out;
  }
};

TEST_F(GeneAwardTest, ATouchedWomanScreamsGivesHerGeneAQuarterSecondLaterAndRunsOffWithHerHairFlying) {
  prepareWalkers(1, {4});
  launch();
  auto town = openTown(1);
  ASSERT_TRUE(town);
  ASSERT_EQ(walkers().size(), 1u);
  auto girl = walkers()[0];
  ASSERT_EQ(girl->getName(), "d01_01.png");
  const int slot = girl->getTag();
  holdStill(*girl);
  runner().touchDown(girl->getPosition());
  EXPECT_EQ(girl->getName(), "move");
  EXPECT_EQ(girl->pictureName(), "d01_03.png");
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "himei0.mp3");
  runner().touchUp(girl->getPosition());
  frames(13);  // 0.217 s
  EXPECT_EQ(girl->getName(), "move");
  EXPECT_EQ(genesOnDisk(4), 5);
  frames(3);
  // The award: her gene is saved and she is no longer a walker of the town's save.
  EXPECT_EQ(girl->getName(), "move2");
  EXPECT_EQ(genesOnDisk(4), 6);
  EXPECT_EQ(onDisk(key(K::girlsalive, slot, 1)), "bool false");
  EXPECT_EQ(onDisk(key(K::girlsrandom, slot, 1)), "int 1000");
  EXPECT_TRUE(town->geneAward.bannerStrip->isVisible());
  EXPECT_EQ(town->geneAward.bannerLabel->displayedText(), town->geneNames[4] + "的基因取得！");
  auto pieces = attachmentsOf(slot);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0]->getName(), "finger");
  EXPECT_EQ(pieces[1]->getName(), "hair");
  const jb::Vec2 at = girl->getPosition();
  const bool right = at.x >= town->visibleSize.width / 2;
  EXPECT_FLOAT_EQ(pieces[1]->getScale(), 0.15f);
  EXPECT_EQ(pieces[0]->isFlippedX(), right);
  frames(20);  // the rise by (-+20, 40) is over
  EXPECT_NEAR(pieces[0]->getPositionX(), (right ? at.x - 20 : at.x + 20), 0.01f);
  EXPECT_NEAR(pieces[0]->getPositionY(), at.y + 10 + 40, 0.01f);
  EXPECT_NEAR(pieces[1]->getPositionX(), (right ? at.x + 5 - 20 : at.x - 5 + 20), 0.01f);
  EXPECT_NEAR(pieces[1]->getPositionY(), at.y + 15 + 40, 0.01f);
  // The finger fades meanwhile; the hair does not.
  EXPECT_LT(pieces[0]->getOpacity(), 255);
  EXPECT_EQ(pieces[1]->getOpacity(), 255);

  // After a second the hair flies to the gene-list button and she runs off.
  frames(42);
  EXPECT_EQ(girl->getName(), "death");
  ASSERT_EQ(attachmentsOf(slot).size(), 1u);
  EXPECT_EQ(attachmentsOf(slot)[0]->getName(), "movehair");
  frames(16);
  EXPECT_TRUE(attachmentsOf(slot).empty());
  EXPECT_GT(town->footer[1]->getScale(), 1.0f) << "the gene-list button pops when the hair lands";
  // Out of the screen she is removed and her slot is free.
  frames(30);
  EXPECT_TRUE(walkers().empty());
  EXPECT_FALSE(town->walkers.slotAlive[size_t(slot)]);
  EXPECT_FLOAT_EQ(town->footer[1]->getScale(), 1.0f);
}

TEST_F(GeneAwardTest, TheGeneComesFromHerKindsRowAndOnlyThatOneCountGrows) {
  const std::vector<std::vector<int>> rows = {{3}, {10}, {1, 2}, {2, 6, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}};
  for (const auto& genes : rows) {
    SCOPED_TRACE(::testing::PrintToString(genes));
    h_.reset();
    prepareWalkers(1, genes);
    launch();
    auto town = openTown(1);
    ASSERT_TRUE(town);
    ASSERT_EQ(walkers().size(), 1u);
    touchWalker(*walkers()[0]);
    frames(20);
    int grown = 0;
    for (int g = 1; g <= 10; ++g) {
      const int n = genesOnDisk(g);
      if (n == 5) continue;
      EXPECT_EQ(n, 6) << g;
      EXPECT_NE(std::find(genes.begin(), genes.end(), g), genes.end()) << "gene " << g << " is not in her row";
      EXPECT_EQ(town->geneAward.bannerLabel->displayedText(), town->geneNames[g] + "的基因取得！");
      ++grown;
    }
    EXPECT_EQ(grown, genes.empty() ? 0 : 1);
  }
}

TEST_F(GeneAwardTest, AGeneCountAtItsTopStaysThereAndTheWomanIsStillCaught) {
  struct Case {
    int held, after;
  };
  for (const Case& c : {Case{INT_MAX - 1, INT_MAX}, Case{INT_MAX, INT_MAX}}) {
    SCOPED_TRACE(c.held);
    h_.reset();
    prepareWalkers(1, {3}, 0, c.held);
    launch();
    auto town = openTown(1);
    ASSERT_TRUE(town);
    ASSERT_EQ(walkers().size(), 1u);
    const int slot = walkers()[0]->getTag();
    touchWalker(*walkers()[0]);
    frames(20);
    EXPECT_EQ(genesOnDisk(3), c.after);
    EXPECT_EQ(onDisk(key(K::girlsalive, slot, 1)), "bool false");
    EXPECT_EQ(town->geneAward.bannerLabel->displayedText(), town->geneNames[3] + "的基因取得！");
  }
}

TEST_F(GeneAwardTest, AKindWhoseRowHasNoGeneGivesNoneAndNoBannerButStillRunsOff) {
  prepareWalkers(1, {});
  launch();
  auto town = openTown(1);
  ASSERT_TRUE(town);
  auto girl = walkers()[0];
  const auto before = onDisk();
  touchWalker(*girl);
  frames(20);
  EXPECT_EQ(girl->getName(), "move2");
  EXPECT_FALSE(town->geneAward.bannerStrip->isVisible());
  EXPECT_FALSE(town->geneAward.bannerLabel->isVisible());
  for (int g = 1; g <= 10; ++g) EXPECT_EQ(genesOnDisk(g), 5) << g;
  frames(120);
  EXPECT_TRUE(walkers().empty());
}

TEST_F(GeneAwardTest, TwoWomenCaughtCloseTogetherBothGetTheirGeneWhenTheFirstWaitEnds) {
  prepareWalkers(2, {7});
  launch();
  ASSERT_TRUE(openTown(1));
  ASSERT_EQ(walkers().size(), 2u);
  auto a = walkers()[0], b = walkers()[1];
  // Apart from each other, so each touch finds one.
  a->setPosition(80, 200);
  b->setPosition(240, 240);
  touchWalker(*a);
  frames(4);  // 0.1 s after the first touch
  touchWalker(*b);
  EXPECT_EQ(b->getName(), "move");
  frames(10);  // 0.25 s after the first
  EXPECT_EQ(a->getName(), "move2");
  EXPECT_EQ(b->getName(), "move2");
  EXPECT_EQ(genesOnDisk(7), 7);
}

TEST_F(GeneAwardTest, AFingerSlidingFromEmptyGroundOntoAWomanCatchesHerOneAtATime) {
  prepareWalkers(2, {1});
  launch();
  ASSERT_TRUE(openTown(1));
  auto a = walkers()[0], b = walkers()[1];
  a->setPosition(100, 220);
  b->setPosition(100, 230);  // overlapping: one move event catches one of them
  holdStill(*a);
  holdStill(*b);
  runner().touchDown({250, 400});
  EXPECT_EQ(a->getName(), "d01_01.png");
  runner().touchMove({100, 225});
  const int caught = int(a->getName() == "move") + int(b->getName() == "move");
  EXPECT_EQ(caught, 1);
  EXPECT_EQ(a->getName(), "move") << "the first in the walker list is tested first";
  runner().touchMove({101, 225});
  EXPECT_EQ(b->getName(), "move");
  runner().touchUp({101, 225});
}

TEST_F(GeneAwardTest, ANewBannerRestartsTheRunningOneAndEachLeavesAfterOneSecond) {
  prepareWalkers(2, {2});
  launch();
  auto town = openTown(1);
  ASSERT_TRUE(town);
  auto a = walkers()[0], b = walkers()[1];
  a->setPosition(80, 200);
  b->setPosition(240, 240);
  auto& label = *town->geneAward.bannerLabel;
  touchWalker(*a);
  frames(30);  // 0.25 s wait, then half a second of the banner
  EXPECT_TRUE(label.isVisible());
  EXPECT_NEAR(label.getPositionX(), town->visibleSize.width / 2, 0.5f);
  touchWalker(*b);
  frames(14);  // the second award: the banner starts again from the right
  EXPECT_TRUE(label.isVisible());
  EXPECT_GT(label.getPositionX(), town->visibleSize.width / 2);
  frames(50);  // most of a second later it is still on its way out
  EXPECT_TRUE(label.isVisible());
  frames(16);
  EXPECT_FALSE(label.isVisible());
  EXPECT_FALSE(town->geneAward.bannerStrip->isVisible());
}

TEST_F(GeneAwardTest, LeavingRightAfterTheAwardKeepsTheGeneAndTheWomanDoesNotComeBack) {
  prepareWalkers(3, {5});
  launch();
  ASSERT_TRUE(openTown(1));
  auto girl = walkers()[1];
  const int slot = girl->getTag();
  touchWalker(*girl);
  frames(15);
  ASSERT_EQ(girl->getName(), "move2");
  runner().tap(footerPoint(2));  // to the room while her hair is still up
  frames(60);
  ASSERT_TRUE(towntest::settled<TopScroll>());
  EXPECT_EQ(genesOnDisk(5), 6);
  auto again = openTown(1);
  ASSERT_TRUE(again);
  EXPECT_EQ(walkers().size(), 2u);
  EXPECT_FALSE(walkerInSlot(slot));
}

TEST_F(GeneAwardTest, LeavingWithinHerQuarterSecondStillGivesHerGeneWhileTheTownFadesOut) {
  prepareWalkers(2, {5});
  launch();
  ASSERT_TRUE(openTown(1));
  auto girl = walkers()[1];
  const int slot = girl->getTag();
  touchWalker(*girl);
  ASSERT_EQ(girl->getName(), "move");
  runner().tap(footerPoint(2));  // within her quarter second
  EXPECT_EQ(genesOnDisk(5), 5);
  frames(60);
  ASSERT_TRUE(towntest::settled<TopScroll>());
  // The award and her slot in one: the gene is there and she is gone.
  EXPECT_EQ(genesOnDisk(5), 6);
  EXPECT_EQ(onDisk(key(K::girlsalive, slot, 1)), "bool false");
  ASSERT_TRUE(openTown(1));
  EXPECT_EQ(walkers().size(), 1u);
  EXPECT_FALSE(walkerInSlot(slot));
}

TEST_F(GeneAwardTest, ACaughtWomanCannotBeCaughtAgainAndTheTutorialsFirstStepCatchesNobody) {
  prepareWalkers(1, {3});
  launch();
  ASSERT_TRUE(openTown(1));
  auto girl = walkers()[0];
  touchWalker(*girl);
  frames(15);
  touchWalker(*girl);
  frames(15);
  EXPECT_EQ(genesOnDisk(3), 6);

  h_.reset();
  prepare({}, /*townTutorial=*/false);
  launch();
  auto town = openTown(1);
  ASSERT_TRUE(town);
  ASSERT_EQ(walkers().size(), 6u);
  for (const auto& w : walkers()) touchWalker(*w);
  frames(20);
  for (const auto& w : walkers()) EXPECT_TRUE(TownWalkers::isWalkingFreely(w->getName()));
}

}  // namespace
