// The can workshop, opened from a prepared room and played with the finger: the rows a save
// shows, the hint, the stirring, what a can costs and where it goes, the tutorial's free can.
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "game/room/TopScroll.h"
#include "game/town/TownLayer.h"
#include "game/widgets/ScrollBarView.h"
#include "tests/game/workshop/WorkshopSupport.h"
#include "tests/support/StoreDump.h"

namespace {

using namespace workshoptest;

// Plays the can workshop with simulated taps and finger moves, and compares what the nodes show,
// what the workshop's state holds and what has reached the save on disk. A test first calls open()
// with a prepared save, mostly shopWindowSave, which leaves the running workshop in ws_. From
// there the order is fixed: tapCreate puts up the can, stir works on it, and madePiece finds the
// buttons once the last shake has made it. Storage returns to the list, while put leads to a newly
// built room. RoomLayer, TopScroll and CreateCanOverview also carry static values between the
// screens, so several tests check these next to the save.
std::string stockName(int t, int stock) { return RoomLayer::girlsname[size_t(t)] + "（" + std::to_string(stock) + "）"; }

// Looks at direct children only. rfind with position 0 can match nowhere but at the start, so
// "geneicon" counts the icons of all genes while "geneicon1.png" counts those of one. Hidden
// children are left out, which lets a price icon that exists but is not shown count as 0.
int picturesIn(const jb::Node& cell, const std::string& prefix) {
  int n = 0;
  for (auto& child : cell.getChildren())
    if (child->isVisible() && child->pictureName().rfind(prefix, 0) == 0) ++n;
  return n;
}
// Keeps the order of the children, so a comparison with a list of texts also fixes the order in
// which the cell holds its labels.
std::vector<std::string> visibleTexts(const jb::Node& cell) {
  std::vector<std::string> texts;
  for (auto& child : cell.getChildren())
    if (child->isVisible() && !child->displayedText().empty()) texts.push_back(child->displayedText());
  return texts;
}

// Money 450; genes 1: 2, 2: 2, 3: 1. Types 1 and 2 are unlocked, type 2 has been made before;
// type 7 is short of both money and genes.
void shopWindowSave(jb::KeyValueStore& s) {
  s.setInt(K::key(K::AmountMoney), 450);
  writeGenes(s, {2, 2, 1});
  for (const Recipe& r : {Recipe{1, 300, {{1, 2}}}, Recipe{2, 400, {{1, 1}, {2, 2}}}, Recipe{3, 500, {{2, 1}}},
                          Recipe{4, 100, {{3, 2}}}, Recipe{5, 100, {{1, 2}, {1, 1}}}, Recipe{6, 0, {}},
                          Recipe{7, 900, {{3, 2}}}})
    writeRecipe(s, r);
  s.setBool(K::key(K::unlockgirls, 1), true);
  s.setBool(K::key(K::unlockgirls, 2), true);
  s.setBool(K::key(K::firstCreate, 2), true);
  s.setInt(K::key(K::amountCan, 1), 3);
}

class Workshop : public WorkshopFixture {};

// ---------------------------------------------------------------------------------------------
// The rows

TEST_F(Workshop, RowsShowLockedUnlockedAndAffordableTypes) {
  open({}, shopWindowSave);
  struct Case {
    int type;
    bool enabled;
    const char* why;
    int price;
  };
  for (const Case& c : {Case{1, true, "genes and money cover it", 300}, Case{2, true, "two gene rows, both covered", 400},
                        Case{3, false, "the money is short", 500}, Case{4, false, "a gene is short", 100},
                        Case{5, false, "two rows of one gene add up to more than is held", 100},
                        Case{6, true, "no gene and no price", 0}, Case{7, false, "money and genes short", 900}}) {
    SCOPED_TRACE(std::to_string(c.type) + ": " + c.why);
    const auto& row = showRow(c.type);
    ASSERT_TRUE(row.create);
    EXPECT_EQ(row.create->pictureName(), c.enabled ? "create.png" : "create_disable.png");
    EXPECT_TRUE(row.create->isTouchEnabled()) << "a grey button answers too, with its reason";
    EXPECT_EQ(row.newBadge->isVisible(), c.enabled && c.type != 2) << "new.png: never made, and usable";
    // The price, in money, on its own line under the genes and clear of them and of the button.
    ASSERT_TRUE(row.price && row.priceIcon);
    EXPECT_TRUE(row.price->isVisible() && row.priceIcon->isVisible());
    EXPECT_EQ(row.price->getString(), std::to_string(c.price) + "円");
    const jb::Rect price = row.price->getBoundingBox(), icon = row.priceIcon->getBoundingBox();
    for (auto& child : row.cell->getChildren()) {
      if (child == row.price || child == row.priceIcon || child == row.background || !child->isVisible()) continue;
      if (child->pictureName().rfind("geneicon", 0) != 0 && child->displayedText().empty() && child != row.create)
        continue;
      EXPECT_FALSE(price.intersectsRect(child->getBoundingBox())) << "the price on " << child->pictureName() << child->displayedText();
      EXPECT_FALSE(icon.intersectsRect(child->getBoundingBox())) << "the coin on " << child->pictureName() << child->displayedText();
    }
    EXPECT_GE(price.minY(), 0.0f);
    EXPECT_LE(price.maxX(), row.background->getBoundingBox().maxX());
  }

  // Unlocked types show their portrait with eyes, mouth and the detail badge; locked ones the
  // silhouette that opens nothing.
  const auto& one = showRow(1);
  EXPECT_EQ(one.portrait->pictureName(), "bijo01_base.png");
  EXPECT_TRUE(one.eyes->isVisible() && one.mouth->isVisible() && one.detailBadge->isVisible());
  EXPECT_TRUE(one.portrait->isTouchEnabled());
  EXPECT_EQ(one.name->getString(), stockName(1, 3));
  const auto& three = showRow(3);
  EXPECT_EQ(three.portrait->pictureName(), "bijo3_sil.png");
  EXPECT_FALSE(three.eyes->isVisible() || three.mouth->isVisible() || three.detailBadge->isVisible());
  EXPECT_FALSE(three.portrait->isTouchEnabled());

  // The gene requirements, one icon and count per gene row; the price stays hidden.
  const auto& two = showRow(2);
  EXPECT_EQ(picturesIn(*two.cell, "geneicon1.png"), 1);
  EXPECT_EQ(picturesIn(*two.cell, "geneicon2.png"), 1);
  EXPECT_EQ(visibleTexts(*two.cell), (std::vector<std::string>{stockName(2, 0), "×1", "×2", "400円"}));
  EXPECT_EQ(picturesIn(*showRow(6).cell, "geneicon"), 0);

  // The 30th row is a blank spacer.
  ASSERT_TRUE(ws_->list->numberOfCells() == 30);
  ws_->list->setContentOffset({0, 0});
  h_->frames(1);
  auto* last = ws_->list->cellAtIndex(29);
  ASSERT_TRUE(last);
  for (auto& child : last->getChildren()) EXPECT_FALSE(child->isVisible()) << child->pictureName();

  // The list has its scroll bar, beside it.
  ASSERT_TRUE(ws_->scrollBar);
  EXPECT_TRUE(ws_->scrollBar->isVisible());
}

TEST_F(Workshop, ThePortraitOpensTheDetailPopupUntilItsCloseIsTapped) {
  open({}, shopWindowSave);
  tapNode(*showRow(1).portrait);
  h_->seconds(0.6);
  ASSERT_TRUE(ws_->detail.isOpen());
  // The popup uses the same busy flag and black layer as the stirring. Both have to be released on
  // closing, or the list's buttons would stay off.
  EXPECT_TRUE(ws_->busy);
  EXPECT_TRUE(ws_->blackLayer->isVisible());
  EXPECT_TRUE(h_->byText(GetCSVdata::girlsname(1, "GIRLSNAME")));
  EXPECT_TRUE(h_->byText(GetCSVdata::girlsexplain(1, "GIRLSEXPLAIN")));
  EXPECT_TRUE(h_->byPicture("bijo01.png"));
  // While it is open the list's buttons do nothing.
  EXPECT_FALSE(showRow(1).create->isTouchEnabled());

  jb::Node* close = ws_->detail.pieces.byTag(DetailPopup::kClose);
  ASSERT_TRUE(close && close->isVisible());
  tapNode(*close);
  h_->seconds(0.4);
  EXPECT_FALSE(ws_->detail.isOpen());
  EXPECT_FALSE(ws_->busy);
  EXPECT_FALSE(ws_->blackLayer->isVisible());
  EXPECT_TRUE(showRow(1).create->isTouchEnabled());

  // A locked type's silhouette opens nothing.
  tapNode(*showRow(3).portrait);
  h_->seconds(0.6);
  EXPECT_FALSE(ws_->detail.isOpen());
}

// ---------------------------------------------------------------------------------------------
// The hint

TEST_F(Workshop, TheHintBlinksWhileSomeTypesGenesAreHeld) {
  struct Case {
    const char* what;
    std::vector<int> genes;
    bool tutorialDone;
    bool shown;
  };
  // The first and third cases hold the same genes and differ only in the tutorial flags, so the
  // third shows that the tutorial alone keeps the hint away. The empty list in the second case is
  // filled up to ten zeros by writeGenes, which overwrites whatever counts the save had.
  for (const Case& c : {Case{"type 4's gene is held", {0, 0, 0, 1}, true, true},
                        Case{"no type's genes are held", {}, true, false},
                        Case{"during the tutorial", {0, 0, 0, 1}, false, false}}) {
    SCOPED_TRACE(c.what);
    roomtouch::Tutorials t;
    t.t3 = t.t4 = t.t5 = t.t6 = c.tutorialDone;
    open(t, [&](jb::KeyValueStore& s) {
      writeGenes(s, c.genes);
      // Every type needs gene 9 except type 4 (gene 4); the money is plenty.
      s.setInt(K::key(K::AmountMoney), 100000);
      for (int type = 1; type <= 29; ++type) writeRecipe(s, Recipe{type, 10, {{type == 4 ? 4 : 9, 1}}});
    });
    // A blinking hint may be hidden at the moment it is looked at, so a running action counts as
    // shown too. When no hint is expected, both must be false.
    EXPECT_EQ(ws_->hint->isVisible() || ws_->hint->getNumberOfRunningActions() > 0, c.shown);
    EXPECT_EQ(ws_->hint->getNumberOfRunningActions() > 0, c.shown) << "the blink";
    EXPECT_EQ(ws_->lastDefinedType, 29);
    // Ends this round's run before the next open() prepares another save and launches again.
    h_.reset();
  }
}

TEST_F(Workshop, TheHintGoesOnceTheLastTypeWithARecipeIsScrolledTo) {
  open({}, [](jb::KeyValueStore& s) {
    writeGenes(s, {5});
    // Types 13 to 29 have a price of 10 but no gene row. That does not count as a recipe, so the
    // last defined type is 12. The rows are written for all 29 types so that no seeded recipe is
    // left to move that limit.
    for (int type = 1; type <= 29; ++type) writeRecipe(s, Recipe{type, 10, type <= 12 ? std::vector<std::pair<int, int>>{{1, 1}}
                                                                                      : std::vector<std::pair<int, int>>{}});
  });
  EXPECT_EQ(ws_->lastDefinedType, 12);
  EXPECT_GT(ws_->hint->getNumberOfRunningActions(), 0u);
  showRow(6);
  // Index 11 is row 12. Its absence proves that scrolling to row 6 has not brought it in yet,
  // without which the next check would say nothing.
  ASSERT_FALSE(ws_->list->cellAtIndex(11));
  EXPECT_GT(ws_->hint->getNumberOfRunningActions(), 0u) << "row 12 not reached yet";
  showRow(12);
  EXPECT_EQ(ws_->hint->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(ws_->hint->isVisible());
  showRow(1);
  EXPECT_FALSE(ws_->hint->isVisible()) << "gone for this visit";
}

// ---------------------------------------------------------------------------------------------
// Stirring

TEST_F(Workshop, EverySixthMoveOverTheCanShakesItAndTheTwentyFirstShakeMakesIt) {
  open({}, shopWindowSave);
  tapCreate(1);
  ASSERT_TRUE(can());
  EXPECT_TRUE(ws_->busy);
  EXPECT_TRUE(ws_->blackLayer->isVisible());
  EXPECT_TRUE(ws_->stirring.pieces.byTag(0)) << "the back button";
  EXPECT_FALSE(ws_->stirring.pieces.byTag(2)) << "no pointer outside the tutorial";
  EXPECT_TRUE(h_->byText("用手指划过\n搅拌吧！"));

  // Moves beside the can count for nothing.
  stir(0, 40);
  EXPECT_EQ(ws_->stirring.stirCount, 0);
  EXPECT_EQ(can()->pictureName(), "tubo0.png");

  // The picture cycle, move by move (moves away from the can mixed in).
  struct Step {
    int moves;
    const char* picture;
    int shakes;
  };
  for (const Step& s : {Step{5, "tubo0.png", 0}, Step{1, "tubo1.png", 1}, Step{6, "tubo2.png", 2},
                        Step{6, "tubo0.png", 3}, Step{6, "tubo1.png", 4}}) {
    stir(s.moves, s.moves);
    EXPECT_EQ(can()->pictureName(), s.picture);
    EXPECT_EQ(can()->getName(), std::string(s.picture).substr(0, 5));
    EXPECT_EQ(ws_->stirring.shakeCount, s.shakes);
  }
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "shake.mp3");

  // 24 moves so far: 125 in all still leave the can in the stirring, and nothing paid.
  const auto before = jbtest::dumpOnDisk(dir_.path());
  stir(125 - 24);
  ASSERT_TRUE(can()) << "125 moves are not enough";
  EXPECT_EQ(ws_->stirring.shakeCount, 20);
  EXPECT_EQ(ws_->stirring.stirCount, 5);
  EXPECT_EQ(jbtest::dumpOnDisk(dir_.path()), before) << "a kill during the stirring takes and gives nothing";

  // The 126th makes it, with one commit of the save.
  int commits = 0;
  jarbloom::store().setCommitObserver([&] { ++commits; });
  stir(1);
  jarbloom::store().setCommitObserver({});
  EXPECT_FALSE(can());
  EXPECT_EQ(commits, 1) << "payment and stored can in one commit";
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "growup.mp3");
  EXPECT_EQ(onDiskInt(K::amountCan, {1}), 4);
  EXPECT_EQ(onDiskInt(K::AmountMoney), 150);
  EXPECT_EQ(onDiskInt(K::amountGene, {1}), 0);
  EXPECT_EQ(onDiskInt(K::amountGene, {2}), 2);
  EXPECT_TRUE(onDiskBool(K::unlockcans, {1}));
  EXPECT_TRUE(onDiskBool(K::firstCreate, {1}));
  EXPECT_EQ(RoomLayer::amountCan[1], 4);
  EXPECT_EQ(RoomLayer::amountMoney, 150);

  // The flash, then the girl and the two buttons.
  jb::Node* put = madePiece(MadeCan::kPut);
  jb::Node* storage = madePiece(MadeCan::kStorage);
  ASSERT_TRUE(put && storage);
  EXPECT_FALSE(put->isVisible());
  h_->seconds(4.2);
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "createcan.mp3");
  EXPECT_TRUE(put->isVisible() && storage->isVisible());
  const jb::Node* girl = madePiece(MadeCan::kGirl);
  ASSERT_TRUE(girl);
  EXPECT_EQ(girl->pictureName(), "bijo01.png");
  EXPECT_EQ(girl->getOpacity(), 255);
  EXPECT_TRUE(h_->byText("做好了！"));
  EXPECT_LT(storage->getPositionY(), put->getPositionY());

  // The rows show what is left: type 2 (400) is out of money now, type 1 out of genes.
  EXPECT_EQ(showRow(1).create->pictureName(), "create_disable.png");
  EXPECT_EQ(showRow(1).name->getString(), stockName(1, 4));
  EXPECT_EQ(showRow(2).create->pictureName(), "create_disable.png");
  EXPECT_FALSE(showRow(2).create->isTouchEnabled());

  // The gene strip is a new one with the lowered counts.
  ASSERT_TRUE(ws_->geneFooter);
  EXPECT_EQ(ws_->geneFooter->geneCount(1), 0);
  EXPECT_EQ(ws_->geneFooter->geneCount(2), 2);
}

TEST_F(Workshop, TheBackButtonLeavesTheStirringWithNothingSpent) {
  open({}, shopWindowSave);
  const auto before = jbtest::dumpOnDisk(dir_.path());
  tapCreate(1);
  // 40 moves make 6 shakes with 4 moves left over, so both counters are above zero when the back
  // button is tapped and the zeros below are a real reset.
  stir(40);
  jb::Node* back = ws_->stirring.pieces.byTag(0);
  ASSERT_TRUE(back);
  tapNode(*back);
  EXPECT_FALSE(can());
  EXPECT_FALSE(ws_->busy);
  EXPECT_FALSE(ws_->blackLayer->isVisible());
  EXPECT_EQ(ws_->stirring.stirCount, 0);
  EXPECT_EQ(ws_->stirring.shakeCount, 0);
  EXPECT_EQ(jbtest::dumpOnDisk(dir_.path()), before);
  EXPECT_TRUE(showRow(1).create->isTouchEnabled());

  // A new stirring starts from nothing: 125 moves do not make the can.
  tapCreate(1);
  // This is one move short of the 126 a can needs. Had anything been kept from the 40 moves
  // before, the can would be finished by now.
  stir(125);
  EXPECT_TRUE(can());
}

// ---------------------------------------------------------------------------------------------
// Where the can goes

// A recipe in the save is read within the tables' ranges, so a cost edited below zero charges
// nothing instead of paying; and a type whose stock is full makes no can, so nothing is spent.
TEST_F(Workshop, ASavedRecipeNeverPaysAndAFullStockMakesNoCan) {
  struct Case {
    const char* what;
    Recipe recipe;
    int stored;  // cans of type 1 held before
    bool made;
    int moneyAfter, gene1After, storedAfter;
  };
  const Case cases[] = {
      {"as the tables have it", {1, 300, {{1, 2}}}, 3, true, 700, 0, 4},
      {"a price below zero is free", {1, -500, {{1, 2}}}, 3, true, 1000, 0, 4},
      {"a gene count below zero takes none", {1, 300, {{1, -5}}}, 3, true, 700, 2, 4},
      {"the lowest price there is", {1, INT_MIN, {}}, 3, true, 1000, 2, 4},
      {"room for one more can", {1, 300, {{1, 2}}}, INT_MAX - 1, true, 700, 0, INT_MAX},
      {"a full stock", {1, 300, {{1, 2}}}, INT_MAX, false, 1000, 2, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open({}, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::AmountMoney), 1000);
      writeGenes(s, {2, 2, 1});
      writeRecipe(s, c.recipe);
      s.setInt(K::key(K::amountCan, 1), c.stored);
    });
    const auto& row = showRow(1);
    ASSERT_TRUE(row.create);
    EXPECT_EQ(row.create->pictureName(), c.made ? "create.png" : "create_disable.png");
    if (c.made) {
      makeCan(1);
      ASSERT_TRUE(madePiece(MadeCan::kStorage));
      tapNode(*madePiece(MadeCan::kStorage));
    } else {
      tapNode(*row.create);
      h_->frames(2);
      EXPECT_EQ(jb::Audio::shared().lastEffect(), "cancel.mp3");
      ASSERT_TRUE(row.refusal);
      EXPECT_EQ(row.refusal->getString(), "库存已满") << "the row says why";
      EXPECT_FALSE(can()) << "no stirring starts";
    }
    EXPECT_EQ(onDiskInt(K::AmountMoney), c.moneyAfter);
    EXPECT_EQ(onDiskInt(K::amountGene, {1}), c.gene1After);
    EXPECT_EQ(onDiskInt(K::amountCan, {1}), c.storedAfter);
    h_.reset();
  }
}

TEST_F(Workshop, StorageGoesBackToTheListWithTheCanStored) {
  open({}, shopWindowSave);
  makeCan(1);
  const jb::Node* storageButton = madePiece(MadeCan::kStorage);
  ASSERT_TRUE(storageButton) << "the made can's storage button";
  tapNode(*storageButton);
  EXPECT_TRUE(ws_->made.pieces.empty());
  EXPECT_FALSE(ws_->busy);
  EXPECT_FALSE(ws_->blackLayer->isVisible());
  EXPECT_EQ(jb::Audio::shared().currentMusic(), "room.mp3");
  EXPECT_EQ(onDiskInt(K::amountCan, {1}), 4);
  EXPECT_FALSE(onDiskBool(K::putcanimmydeswich));
  EXPECT_EQ(running<CreateCanOverview>(), ws_);
  EXPECT_TRUE(ws_->list->isTouchEnabled());
  EXPECT_TRUE(showRow(2).portrait->isTouchEnabled()) << "the list's buttons take taps again";
}

TEST_F(Workshop, PutCarriesTheCanToTheRoomsTable) {
  open({}, shopWindowSave);
  makeCan(1);
  // The room is built (and takes the flag) at once; the flag must have reached the disk first, so
  // that a kill before the room shows still places the can on the next launch.
  bool flagOnDisk = false;
  jarbloom::store().setCommitObserver([&] {
    if (!flagOnDisk) flagOnDisk = onDiskBool(K::putcanimmydeswich);
  });
  const jb::Node* putButton = madePiece(MadeCan::kPut);
  ASSERT_TRUE(putButton) << "the made can's put button";
  tapNode(*putButton);
  jarbloom::store().setCommitObserver({});
  EXPECT_TRUE(flagOnDisk);
  EXPECT_EQ(RoomLayer::putcanimmydetype, 1);
  EXPECT_TRUE(RoomLayer::cantutorialswich);
  EXPECT_FALSE(TopScroll::tutorial5on) << "tutorial6 is done";
  h_->seconds(0.6);
  auto room = RoomLayer::roomlayernode.lock();
  ASSERT_TRUE(room && room != room_) << "a new room was built";
  ASSERT_EQ(room->canTouch.placingCans.size(), 1u);
  EXPECT_EQ(room->canTouch.placingCans.front()->pictureName(), "bijo01.png");
  EXPECT_EQ(room->canTouch.placingType, 1);
  EXPECT_FALSE(onDiskBool(K::putcanimmydeswich)) << "the room took it";
  EXPECT_EQ(onDiskInt(K::amountCan, {1}), 4) << "stored until it is put down";
}

TEST_F(Workshop, APressOnPutThatIsCancelledPutsNothing) {
  open({}, shopWindowSave);
  makeCan(1);
  // The finger rests on the put button when the touch is cancelled (a scene change or a
  // second finger does that): only a release puts the can.
  const jb::Node* held = madePiece(MadeCan::kPut);
  ASSERT_TRUE(held);
  runner().touchDown(jb::Runner::centreOf(*held));
  h_->frames(1);
  jb::Director::shared().touchCancelled();
  h_->frames(2);
  EXPECT_EQ(running<CreateCanOverview>(), ws_) << "the workshop was left";
  EXPECT_FALSE(onDiskBool(K::putcanimmydeswich));
  const jb::Node* putButton = madePiece(MadeCan::kPut);
  ASSERT_TRUE(putButton) << "the made can's buttons are gone";
  EXPECT_EQ(putButton->pictureName(), "put.png") << "the pressed picture stays";
  tapNode(*putButton);
  EXPECT_EQ(RoomLayer::putcanimmydetype, 1) << "a release still puts it";
}

TEST_F(Workshop, WithFortyCansOnTheTableThereIsOnlyStorage) {
  open({}, [](jb::KeyValueStore& s) {
    shopWindowSave(s);
    // The save starts with the table at its limit of 40, which leaves out the put button
    // altogether instead of hiding it. Storage then has a fixed place of its own, 150 below the
    // middle.
    s.setInt(K::key(K::putCanNow), 40);
  });
  makeCan(1);
  EXPECT_FALSE(madePiece(MadeCan::kPut));
  jb::Node* storage = madePiece(MadeCan::kStorage);
  ASSERT_TRUE(storage);
  EXPECT_FLOAT_EQ(storage->getPositionY(), ws_->getContentSize().height / 2 - 150);
}

TEST_F(Workshop, TheSellingTipFollowsTheFirstCanOnlyAndHoldsTheButtons) {
  open({}, [](jb::KeyValueStore& s) {
    shopWindowSave(s);
    s.setInt(K::key(K::AmountMoney), 5000);
    writeGenes(s, {10, 10, 10});
    s.setBool(K::key(K::firstcreatecan), false);
  });
  makeCan(1);
  EXPECT_TRUE(ws_->sellTipPending);
  EXPECT_TRUE(onDiskBool(K::firstcreatecan));
  h_->seconds(1.6);
  ASSERT_TRUE(ws_->sellTip.isOpen());
  EXPECT_TRUE(h_->byText("罐头可以卖掉！"));
  jb::Node* put = madePiece(MadeCan::kPut);
  ASSERT_TRUE(put);
  EXPECT_FALSE(put->isVisible());
  // The storage button is inert under the tip.
  jb::Node* storage = madePiece(MadeCan::kStorage);
  ASSERT_TRUE(storage);
  h_->tap(storage->getPosition());
  h_->seconds(0.5);
  EXPECT_FALSE(ws_->made.pieces.empty());
  EXPECT_TRUE(ws_->sellTip.isOpen());
  ASSERT_TRUE(h_->tapPicture("ok.png"));
  h_->seconds(0.4);
  EXPECT_FALSE(ws_->sellTip.isOpen());
  EXPECT_FALSE(ws_->sellTipPending);
  EXPECT_TRUE(put->isVisible());

  // The second can comes without it.
  const jb::Node* storageButton = madePiece(MadeCan::kStorage);
  ASSERT_TRUE(storageButton) << "the made can's storage button";
  tapNode(*storageButton);
  makeCan(1);
  EXPECT_FALSE(ws_->sellTipPending);
  h_->seconds(1.6);
  EXPECT_FALSE(ws_->sellTip.isOpen());
  ASSERT_TRUE(madePiece(MadeCan::kPut));
  EXPECT_TRUE(madePiece(MadeCan::kPut)->isVisible());
  EXPECT_EQ(onDiskInt(K::amountCan, {1}), 5);
}

// A grey create button, tapped, refuses with the game's refusal sound and says on its row what is
// short; nothing starts and nothing is written, and the words go again after a moment.
TEST_F(Workshop, AGreyCreateButtonSaysWhatIsShortAndStartsNothing) {
  open({}, shopWindowSave);
  const auto before = jbtest::dumpOnDisk(dir_.path());
  struct Case {
    int type;
    const char* said;
  };
  for (const Case& c : {Case{3, "钱不够"}, Case{4, "基因不够"}, Case{5, "基因不够"}, Case{7, "基因和钱不够"}}) {
    SCOPED_TRACE(c.type);
    const auto& row = showRow(c.type);
    ASSERT_EQ(row.create->pictureName(), "create_disable.png");
    jb::Audio::shared().playEffect("select.mp3");
    tapNode(*row.create);
    h_->frames(2);
    EXPECT_EQ(jb::Audio::shared().lastEffect(), "cancel.mp3");
    ASSERT_TRUE(row.refusal);
    EXPECT_TRUE(row.refusal->isVisible());
    EXPECT_EQ(row.refusal->getString(), c.said);
    EXPECT_FALSE(ws_->busy);
    EXPECT_FALSE(can()) << "no stirring starts";
    // Beside the price, inside the card, clear of the price and of the button.
    const jb::Rect said = row.refusal->getBoundingBox();
    EXPECT_FALSE(said.intersectsRect(row.price->getBoundingBox()));
    EXPECT_FALSE(said.intersectsRect(row.create->getBoundingBox()));
    EXPECT_LE(said.maxX(), row.background->getBoundingBox().maxX());
    EXPECT_GE(said.minY(), 0.0f);
    h_->seconds(2.5);
    EXPECT_FALSE(row.refusal->isVisible()) << "said once, then gone";
  }
  EXPECT_EQ(jbtest::dumpOnDisk(dir_.path()), before);

  // A row that can be paid has nothing to say.
  EXPECT_EQ(CreateCanOverview::refusalText(1), "");
  EXPECT_FALSE(showRow(1).refusal);
}

// ---------------------------------------------------------------------------------------------
// The room tutorial's can

TEST_F(Workshop, TheTutorialsCanIsTypeOneFreeAndOnlyPut) {
  roomtouch::Tutorials t;
  t.t3 = t.t4 = t.t5 = t.t6 = false;
  open(t, shopWindowSave);
  ASSERT_TRUE(ws_->tutorialOverlay && ws_->tutorialPointer);
  EXPECT_TRUE(ws_->tutorialPointer->isVisible());
  EXPECT_FALSE(ws_->list->isTouchEnabled());
  EXPECT_EQ(showRow(1).create->pictureName(), "create.png");
  EXPECT_TRUE(showRow(1).create->isTouchEnabled());
  EXPECT_FALSE(showRow(1).newBadge->isVisible());
  EXPECT_EQ(showRow(2).create->pictureName(), "create_disable.png") << "payable, but not now";
  EXPECT_FALSE(showRow(2).create->isTouchEnabled()) << "the tutorial's grey buttons give no reason: one way on";
  const auto before = jbtest::dumpOnDisk(dir_.path());

  tapCreate(1);
  EXPECT_FALSE(ws_->tutorialPointer->isVisible());
  EXPECT_FALSE(ws_->tutorialOverlay->isVisible());
  EXPECT_FALSE(ws_->stirring.pieces.byTag(0)) << "no way back";
  EXPECT_TRUE(ws_->stirring.pieces.byTag(2)) << "the pointer shows the stirring";
  stir(126);
  h_->seconds(4.2);
  EXPECT_FALSE(ws_->sellTipPending);
  EXPECT_FALSE(madePiece(MadeCan::kStorage));
  ASSERT_TRUE(madePiece(MadeCan::kPut));
  auto after = jbtest::dumpOnDisk(dir_.path());
  for (const char* key : {"AmountMoney", "amountCan1", "amountGene1", "firstcreatecan"})
    EXPECT_EQ(after[key], before.count(key) ? before.at(key) : "") << key << ": nothing paid or stored";
  EXPECT_TRUE(onDiskBool(K::unlockcans, {1}));
  EXPECT_TRUE(onDiskBool(K::firstCreate, {1}));

  const jb::Node* putButton = madePiece(MadeCan::kPut);
  ASSERT_TRUE(putButton) << "the made can's put button";
  tapNode(*putButton);
  EXPECT_TRUE(RoomLayer::cantutorialswich);
  EXPECT_TRUE(TopScroll::tutorial5on);
  h_->seconds(0.6);
  auto room = RoomLayer::roomlayernode.lock();
  ASSERT_TRUE(room && room != room_);
  EXPECT_EQ(room->canTouch.placingCans.size(), 1u) << "the tutorial's can waits to be put down";
}

// ---------------------------------------------------------------------------------------------
// Closing

TEST_F(Workshop, CloseLeadsToWhereTheWorkshopWasOpenedFrom) {
  open({}, shopWindowSave);
  const int before = onDiskInt(K::modalinter);
  ASSERT_TRUE(CreateCanOverview::room);
  tapNode(*ws_->closeButton);
  h_->seconds(0.5);
  EXPECT_TRUE(running<TopScroll>());
  // Closing adds one to this count on disk whichever screen it leads to, so both halves of the
  // test compare with a value read just before the tap.
  EXPECT_EQ(onDiskInt(K::modalinter), before + 1);

  // This static flag decides where closing leads: true to the room, false to the town.
  // openWorkshop is used instead of open so that the save and its count carry on.
  CreateCanOverview::room = false;
  openWorkshop();
  // The room just built may have spent the count on an interstitial.
  const int again = onDiskInt(K::modalinter);
  tapNode(*ws_->closeButton);
  h_->seconds(0.5);
  EXPECT_TRUE(running<TownLayer>());
  EXPECT_EQ(onDiskInt(K::modalinter), again + 1);
  // The flag outlives the test, so it is put back for those that expect to have come from the
  // room.
  CreateCanOverview::room = true;
}

}  // namespace
