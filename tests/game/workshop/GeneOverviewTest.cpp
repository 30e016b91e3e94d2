// The gene strip: the ten genes with the counts held when it was made.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/widgets/ScrollBarView.h"
#include "tests/game/workshop/WorkshopSupport.h"

namespace {

using namespace workshoptest;

// Checks the sideways scrolling strip of ten genes, both as the workshop's footer and as a scene
// of its own. Each strip keeps the counts from when it was made, so two strips can differ after a
// can has been paid for. geneCount gives the number a strip holds, while shownCount scrolls to the
// cell and reads its label, which covers the display too.
class GeneStrip : public WorkshopFixture {
 protected:
  // The count label of gene g's cell, scrolled into view.
  std::string shownCount(GeneOverview& strip, int g) {
    auto& list = *strip.list();
    // Gene 3 needs an offset of -2 cell widths. For the last genes that would go past the end, so
    // the minimum offset limits it. The frame lets the list bring in the cell before it is asked
    // for.
    list.setContentOffset({std::max(list.minContainerOffset().x, -float(g - 1) * GeneOverview::kCellWidth), 0});
    h_->frames(1);
    auto* cell = list.cellAtIndex(g - 1);
    if (!cell) return "no cell";
    std::string count;
    // A cell has a name label and a count label, and the one whose text is not the gene's name is
    // taken as the count.
    for (auto& child : cell->getChildren())
      if (auto* label = dynamic_cast<jb::Label*>(child.get()))
        if (label->getString() != strip.geneName(g)) count = label->getString();
    return count;
  }
};

TEST_F(GeneStrip, ShowsTheTenGenesWithTheCountsHeld) {
  open({}, [](jb::KeyValueStore& s) { writeGenes(s, {2, 0, 7, 0, 0, 0, 0, 0, 0, 12}); });
  auto& strip = *ws_->geneFooter;
  ASSERT_EQ(strip.list()->numberOfCells(), 10);
  EXPECT_EQ(strip.list()->getTag(), GeneOverview::kListTag);
  EXPECT_EQ(strip.list()->getDirection(), jb::ScrollView::Direction::Horizontal);
  ASSERT_TRUE(strip.scrollBar());
  EXPECT_EQ(strip.scrollBar()->barType(), ScrollBarView::BarType::HorizontalIn);
  struct Case {
    int gene;
    const char* count;
  };
  for (const Case& c : {Case{1, "2"}, Case{2, "0"}, Case{3, "7"}, Case{10, "12"}}) {
    SCOPED_TRACE(c.gene);
    EXPECT_EQ(shownCount(strip, c.gene), c.count) << "a gene held 0 times still has its cell";
    EXPECT_EQ(strip.geneName(c.gene), GetCSVdata::dnaName(c.gene, "DNANAME"));
    auto* cell = strip.list()->cellAtIndex(c.gene - 1);
    ASSERT_TRUE(cell);
    bool picture = false;
    for (auto& child : cell->getChildren())
      if (auto* b = dynamic_cast<jb::Button*>(child.get())) {
        picture = b->pictureName() == "gene" + std::to_string(c.gene) + ".png";
        EXPECT_FALSE(b->isTouchEnabled()) << "the strip only scrolls";
        EXPECT_FLOAT_EQ(b->getRotation(), -30);
      }
    EXPECT_TRUE(picture);
  }
}

TEST_F(GeneStrip, AStripKeepsItsCountsWhileTheWorkshopShowsFreshOnesAfterACan) {
  open({}, [](jb::KeyValueStore& s) {
    writeGenes(s, {5, 4});
    writeRecipe(s, Recipe{1, 100, {{1, 2}, {2, 3}}});
    s.setInt(K::key(K::AmountMoney), 1000);
  });
  // A strip made now, as the town makes one from its footer.
  auto before = GeneOverview::create();
  ASSERT_TRUE(before);
  ws_->addChild(before);
  // Kept only to be compared with the footer's address after the can is made.
  auto* oldFooter = ws_->geneFooter.get();
  // The recipe takes 2 of gene 1 and 3 of gene 2, so 5 and 4 become 3 and 1 in the new strip only.
  makeCan(1);
  EXPECT_EQ(before->geneCount(1), 5);
  EXPECT_EQ(before->geneCount(2), 4);
  EXPECT_EQ(shownCount(*before, 1), "5");
  ASSERT_TRUE(ws_->geneFooter);
  EXPECT_NE(ws_->geneFooter.get(), oldFooter) << "the workshop replaced its strip";
  EXPECT_EQ(ws_->geneFooter->geneCount(1), 3);
  EXPECT_EQ(ws_->geneFooter->geneCount(2), 1);
  EXPECT_EQ(shownCount(*ws_->geneFooter, 2), "1");
  EXPECT_EQ(ws_->geneFooter->getParent(), ws_.get());
}

TEST_F(GeneStrip, MakesItsOwnSceneWithoutAnyOtherScreen) {
  open();
  jb::Director::shared().replaceScene(GeneOverview::createScene());
  h_->frames(2);
  auto strip = running<GeneOverview>();
  ASSERT_TRUE(strip);
  EXPECT_TRUE(h_->byPicture("footer_selectdna_bg.png"));
  EXPECT_TRUE(h_->byPicture("gene1.png"));
}

}  // namespace
