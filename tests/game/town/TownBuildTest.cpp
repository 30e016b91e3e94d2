// The town screen as the room's menu opens it: what a visit builds from the saved state (pieces,
// first-visit marks, the leave times, the daily allowances, the interstitial), the walkers made for
// the time away, leaving for the room and the rebuild on return from the background.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "tests/game/town/TownTestSupport.h"

namespace {

using towntest::K::key;
namespace K = jarbloom::keys;
// Opens towns from seeded saves and compares the live screen with the keys written to disk. Each
// run goes prepare, launch, openTown: the seed must be in place before the game starts, and
// openTown can also set how long the player was away. Loops call h_.reset() between cases so that
// each one starts a fresh game. Times are offsets from this constant, the test clock's start, so
// saved times can be compared exactly unless a test advances the clock.
constexpr int kNow = int(jbtest::kTestEpoch);

class TownBuildTest : public towntest::TownFixture {};

TEST_F(TownBuildTest, AFirstVisitMarksTheTownAndFiveWomenWalkInFromTheEdgesAtMidHeight) {
  prepare([](jb::KeyValueStore& s) {
    s.setBool(key(K::secondlunchstage, 3), false);
    s.setBool(key(K::townFirstLunch, 3), false);
    // A long absence that must not count: the town still gets its five first-visit walkers and no
    // more.
    s.setInt(key(K::saveTime, 3), kNow - 100000);
  });
  launch();
  auto town = openTown(3);
  ASSERT_TRUE(town);
  EXPECT_TRUE(TownLayer::townswich);
  EXPECT_EQ(town->town, 3);
  EXPECT_EQ(jb::Audio::shared().currentMusic(), "stage3.mp3");
  EXPECT_EQ(town->background->pictureName(), "back-3.png");
  EXPECT_EQ(town->background->getLocalZOrder(), -1000);
  EXPECT_EQ(town->townTitle->pictureName(), "text_back3.png");
  // Footer left to right: area select, gene list, room, each resting 50 above the bottom.
  ASSERT_EQ(town->footer.size(), 3u);
  // The footer vector is ordered by place, while the tag says what a button does, so footer[1] is
  // the gene list with tag 0.
  const int tags[] = {1, 0, 2};
  float x = 0;
  for (size_t i = 0; i < 3; ++i) {
    const auto& b = town->footer[i];
    EXPECT_EQ(b->getTag(), tags[i]);
    EXPECT_FLOAT_EQ(b->getPositionX(), x + b->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(b->getPositionY(), b->getContentSize().height / 2 + 50);
    // Each button starts where the last one ended, cut to a whole point. With widths of 106.5 the
    // first centre is 53.25, the next start is 106 and the second centre is 159.25.
    x = float(int(x + b->getContentSize().width));
  }

  // Town 3's kinds only, entering at mid-height just outside an edge.
  ASSERT_EQ(walkers().size(), 5u);
  const float W = town->visibleSize.width, H = town->visibleSize.height;
  for (const auto& w : walkers()) {
    const int kind = TownWalkers::kindOfPicture(w->getName());
    EXPECT_NE(std::find(town->townKinds.begin(), town->townKinds.end(), kind), town->townKinds.end()) << kind;
    EXPECT_NEAR(w->getPositionY(), H / 2, 1.0f);
    const float cw = w->getContentSize().width;
    // One walker width beyond the left or right edge, give or take 2 points. On a 320 wide screen
    // a 40 wide walker stands near -40 or 360.
    EXPECT_TRUE(std::abs(w->getPositionX() + cw) < 2 || std::abs(w->getPositionX() - (W + cw)) < 2)
        << w->getPositionX();
  }
  auto d = onDisk();
  EXPECT_EQ(d[key(K::secondlunchstage, 3)], "bool true");
  EXPECT_EQ(d[key(K::townFirstLunch, 3)], "bool true");
  EXPECT_EQ(d[key(K::pasttown)], "int 3");
  // A town other than the last one: every leave time is now.
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(d[key(K::saveTime, t)], "int " + std::to_string(kNow)) << t;
  for (const auto& w : walkers()) {
    EXPECT_EQ(d[key(K::girlsalive, w->getTag(), 3)], "bool true");
    // 1000 is the value a freed slot holds, so a living walker must have another one.
    EXPECT_NE(d[key(K::girlsrandom, w->getTag(), 3)], "int 1000");
  }
}

TEST_F(TownBuildTest, TheFirstVisitOfANewDayGivesNineVideosAndOneShareEvenWithNoVideoLoaded) {
  prepare([](jb::KeyValueStore& s) {
    // One day back makes this visit the first of a new date. The leftover counts 2 and 0 differ
    // from the fresh 9 and 1, so an allowance that was not given would show.
    s.setInt(key(K::previousTime), kNow - 86400);
    s.setInt(key(K::dougaamount), 2);
    s.setInt(key(K::snsamount), 0);
  });
  launch();
  auto town = openTown(1);
  ASSERT_TRUE(town);
  // 9 videos plus 1 share. The badge test below expects only 1 for the same stored counts when no
  // video is ready, so the visit that gives the allowance counts differently.
  EXPECT_EQ(town->perfumeCountLabel->displayedText(), "10");
  EXPECT_EQ(town->perfumeButton->pictureName(), "goldenperfume_normal.png");
  auto d = onDisk();
  EXPECT_EQ(d[key(K::dougaamount)], "int 9");
  EXPECT_EQ(d[key(K::snsamount)], "int 1");
  EXPECT_EQ(d[key(K::DayCheck)], "bool false");
  EXPECT_EQ(d[key(K::previousTime)], "int " + std::to_string(kNow));
}

// The allowances were last given on a later date than the clock shows (the clock was moved
// back): nothing is given again until the clock passes that date.
TEST_F(TownBuildTest, AClockMovedBackGivesNoNewDayOfVideosAndShareUntilItPassesTheLastOne) {
  struct Case {
    const char* what;
    int lastReset;
    bool newDay;
  };
  // Dates decide here, not elapsed seconds: an hour ago is still today and gives nothing. That
  // case needs the test clock to start at least an hour after midnight.
  const Case cases[] = {
      {"the last reset was tomorrow", kNow + 86400, false},
      {"a month ahead", kNow + 30 * 86400, false},
      {"earlier today", kNow - 3600, false},
      {"yesterday", kNow - 86400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare([&](jb::KeyValueStore& s) {
      s.setInt(key(K::previousTime), c.lastReset);
      s.setInt(key(K::dougaamount), 2);
      s.setInt(key(K::snsamount), 0);
    });
    launch();
    auto town = openTown(1);
    ASSERT_TRUE(town);
    auto d = onDisk();
    EXPECT_EQ(d[key(K::dougaamount)], c.newDay ? "int 9" : "int 2");
    EXPECT_EQ(d[key(K::snsamount)], c.newDay ? "int 1" : "int 0");
    // Without a new day the later stored time must stay. Overwriting it with the present would let
    // the next date give the allowances again too early.
    EXPECT_EQ(d[key(K::previousTime)], "int " + std::to_string(c.newDay ? kNow : c.lastReset));
    // Tested as not true rather than as false, so a key that was never written passes too.
    EXPECT_NE(d[key(K::DayCheck)], "bool true") << "no reset left pending";
    h_.reset();
  }
}

// With no video ready the badge is the share count alone, 1. With one ready it is 9 + 1 = 10. At 0
// the button takes its pressed picture.
TEST_F(TownBuildTest, TheBadgeCountsTheDaysVideosOnlyWhileOneIsReady) {
  const struct {
    bool video;
    int douga, sns;
    const char* badge;
    const char* picture;
  } cases[] = {
      {false, 9, 1, "1", "goldenperfume_normal.png"},
      {true, 9, 1, "10", "goldenperfume_normal.png"},
      {true, 0, 0, "0", "goldenperfume_tap.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.badge);
    h_.reset();
    prepare([&](jb::KeyValueStore& s) {
      s.setInt(key(K::dougaamount), c.douga);
      s.setInt(key(K::snsamount), c.sns);
    });
    // Set after prepare and before launch, so the town already finds the answer when it builds the
    // badge.
    host_->videoReady = c.video;
    launch();
    auto town = openTown(1);
    ASSERT_TRUE(town);
    EXPECT_EQ(town->perfumeCountLabel->displayedText(), c.badge);
    EXPECT_EQ(town->perfumeButton->pictureName(), c.picture);
  }
}

TEST_F(TownBuildTest, TheInterstitialResetsOnlyTheFirstCounterAboveTwo) {
  const struct {
    int idou, modal;
    // False means the town tutorial is still to be played, true that it is over.
    bool townTutorial;
    // The limit is strictly above 2 and idou is tested first. With 3 and 3 only idou falls to 0
    // and modal keeps its 3; with 2 and 3 modal is the one reset. One build shows one interstitial
    // at most.
    int idouAfter, modalAfter, shown;
  } cases[] = {
      {3, 3, true, 0, 3, 1},
      {2, 3, true, 2, 0, 1},
      {2, 2, true, 2, 2, 0},
      {5, 5, false, 5, 5, 0},  // never during the town tutorial
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.idou) + " " + std::to_string(c.modal));
    h_.reset();
    prepare(
        [&](jb::KeyValueStore& s) {
          s.setInt(key(K::idouinter), c.idou);
          s.setInt(key(K::modalinter), c.modal);
        },
        c.townTutorial);
    launch();
    // Taken after launch, so that only what opening the town shows is counted.
    const int before = host_->interstitials;
    ASSERT_TRUE(openTown(1));
    EXPECT_EQ(host_->interstitials - before, c.shown);
    auto d = onDisk();
    EXPECT_EQ(d[key(K::idouinter)], "int " + std::to_string(c.idouAfter));
    EXPECT_EQ(d[key(K::modalinter)], "int " + std::to_string(c.modalAfter));
  }
}

// ------------------------------------------------------------------------------------------------
// Time away

TEST_F(TownBuildTest, TimeAwayBringsOneWalkerPerWholePeriodBeyondTheFirstAtMostTenAndTheCapacity) {
  const int T = 60;  // BACKGROUNDGIRLSCREATETIME of the shipped tables
  const int capacity = 8;
  // The expected number is (away - 1) / T in whole numbers, then cut by the limits. 180 seconds
  // give 179 / 60 = 2 and 181 give 3. 50 periods would give 49, and here the capacity of 8 is the
  // tighter limit.
  const struct {
    int away;
    int walkers;
  } cases[] = {
      {0, 0},           {T, 0},           {T + 1, 1},       {3 * T, 2},
      {3 * T + 1, 3},   {7 * T + 1, 7},   {8 * T, 7},       {8 * T + 1, capacity},
      {50 * T, capacity},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("away " + std::to_string(c.away));
    h_.reset();
    prepare();
    launch();
    auto town = openTown(1, c.away);
    ASSERT_TRUE(town);
    EXPECT_EQ(town->girlsCapacity, capacity);
    EXPECT_EQ(int(walkers().size()), c.walkers);
    // They are made inside the walking area, never above mid-height.
    for (const auto& w : walkers()) EXPECT_LE(w->getPositionY(), town->visibleSize.height / 2);
    EXPECT_EQ(onDisk(key(K::pasttown)), "int 1");
  }
}

TEST_F(TownBuildTest, TenWalkersAtMostComeForTheTimeAwayWhateverTheCapacity) {
  jbtest::ContentCopy content;
  // The capacity is raised above ten, since with the usual 8 the limit of ten would never decide
  // the result. The copied tables must be chosen before launch.
  content.setCell("townsystem.csv", 1, "GIRLSCAPA", "30");
  content_ = content.path().string();
  prepare();
  launch();
  // 1501 seconds make 25 whole periods, which is under the capacity of 30, so only the limit of
  // ten can bring the count down.
  auto town = openTown(1, 25 * 60 + 1);
  ASSERT_TRUE(town);
  EXPECT_EQ(town->girlsCapacity, 30);
  EXPECT_EQ(walkers().size(), 10u);
}

TEST_F(TownBuildTest, NothingIsMadeUpForAnotherTownOrDuringTheTownTutorial) {
  prepare([](jb::KeyValueStore& s) { s.setInt(key(K::saveTime, 2), kNow - 100000); });
  launch();
  // Last left town 1: town 2's old leave time does not count, and every leave time is reset.
  const int now = int(jb::clock::now());
  // An hour away would fill the town if it were the one left last. The present time is read
  // beforehand because the reset leave times are compared with it.
  ASSERT_TRUE(openTown(2, 3600));
  EXPECT_TRUE(walkers().empty());
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(onDisk(key(K::saveTime, t)), "int " + std::to_string(now)) << t;

  h_.reset();
  prepare({}, /*townTutorial=*/false);
  launch();
  auto town = openTown(1, 3600);
  ASSERT_TRUE(town);
  // Only the tutorial's six, inside the area.
  EXPECT_EQ(walkers().size(), 6u);
  EXPECT_TRUE(town->tutorialNoTap);
  EXPECT_TRUE(town->tutorialNoLeave);
  EXPECT_TRUE(town->tutorialDim->isVisible());
  // The tutorial's women are not written to the save, so they take no slots there.
  for (const auto& w : walkers()) EXPECT_EQ(onDisk(key(K::girlsalive, w->getTag(), 1)), "<absent>");
}

// ------------------------------------------------------------------------------------------------
// Leaving and coming back

TEST_F(TownBuildTest, TheRoomButtonEndsTheTownTutorialSavesTheLeaveTimeAndOpensTheRoom) {
  // Starts at 1 so that leaving raises it to 2, which shows that the room button adds to the
  // counter rather than setting it.
  prepare([](jb::KeyValueStore& s) { s.setInt(key(K::idouinter), 1); });
  launch();
  ASSERT_TRUE(openTown(1));
  jb::clock::advance(30);
  // Press and release are separate because the picture and the sound belong to the press, while
  // leaving starts on the release.
  runner().touchDown(footerPoint(2));
  EXPECT_EQ(town_->footer[2]->pictureName(), "townfooter_tap2.png");
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "select.mp3");
  runner().touchUp(footerPoint(2));
  // Checked before any frame runs: the flag drops with the release itself, not when the room has
  // appeared.
  EXPECT_FALSE(TownLayer::townswich);
  frames(60);
  EXPECT_TRUE(towntest::settled<TopScroll>());
  auto d = onDisk();
  EXPECT_EQ(d[key(K::tutorial2)], "bool true");
  EXPECT_EQ(d[key(K::idouinter)], "int 2");
  // The 30 seconds spent in the town are included, so the time saved is that of leaving and not of
  // opening.
  EXPECT_EQ(d[key(K::saveTime, 1)], "int " + std::to_string(kNow + 30));
}

TEST_F(TownBuildTest, DuringTheTownTutorialTheFooterGivesNoFeedbackAndDoesNotLeave) {
  prepare({}, /*townTutorial=*/false);
  launch();
  ASSERT_TRUE(openTown(1));
  for (int tag : {1, 0, 2}) {
    SCOPED_TRACE(tag);
    runner().touchDown(footerPoint(tag));
    for (const auto& b : town_->footer) EXPECT_EQ(b->pictureName().find("_tap"), std::string::npos);
    runner().touchUp(footerPoint(tag));
    frames(40);
    // Compared with the same object, so a rebuilt town would fail as well.
    EXPECT_EQ(towntest::settled<TownLayer>(), town_);
  }
  EXPECT_EQ(onDisk(key(K::tutorial2)), "bool false");
  // Once the tutorial lets the player leave, any footer button leads back to the room.
  town_->tutorialNoLeave = false;
  // Button 1 normally opens the area select; it is used here because the end of the tutorial
  // overrides that and leads to the room.
  runner().tap(footerPoint(1));
  frames(60);
  EXPECT_TRUE(towntest::settled<TopScroll>());
  EXPECT_EQ(onDisk(key(K::tutorial2)), "bool true");
}

TEST_F(TownBuildTest, TheGeneButtonSlidesTheGeneListUpOverTheFooterAndItsCloseButtonPutsItBack) {
  prepare();
  launch();
  auto town = openTown(1);
  ASSERT_TRUE(town);
  runner().tap(footerPoint(0));
  // The list exists only while it is open: the tap creates it, and the release on the close button
  // clears the pointer at once, before the panel has slid away.
  ASSERT_TRUE(town->geneFooter);
  EXPECT_EQ(town->geneFooter->getParent(), town.get());
  for (const auto& b : town->footer) EXPECT_FALSE(b->isVisible());
  EXPECT_TRUE(town->geneListClose->isVisible());
  frames(20);
  EXPECT_FLOAT_EQ(town->geneFooter->getPositionY(), 0);
  EXPECT_FLOAT_EQ(town->geneListClose->getPositionY(), 110);
  // The footer's places are covered now: a tap there does not leave the town.
  runner().tap(footerPoint(2));
  frames(40);
  EXPECT_EQ(towntest::settled<TownLayer>(), town);

  // A point 5 up and to the right of the button's position, where the press is still taken, as the
  // changed picture shows.
  const jb::Vec2 close = town->geneListClose->getPosition() + jb::Vec2(5, 5);
  runner().touchDown(close);
  EXPECT_EQ(town->geneListClose->pictureName(), "close_canlist_tap.png");
  runner().touchUp(close);
  EXPECT_FALSE(town->geneFooter);
  EXPECT_FALSE(town->geneListClose->isVisible());
  EXPECT_EQ(town->geneListClose->pictureName(), "close_canlist.png");
  for (const auto& b : town->footer) EXPECT_TRUE(b->isVisible());
  frames(20);
  // At rest the panel sits exactly its own height below zero, which keeps it out of view.
  EXPECT_FLOAT_EQ(town->geneListPanel->getPositionY(), -town->geneListPanel->getContentSize().height);
}

TEST_F(TownBuildTest, ComingBackFromTheBackgroundRebuildsTheTownWithTheWalkersOfTheTimeAway) {
  prepare();
  launch();
  auto first = openTown(1);
  ASSERT_TRUE(first);
  ASSERT_TRUE(walkers().empty());
  runner().background();
  // Saved on going to the background, without waiting for a frame, since the game may get no more
  // time to run.
  EXPECT_EQ(onDisk(key(K::saveTime, 1)), "int " + std::to_string(kNow));
  // 121 seconds make two whole periods, hence the two walkers expected after the return.
  jb::clock::advance(2 * 60 + 1);
  runner().foreground();
  frames(10);
  auto second = towntest::settled<TownLayer>();
  ASSERT_TRUE(second);
  // The first town is still held here, so its address cannot be reused and different pointers do
  // prove a rebuild.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->walkers.list.size(), 2u);

  // A share sent from the town comes back to the same screen.
  TownLayer::townDontBackGround = true;
  // With the flag set by hand in place of a real share, the same trip to the background must keep
  // the very same town object.
  runner().background();
  runner().foreground();
  frames(10);
  EXPECT_EQ(towntest::settled<TownLayer>(), second);
}

}  // namespace
