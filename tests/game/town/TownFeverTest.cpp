// The town's spray, golden perfume and fever, the daily allowances and the share dialog, played on
// the real game headless: taps on the spray and the perfume, the desktop host's video card and
// posts, the wall clock moved across midnight, and the scene and the save read back.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>

#include "desktop/DesktopHost.h"
#include "engine/audio/Audio.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/host/HostCallbacks.h"
#include "game/host/MovieReward.h"
#include "game/host/RewardMailbox.h"
#include "tests/game/town/TownTestSupport.h"

namespace {

using towntest::K::key;
namespace K = jarbloom::keys;

class TownFeverTest : public towntest::TownFixture {
 protected:
  void TearDown() override {
    jarbloom::RewardMailbox::clear();
    TownFixture::TearDown();
  }

  // The desktop host in place of the recording one, after the launch (its launch advert would
  // otherwise cover the room).
  std::shared_ptr<jb::DesktopHost> desktopHost() {
    auto host = jb::installDesktopHost();
    desktop_ = host;
    return host;
  }

  // The day's videos and shares left, as the save holds them.
  void prepareAllowances(int videos, int shares) {
    prepare([&](jb::KeyValueStore& s) {
      s.setInt(key(K::dougaamount), videos);
      s.setInt(key(K::snsamount), shares);
    });
  }

  void tapSpray() { runner().tap(town_->sprayButton->getPosition()); }
  void tapPerfume() { runner().tap(town_->perfumeButton->getPosition()); }
  // The perfume popup's piece with `tag`, null when it is not there.
  std::shared_ptr<jb::Sprite> popupPiece(int tag) {
    for (const auto& p : town_->perfumePopup)
      if (p->getTag() == tag) return std::static_pointer_cast<jb::Sprite>(p);
    return nullptr;
  }
  // Opens the perfume popup and lets it grow open.
  void openPopup() {
    tapPerfume();
    seconds(0.6);
    ASSERT_TRUE(town_->popupOpen);
    ASSERT_TRUE(popupPiece(0));
  }
  void tapPiece(int tag) {
    auto piece = popupPiece(tag);
    ASSERT_TRUE(piece) << "no popup piece " << tag;
    runner().tap(piece->getPosition());
  }
  // In the town with the desktop host, the perfume's video asked for.
  std::shared_ptr<jb::DesktopHost> askForTheVideo() {
    prepare();
    launch();
    auto host = desktopHost();
    EXPECT_TRUE(openTown(1));
    if (!town_) return host;
    openPopup();
    tapPiece(3);
    return host;
  }
  // In the town, the share dialog opened from the perfume popup and grown open.
  void openShareDialog() {
    prepare();
    launch();
    ASSERT_TRUE(openTown(1));
    openPopup();
    tapPiece(4);
    seconds(0.6);
  }
  // Every speed a walker takes is a tenth from 0.2 to 0.9 times `factor`.
  void expectSpeedsTimes(float factor) {
    int checked = 0;
    for (const auto& w : walkers()) {
      if (!TownWalkers::isWalkingFreely(w->getName()) || !w->isVisible()) continue;
      const size_t s = size_t(w->getTag());
      for (float v : {town_->walkers.slotVelX[s], town_->walkers.slotVelY[s]}) {
        const float tenths = std::abs(v) / factor * 10;
        EXPECT_NEAR(tenths, std::round(tenths), 1e-3) << "slot " << s << " moves " << v;
        EXPECT_GE(std::round(tenths), 2) << "slot " << s;
        EXPECT_LE(std::round(tenths), 9) << "slot " << s;
        ++checked;
      }
    }
    EXPECT_GT(checked, 0);
  }
  void expectNoFever() {
    EXPECT_FALSE(town_->feverActive);
    EXPECT_FLOAT_EQ(town_->speedFactor, 1.0f);
    EXPECT_FLOAT_EQ(town_->feverTimeLeft, 15.0f);
    EXPECT_FALSE(town_->feverLayer->isVisible());
    EXPECT_FALSE(town_->feverHalo->isVisible());
    EXPECT_TRUE(town_->sprayButton->isVisible());
    EXPECT_TRUE(town_->dialogs.feverEffects.empty());
  }

  std::shared_ptr<jb::DesktopHost> desktop_;
};

// ------------------------------------------------------------------------------------------------
// The spray

TEST_F(TownFeverTest, EveryTenthSprayTapCallsOneHiddenWomanWhoWalksThreeQuartersOfASecondLater) {
  prepare();
  launch();
  ASSERT_TRUE(openTown(1));
  ASSERT_EQ(town_->sprayTapsNeeded, 10);
  ASSERT_TRUE(walkers().empty());
  for (int tap = 1; tap <= 9; ++tap) {
    tapSpray();
    EXPECT_FLOAT_EQ(town_->sprayGauge->getPercentage(), 10.0f * float(tap)) << tap;
    EXPECT_EQ(town_->sprayTaps, tap);
  }
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "spray.mp3");
  EXPECT_TRUE(walkers().empty());
  runner().touchDown(town_->sprayButton->getPosition());
  EXPECT_EQ(town_->sprayButton->pictureName(), "magicsplay_tap.png");
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "apeargirl.mp3");
  runner().touchUp(town_->sprayButton->getPosition());
  EXPECT_EQ(town_->sprayButton->pictureName(), "magicsplay.png");
  EXPECT_FLOAT_EQ(town_->sprayGauge->getPercentage(), 0.0f);
  EXPECT_EQ(town_->sprayTaps, 0);
  ASSERT_EQ(walkers().size(), 1u);
  auto woman = walkers()[0];
  EXPECT_FALSE(woman->isVisible()) << "placed hidden, with the sparkle";
  bool sparkle = false;
  for (const auto& child : town_->getChildren())
    sparkle = sparkle || std::dynamic_pointer_cast<jb::ParticleSystem>(child) != nullptr;
  EXPECT_TRUE(sparkle) << "the sparkle";
  EXPECT_EQ(town_->walkers.slotVelX[size_t(woman->getTag())], 0.0f);
  // She is saved as a walker like any other.
  EXPECT_EQ(onDisk(key(K::girlsalive, woman->getTag(), 1)), "bool true");
  seconds(0.8);
  EXPECT_TRUE(woman->isVisible());
  EXPECT_NE(town_->walkers.slotVelX[size_t(woman->getTag())], 0.0f);
}

TEST_F(TownFeverTest, AFullTownDisablesTheSprayUntilOneWomanLeaves) {
  jbtest::ContentCopy content;
  content.setCell("townsystem.csv", 1, "NEEDPERFUMETAPCOUNT", "1");
  content_ = content.path().string();
  prepare();
  launch();
  ASSERT_TRUE(openTown(1));
  for (int i = 0; i < town_->girlsCapacity; ++i) tapSpray();
  ASSERT_EQ(int(walkers().size()), town_->girlsCapacity);
  EXPECT_EQ(town_->sprayButton->getTag(), 1);
  EXPECT_EQ(town_->sprayButton->pictureName(), "magicsplayshadow.png");
  EXPECT_FALSE(town_->sprayGauge->isVisible());
  // A disabled spray counts nothing.
  tapSpray();
  EXPECT_EQ(town_->sprayTaps, 0);
  EXPECT_EQ(int(walkers().size()), town_->girlsCapacity);
  seconds(1);
  // One caught: she runs off, and the spray counts again once she is gone.
  auto woman = walkers().back();
  touchWalker(*woman);
  seconds(0.5);
  EXPECT_EQ(town_->sprayButton->getTag(), 1) << "still in the town";
  seconds(2.5);
  ASSERT_LT(int(walkers().size()), town_->girlsCapacity);
  EXPECT_EQ(town_->sprayButton->getTag(), 0);
  EXPECT_EQ(town_->sprayButton->pictureName(), "magicsplay.png");
  EXPECT_TRUE(town_->sprayGauge->isVisible());
}

// ------------------------------------------------------------------------------------------------
// The golden perfume's badge and popup

struct PerfumeCase {
  const char* name;
  bool videoReady;
  int videos, shares;
  int badge;
  const char* videoPicture;  // null: no video button
  const char* sharePicture;
};

class PerfumePopupTest : public TownFeverTest, public ::testing::WithParamInterface<PerfumeCase> {};

TEST_P(PerfumePopupTest, TheBadgeCountsWhatIsLeftAndThePopupOffersOnlyWhatIsAvailable) {
  const PerfumeCase c = GetParam();
  host_->videoReady = c.videoReady;
  prepareAllowances(c.videos, c.shares);
  launch();
  ASSERT_TRUE(openTown(1));
  EXPECT_EQ(town_->perfumeCountLabel->getString(), std::to_string(c.badge));
  // A finger that slides off the bottle opens nothing and leaves it as it was.
  runner().touchDown(town_->perfumeButton->getPosition());
  EXPECT_EQ(town_->perfumeButton->pictureName(), "goldenperfume_tap.png");
  runner().touchUp({town_->visibleSize.width / 2, town_->visibleSize.height / 2});
  EXPECT_EQ(town_->perfumeButton->pictureName(), "goldenperfume_normal.png");
  EXPECT_FALSE(town_->popupOpen);
  openPopup();
  auto frame = popupPiece(0);
  EXPECT_EQ(frame->pictureName(), "popupbg_300-328.png");
  EXPECT_FLOAT_EQ(frame->getScale(), 1.0f);
  EXPECT_TRUE(popupPiece(1) && popupPiece(1)->isVisible());
  EXPECT_TRUE(popupPiece(2) && popupPiece(2)->isVisible());
  auto video = popupPiece(3);
  auto share = popupPiece(4);
  ASSERT_TRUE(share);
  EXPECT_EQ(share->pictureName(), c.sharePicture);
  EXPECT_TRUE(h_->byText("还有" + std::to_string(c.shares) + "次（1天可使用1次）"));
  EXPECT_TRUE(h_->byText("大量女孩子会出现在城镇上！"));
  if (c.videoPicture) {
    ASSERT_TRUE(video);
    EXPECT_EQ(video->pictureName(), c.videoPicture);
    EXPECT_TRUE(h_->byText("还有" + std::to_string(c.videos) + "次（1天可使用9次）"));
    EXPECT_FLOAT_EQ(share->getPositionY(), video->getPositionY() - video->getContentSize().height);
  } else {
    EXPECT_FALSE(video);
    EXPECT_FALSE(h_->byText("看动画GET!"));
    EXPECT_FLOAT_EQ(share->getPositionY(), frame->getPositionY() - 100);
  }
  // A used-up button does nothing; the popup stays.
  for (int tag : {3, 4}) {
    auto piece = popupPiece(tag);
    if (!piece || piece->pictureName().find("disable") == std::string::npos) continue;
    tapPiece(tag);
    seconds(0.5);
    EXPECT_TRUE(town_->popupOpen) << tag;
    EXPECT_EQ(onDisk(key(K::dougaamount)), "int " + std::to_string(c.videos)) << "nothing spent";
    EXPECT_EQ(onDisk(key(K::snsamount)), "int " + std::to_string(c.shares)) << "nothing spent";
  }
  // Closed: nothing spent, and the town takes touches again.
  tapPiece(1);
  EXPECT_FALSE(town_->popupOpen);
  EXPECT_FALSE(town_->popupDim->isVisible());
  seconds(0.5);
  EXPECT_TRUE(town_->perfumePopup.empty());
  EXPECT_TRUE(town_->perfumePopupLabels.empty());
  EXPECT_FALSE(h_->byPicture("popupbg_300-328.png"));
  EXPECT_FALSE(h_->byText("大量女孩子会出现在城镇上！"));
  EXPECT_EQ(store().getInt(key(K::dougaamount), -1), c.videos);
  EXPECT_EQ(store().getInt(key(K::snsamount), -1), c.shares);
}

INSTANTIATE_TEST_SUITE_P(
    Allowances, PerfumePopupTest,
    ::testing::Values(PerfumeCase{"AllLeft", true, 9, 1, 10, "movie_normal.png", "share_normal.png"},
                      PerfumeCase{"NoVideoLoaded", false, 9, 1, 1, nullptr, "share_normal.png"},
                      PerfumeCase{"VideosUsedUp", true, 0, 1, 1, "movie_disable.png", "share_normal.png"},
                      PerfumeCase{"ShareUsedUp", true, 3, 0, 3, "movie_normal.png", "share_disable.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TownFeverTest, TheUsedUpPerfumeTheTutorialAndAFeverKeepThePopupShut) {
  host_->videoReady = true;
  prepareAllowances(0, 0);
  launch();
  ASSERT_TRUE(openTown(1));
  EXPECT_EQ(town_->perfumeCountLabel->getString(), "0");
  EXPECT_EQ(town_->perfumeButton->pictureName(), "goldenperfume_tap.png");
  tapPerfume();
  seconds(0.6);
  EXPECT_FALSE(town_->popupOpen);
  EXPECT_TRUE(town_->perfumePopup.empty());
  EXPECT_EQ(town_->perfumeButton->pictureName(), "goldenperfume_tap.png") << "the empty bottle stays";

  // During a fever.
  store().setInt(key(K::dougaamount), 9);
  TownLayer::feaverReward(false);
  ASSERT_TRUE(town_->feverActive);
  tapPerfume();
  seconds(0.6);
  EXPECT_FALSE(town_->popupOpen);
  EXPECT_TRUE(town_->perfumePopup.empty());

  // During the town tutorial.
  h_.reset();
  prepare({}, /*townTutorial=*/false);
  launch();
  ASSERT_TRUE(openTown(1));
  tapPerfume();
  seconds(0.6);
  EXPECT_FALSE(town_->popupOpen);
  EXPECT_TRUE(town_->perfumePopup.empty());
  EXPECT_EQ(town_->perfumeButton->pictureName(), "goldenperfume_normal.png");
  tapSpray();
  EXPECT_EQ(town_->sprayTaps, 0);
  EXPECT_FLOAT_EQ(town_->sprayGauge->getPercentage(), 0.0f);
}

// ------------------------------------------------------------------------------------------------
// The fever

TEST_F(TownFeverTest, AWatchedVideoStartsAFeverOfTenFastWomenThatEndsAfterFifteenSeconds) {
  jbtest::ContentCopy content;
  // Room for more than the fever's ten, and a spawn every third frame of the fever (its timer
  // gains 100 a frame), never in the seconds outside it.
  content.setCell("townsystem.csv", 1, "GIRLSCAPA", "20");
  content.setCell("townsystem.csv", 1, "GIRLSCREATETIME", "250");
  content_ = content.path().string();
  auto host = askForTheVideo();
  EXPECT_EQ(onDisk(key(K::dougaamount)), "int 8") << "spent when asked for";
  EXPECT_EQ(town_->perfumeCountLabel->getString(), "9");
  EXPECT_EQ(MovieReward::videoNumber(false, 0), MovieReward::kFever);
  EXPECT_TRUE(host->isVideoPlaying());
  EXPECT_FALSE(jb::Audio::shared().isBackgroundMusicPlaying());
  EXPECT_FALSE(town_->popupOpen);
  seconds(4.5);
  EXPECT_FALSE(town_->feverActive) << "nothing before the video ends";
  EXPECT_TRUE(walkers().empty());

  // The host reports the reward between two frames.
  for (int i = 0; i < 120 && !town_->feverActive; ++i) frames(1);
  ASSERT_TRUE(town_->feverActive);
  EXPECT_FALSE(host->isVideoPlaying());
  EXPECT_FLOAT_EQ(town_->speedFactor, 2.0f);
  EXPECT_EQ(jb::Audio::shared().currentMusic(), "feaver.mp3");
  EXPECT_TRUE(town_->feverLayer->isVisible());
  EXPECT_TRUE(town_->feverHalo->isVisible());
  EXPECT_FALSE(town_->sprayButton->isVisible());
  EXPECT_FALSE(town_->sprayGauge->isVisible());
  EXPECT_FALSE(TownLayer::townDontBackGround);
  EXPECT_EQ(onDisk(key(K::snsamount)), "<absent>") << "a video's fever costs no share";
  // The reward's frame already added its 100.
  EXPECT_LT(town_->spawnTimer, 150.0f);
  EXPECT_TRUE(walkers().empty());
  frames(9);
  EXPECT_EQ(walkers().size(), 3u) << "one walker every third frame";
  EXPECT_EQ(town_->dialogs.feverEffects.size(), 1u) << "the fever's particles after 0.1 s";
  frames(40);
  ASSERT_EQ(walkers().size(), 10u) << "ten at most";
  for (const auto& w : walkers()) {
    EXPECT_LT(w->getTag(), 10) << "fever slots are 0..9";
    EXPECT_EQ(onDisk(key(K::girlsalive, w->getTag(), 1)), "<absent>") << "fever walkers are never saved";
  }
  expectSpeedsTimes(2);
  // Caught in a fever, her gene comes at once.
  auto woman = walkers()[2];
  touchWalker(*woman);
  EXPECT_EQ(woman->getName(), "move2");
  frames(30);
  EXPECT_EQ(walkers().size(), 10u) << "the fever's count stays ten";

  seconds(town_->feverTimeLeft - 0.1f);
  EXPECT_TRUE(town_->feverActive) << "fifteen seconds";
  seconds(0.2);
  expectNoFever();
  EXPECT_TRUE(town_->sprayGauge->isVisible());
  EXPECT_EQ(town_->sprayGauge->getOpacity(), 255);
  EXPECT_EQ(jb::Audio::shared().currentMusic(), "stage1.mp3");
  EXPECT_TRUE(jb::Audio::shared().isBackgroundMusicPlaying());
  const size_t after = walkers().size();
  frames(30);
  EXPECT_LE(walkers().size(), after) << "no spawn by frames once the fever is over";
  // Ten of the town's twenty: the spray calls a woman again, at her ordinary speed.
  EXPECT_EQ(town_->sprayButton->getTag(), 0);
  const int before = int(walkers().size());
  for (int i = 0; i < town_->sprayTapsNeeded; ++i) tapSpray();
  seconds(1);
  ASSERT_EQ(int(walkers().size()), before + 1);
  const size_t s = size_t(walkers().back()->getTag());
  const float tenths = std::abs(town_->walkers.slotVelX[s]) * 10;
  EXPECT_NEAR(tenths, std::round(tenths), 1e-3);
  EXPECT_GE(std::round(tenths), 2);
  EXPECT_LE(std::round(tenths), 9);
}

TEST_F(TownFeverTest, AVideoClosedEarlyGivesNoFeverAndTheSpentVideoIsNotGivenBack) {
  auto host = askForTheVideo();
  ASSERT_TRUE(host->isVideoPlaying());
  seconds(2);
  auto close = host->card()->findDescendantByName(jb::DesktopHost::kCloseButton);
  ASSERT_TRUE(close);
  runner().tap(jb::Runner::centreOf(*close));
  seconds(10);
  EXPECT_FALSE(host->isVideoPlaying());
  expectNoFever();
  EXPECT_TRUE(jarbloom::RewardMailbox::waiting().empty());
  EXPECT_EQ(onDisk(key(K::dougaamount)), "int 8");
  EXPECT_EQ(town_->perfumeCountLabel->getString(), "9");
  // The popup offers the eight left.
  openPopup();
  EXPECT_TRUE(h_->byText("还有8次（1天可使用9次）"));
}

TEST_F(TownFeverTest, AFeverIsNotRebuiltAwayOnReturnFromTheBackgroundAndLeavesAFullTownsSprayOff) {
  prepare();
  launch();
  ASSERT_TRUE(openTown(1));
  TownLayer::feaverReward(false);
  ASSERT_TRUE(town_->feverActive);
  TownLayer::comeBackBackground();
  seconds(1);
  EXPECT_EQ(towntest::settled<TownLayer>(), town_);
  EXPECT_TRUE(town_->feverActive);
  // The shipped town holds eight; the fever's walkers take its slots 0..9 all the same, so ten
  // walk and the spray stays off after it.
  ASSERT_EQ(town_->girlsCapacity, 8);
  ASSERT_EQ(int(walkers().size()), TownWalkers::kFeverSlots);
  for (const auto& w : walkers()) EXPECT_LT(w->getTag(), TownWalkers::kFeverSlots);
  seconds(15);
  ASSERT_FALSE(town_->feverActive);
  EXPECT_TRUE(town_->sprayButton->isVisible());
  EXPECT_EQ(town_->sprayButton->getTag(), 1);
  EXPECT_EQ(town_->sprayButton->pictureName(), "magicsplayshadow.png");
  EXPECT_FALSE(town_->sprayGauge->isVisible());
}

// ------------------------------------------------------------------------------------------------
// The day's allowances

// The local midnight that starts the day after `t`.
std::time_t nextLocalMidnight(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  local.tm_mday += 1;
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST_F(TownFeverTest, TheFirstTownVisitOfANewLocalDayGivesNineVideosAndOneShareAgain) {
  host_->videoReady = false;
  prepareAllowances(2, 0);
  launch();
  const std::time_t midnight = nextLocalMidnight(std::time_t(jb::clock::now()));
  // A minute before midnight: still today.
  jb::clock::advance(double(midnight - std::time_t(jb::clock::now())) - 60);
  ASSERT_TRUE(openTown(1));
  EXPECT_EQ(town_->perfumeCountLabel->getString(), "0") << "no video loaded, no share left";
  EXPECT_EQ(onDisk(key(K::dougaamount)), "int 2");
  runner().tap(footerPoint(2));
  seconds(1);
  ASSERT_TRUE(towntest::settled<TopScroll>());

  // Two minutes later it is tomorrow.
  jb::clock::advance(120);
  ASSERT_TRUE(openTown(1));
  EXPECT_EQ(town_->perfumeCountLabel->getString(), "10") << "shown without the video condition";
  auto d = onDisk();
  EXPECT_EQ(d[key(K::dougaamount)], "int 9");
  EXPECT_EQ(d[key(K::snsamount)], "int 1");
  EXPECT_EQ(d[key(K::DayCheck)], "bool false");
  EXPECT_EQ(d[key(K::previousTime)], "int " + std::to_string(int(jb::clock::now())));

  // The same day again: what was spent stays spent.
  host_->videoReady = true;
  openPopup();
  tapPiece(3);
  EXPECT_EQ(onDisk(key(K::dougaamount)), "int 8");
  jb::clock::advance(3600);
  ASSERT_TRUE(openTown(1));
  EXPECT_EQ(onDisk(key(K::dougaamount)), "int 8");
  EXPECT_EQ(town_->perfumeCountLabel->getString(), "9");
}

// ------------------------------------------------------------------------------------------------
// The share dialog

struct ShareCase {
  const char* picture;
  const char* service;
  bool ownText;  // Twitter has its own text; the others take text.csv's
};

class TownShareTest : public TownFeverTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(TownShareTest, APostOfTheTownsPicturePaysAFeverWithTheDaysShare) {
  const ShareCase c = GetParam();
  prepare();
  launch();
  auto host = desktopHost();
  ASSERT_TRUE(openTown(1));
  // A woman or two to try to catch while the dialog is open.
  seconds(6);
  openPopup();
  tapPiece(4);
  EXPECT_TRUE(town_->popupOpen);
  EXPECT_TRUE(town_->popupDim->isVisible());
  seconds(0.6);
  EXPECT_TRUE(h_->byText("给朋友看看城镇吧！"));
  EXPECT_TRUE(town_->popupDim->isVisible()) << "the town stays dimmed under the dialog";
  EXPECT_TRUE(town_->perfumePopup.empty()) << "the perfume popup closed under it";
  for (const char* picture : {"twitter.png", "facebook.png", "line.png", "close_yellow.png"})
    EXPECT_TRUE(h_->byPicture(picture)) << picture;

  // While it is open, no woman is caught and neither the footer nor the perfume reacts.
  ASSERT_FALSE(walkers().empty());
  auto woman = walkers()[0];
  touchWalker(*woman);
  EXPECT_TRUE(TownWalkers::isWalkingFreely(woman->getName()));
  runner().tap(footerPoint(2));
  tapSpray();
  EXPECT_EQ(town_->sprayTaps, 0);
  seconds(1);
  EXPECT_EQ(towntest::settled<TownLayer>(), town_);

  auto button = h_->byPicture(c.picture);
  ASSERT_TRUE(button);
  runner().touchDown(jb::Runner::centreOf(*button));
  runner().touchUp(jb::Runner::centreOf(*button));
  EXPECT_TRUE(TownLayer::townDontBackGround) << "back from the sharing app the town stays";
  const auto post = host->sharesDirectory() / "post-0001.png";
  ASSERT_TRUE(std::filesystem::exists(post)) << [&] {
    std::string found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(host->sharesDirectory(), ec)) found += e.path().string() + " ";
    return found;
  }();
  EXPECT_EQ(jbtest::readFile(post),
            jbtest::readFile(jb::FileUtils::shared().fullPathForFilename("townsnsphoto.png")));
  const std::string text = jbtest::readFile(host->sharesDirectory() / "post-0001.txt");
  if (c.ownText)
    EXPECT_EQ(text, "单身也能变现充的奇迹游戏♡　护士！萝莉！美少女！你要与谁谈恋爱呢!? #星瓶");
  else
    EXPECT_EQ(text, GetCSVdata::tweet(1));
  EXPECT_NE(jbtest::readFile(host->analyticsPath()).find(std::string("\"label\":\"") + c.service + "\""),
            std::string::npos);

  // Paid between frames; the dialog shrinks away.
  frames(2);
  ASSERT_TRUE(town_->feverActive);
  EXPECT_FALSE(TownLayer::townDontBackGround);
  EXPECT_EQ(onDisk(key(K::snsamount)), "int 0");
  EXPECT_EQ(onDisk(key(K::dougaamount)), "<absent>");
  EXPECT_EQ(town_->perfumeCountLabel->getString(), "9");
  seconds(0.5);
  EXPECT_FALSE(town_->popupOpen);
  EXPECT_FALSE(town_->shareFrame->isVisible());
  EXPECT_FLOAT_EQ(town_->shareFrame->getScale(), 0.1f);
  EXPECT_FALSE(h_->byText("给朋友看看城镇吧！"));

  // After the fever the share is used up for the day.
  seconds(15);
  ASSERT_FALSE(town_->feverActive);
  openPopup();
  EXPECT_EQ(popupPiece(4)->pictureName(), "share_disable.png");
}

INSTANTIATE_TEST_SUITE_P(Services, TownShareTest,
                         ::testing::Values(ShareCase{"twitter.png", "Twitter", true},
                                           ShareCase{"facebook.png", "Facebook", false},
                                           ShareCase{"line.png", "LINE", false}),
                         [](const auto& info) { return std::string(info.param.service); });

TEST_F(TownFeverTest, TheShareDialogsCloseButtonSpendsNothing) {
  openShareDialog();
  ASSERT_TRUE(town_->shareClose->isVisible());
  runner().tap(jb::Runner::centreOf(*town_->shareClose));
  EXPECT_FALSE(town_->shareClose->isVisible());
  seconds(0.5);
  EXPECT_FALSE(town_->popupOpen);
  EXPECT_FALSE(town_->popupDim->isVisible());
  EXPECT_FALSE(town_->shareFrame->isVisible());
  EXPECT_FALSE(TownLayer::townDontBackGround);
  EXPECT_EQ(onDisk(key(K::snsamount)), "<absent>");
  // The town reacts again.
  tapSpray();
  EXPECT_EQ(town_->sprayTaps, 1);
}

TEST_F(TownFeverTest, AShareFeverThatArrivesAfterTheTownWasLeftWaitsForTheNextTown) {
  openShareDialog();
  // The recording host posts nothing and reports nothing yet.
  ASSERT_TRUE(h_->tapPicture("twitter.png"));
  seconds(0.5);
  runner().tap(footerPoint(2));
  seconds(1);
  ASSERT_TRUE(towntest::settled<TopScroll>());
  jarbloom::HostCallbacks::reward(MovieReward::kFever, true);
  frames(2);
  ASSERT_EQ(jarbloom::RewardMailbox::waiting().size(), 1u);
  EXPECT_EQ(onDisk(key(K::snsamount)), "<absent>") << "not paid into the room";

  ASSERT_TRUE(openTown(1));
  frames(2);
  EXPECT_TRUE(jarbloom::RewardMailbox::waiting().empty());
  EXPECT_TRUE(town_->feverActive);
  EXPECT_EQ(onDisk(key(K::snsamount)), "int 0");
}

}  // namespace
