// Photo sharing on the real game: the camera button's photo (a real picture file of the room),
// the photo popup and its posts through the desktop host, the money reward once per reward day
// (and again the next day) as the tables tune it, the new girl's photo from the reveal display and its preservatives,
// posts that fail or are cancelled, the daily prompt, the new-town notice, and a photo that
// cannot be read back.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <set>

#include "desktop/DesktopHost.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/system/GameClock.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "game/data/GetCSVdata.h"
#include "game/room/dialogs/PhotoReward.h"
#include "game/host/HostCallbacks.h"
#include "game/host/RewardMailbox.h"
#include "tests/game/room/RoomTouchSupport.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/Pixels.h"
#include "tests/support/StoreDump.h"
#include "tests/support/UiTestSupport.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/PhotoShare.h"

namespace {

using namespace roomtouch;
namespace fs = std::filesystem;

struct Post {
  std::string image, text;
  int kind;
  bool reward;
};

// The desktop host (it writes each post under shares/ and pays what the post calls for), which
// also writes down the posts and events; `cancel` plays a player who backs out of the service's
// dialog: nothing is posted and nothing paid.
class PhotoHost : public jb::DesktopHost {
 public:
  void tweet(const std::string& image, const std::string& text, int kind, bool reward) override {
    posts.push_back({image, text, kind, reward});
    if (!cancel) jb::DesktopHost::tweet(image, text, kind, reward);
  }
  void sendAnalyticsEvent(const std::string& c, const std::string& a, const std::string& l, int v) override {
    events.push_back(c + "|" + a + "|" + l + "|" + std::to_string(v));
  }
  void showHeaderAd(bool show, int position) override { banner.push_back({show, position}); }
  bool finishLoadVideo(int) override { return false; }
  // No advert cards over the room: they would take the taps.
  void showADgene() override {}
  void showInterAD() override {}
  bool bannerShown() const { return !banner.empty() && banner.back().first; }

  bool cancel = false;
  std::vector<Post> posts;
  std::vector<std::string> events;
  std::vector<std::pair<bool, int>> banner;
};

const char* const kCameraText = "被可爱的女孩子包围的生活♡\u3000护士！女仆！萝莉！你要与谁谈恋爱呢!? #星瓶";
const char* const kGirlText = "要和这个女孩子一起生活吗♡！?\u3000单身也能变现充的奇迹游戏♡ #星瓶";

class PhotoShareTest : public RoomTouchFixture {
 protected:
  void SetUp() override {
    RoomTouchFixture::SetUp();
    photoHost_ = std::make_shared<PhotoHost>();
    jarbloom::HostBridge::install(photoHost_);
    jarbloom::RewardMailbox::clear();
    RoomLayer::roomswich = false;
  }

  // Girls standing in the room, so that the photo has something to show.
  static std::vector<Slot> girls() { return {{1, 4, 3, 700, 500}, {2, 4, 12, 820, 520}}; }

  void launchOn(double clock) {
    jbtest::BootOptions o = options();
    o.clock = clock;
    h_ = jbtest::launchRoom(app_, o, room_, 10);
  }

  std::string picturePath() const { return (dir_.path() / "screenshot.jpg").string(); }
  fs::path shares() const { return dir_.path() / "shares"; }

  // The camera button, then the popup's opening.
  void takePhoto() {
    ASSERT_TRUE(room_->photo->cameraButton->isTouchEnabled());
    h_->tap(jb::Runner::centreOf(*room_->photo->cameraButton));
    h_->seconds(0.5);
    ASSERT_EQ(room_->photo->popup, PhotoShare::Popup::Open);
  }
  void post(const std::string& service = "twitter.png") {
    ASSERT_TRUE(h_->tapPicture(service));
    h_->seconds(0.4);  // the reward comes between frames; the popup shrinks away
  }
  // The money preview's digits, leftmost group first.
  std::string preview() const {
    std::string text;
    for (auto it = room_->counters.previewDigits.rbegin(); it != room_->counters.previewDigits.rend(); ++it) text += (*it)->getString();
    return text;
  }
  std::vector<std::string> popupTexts() const {
    std::vector<std::string> texts;
    for (auto& node : room_->photo->photoLabels)
      if (auto label = std::dynamic_pointer_cast<jb::Label>(node)) texts.push_back(label->getString());
    return texts;
  }
  bool blackShown() const { return TopScroll::blacklayer.lock()->isVisible(); }

  // A girl grown from a baby with the last cosmetics: the reveal display is up.
  void growToReveal(int type, const std::function<void(jb::KeyValueStore&)>& extra = {}) {
    prepare({{1, 3, type, 700, 500}}, {}, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::amountItem, 3), 9);
      s.setInt(K::key(K::amountItem, 4), 2);
      s.setInt(K::key(K::itemusing, 1), GetCSVdata::needlevelupitemcout(type, "NEEDLEVELUPITEM3") - 1);
      if (extra) extra(s);
    });
    launch();
    auto main = mainOf(1);
    show(main->getPosition());
    tapAt(main->getPosition());
    ASSERT_TRUE(room_->girlPopup->isOpen());
    std::shared_ptr<jb::Node> cosmetics;
    for (auto& b : room_->girlPopup->buttons)
      if (b->getTag() == 1) cosmetics = b;
    ASSERT_TRUE(cosmetics);
    h_->tap(jb::Runner::centreOf(*cosmetics));  // the popup closes under the finger
    h_->seconds(1.6 + 4.2);  // the shake, the flash
    ASSERT_TRUE(h_->byPicture("share2.png")) << "the reveal display with its share button";
  }

  std::shared_ptr<PhotoHost> photoHost_;
};

// ---------------------------------------------------------------------------------------------
// The camera photo

TEST_F(PhotoShareTest, TheCameraWritesARealPictureOfTheRoomAndShowsItInThePopup) {
  prepare(girls(), {}, [](jb::KeyValueStore& s) { s.setInt(K::key(K::AmountMoney), 1234); });
  launch();
  // What the player sees just before the tap, to compare the photo with.
  auto before = jbtest::screenshotPixels(*h_);
  ASSERT_TRUE(before);

  h_->tap(jb::Runner::centreOf(*room_->photo->cameraButton));
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "select.mp3");
  {
    // The room is dimmed under the popup: the header and the floor away from it are darker.
    auto dimmed = jbtest::screenshotPixels(*h_);
    ASSERT_TRUE(dimmed);
    for (const auto& [x, y] : {std::pair{600, 30}, std::pair{600, 1000}, std::pair{20, 600}}) {
      const auto* was = static_cast<const Uint8*>(before->pixels) + y * before->pitch + x * 4;
      const auto* now = static_cast<const Uint8*>(dimmed->pixels) + y * dimmed->pitch + x * 4;
      EXPECT_LT(int(now[0]) + now[1] + now[2], (int(was[0]) + was[1] + was[2]) * 7 / 10) << x << ", " << y;
    }
  }
  EXPECT_TRUE(room_->cover.dialogOpen);
  EXPECT_TRUE(room_->cover.screenBlackLayer->isVisible());
  EXPECT_FALSE(room_->cover.adFrame->isVisible());
  EXPECT_FALSE(photoHost_->bannerShown());
  EXPECT_EQ(photoHost_->events, (std::vector<std::string>{"标题滚动画面|拍摄键|点击|1"}));
  EXPECT_FALSE(h_->byPicture("photoframe1.png")) << "the photo's own frame is gone once taken";
  EXPECT_EQ(room_->photo->shareKind, 1);
  EXPECT_TRUE(room_->photo->cameraPhoto);

  // The file: a JPEG of the whole screen at the pictures' detail, showing what was on it.
  ASSERT_TRUE(fs::is_regular_file(picturePath()));
  auto shot = jbtest::loadPixels(picturePath());
  ASSERT_TRUE(shot) << IMG_GetError();
  EXPECT_EQ(shot->w, 640);
  EXPECT_EQ(shot->h, 1136);
  std::set<Uint32> colours;
  double difference = 0;
  long compared = 0;
  // Away from the edges, where the photo's frame is drawn over the room.
  for (int y = 300; y < 800; y += 7)
    for (int x = 120; x < 520; x += 7) {
      const auto* a = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
      const auto* b = static_cast<const Uint8*>(before->pixels) + y * before->pitch + x * 4;
      colours.insert(Uint32(a[0] >> 3) << 10 | Uint32(a[1] >> 3) << 5 | Uint32(a[2] >> 3));
      for (int c = 0; c < 3; ++c) difference += std::abs(int(a[c]) - int(b[c]));
      ++compared;
    }
  EXPECT_GT(colours.size(), 40u) << "a picture of the room, not a blank";
  EXPECT_LT(difference / double(compared * 3), 12.0) << "the photo shows the room as it was on screen";

  // Opening: the picture is loaded after 0.1 s, shown when the popup has opened.
  h_->seconds(0.15);
  ASSERT_EQ(room_->photo->photoSprites.size(), 1u);
  auto picture = std::dynamic_pointer_cast<jb::Sprite>(room_->photo->photoSprites.front());
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->isVisible());
  EXPECT_EQ(picture->pictureName(), picturePath());
  h_->seconds(0.35);
  EXPECT_EQ(room_->photo->popup, PhotoShare::Popup::Open);
  const float W = room_->geometry.visibleSize.width, H = room_->geometry.visibleSize.height;
  EXPECT_TRUE(picture->isVisible());
  EXPECT_FLOAT_EQ(picture->getRotation(), -5);
  EXPECT_FLOAT_EQ(picture->getScale(), 0.47f);
  EXPECT_VEC_NEAR(picture->getPosition(), (jb::Vec2{W / 2 + 5, H / 2 + 105}));
  EXPECT_EQ(picture->getContentSize(), (jb::Size{320, 568}));
  EXPECT_EQ(popupTexts(), (std::vector<std::string>{"分享可获得\n\n！"}));
  EXPECT_EQ(preview(), "246") << "a fifth of 1234";
  for (auto& b : room_->photo->share.buttons) EXPECT_TRUE(b->isVisible() && b->isTouchEnabled());
  EXPECT_TRUE(room_->photo->photoFrame->isVisible());
  EXPECT_TRUE(room_->photo->share.close->isVisible());

  // Closed without posting: nothing paid, everything back as before.
  ASSERT_TRUE(h_->tapPicture("close_yellow.png"));
  EXPECT_TRUE(room_->photo->photoSprites.empty());
  EXPECT_TRUE(room_->counters.previewDigits.empty());
  for (auto& b : room_->photo->share.buttons) EXPECT_FALSE(b->isVisible());
  h_->seconds(0.3);
  EXPECT_EQ(room_->photo->popup, PhotoShare::Popup::Hidden);
  EXPECT_FALSE(room_->photo->share.frame->isVisible());
  EXPECT_FLOAT_EQ(room_->photo->share.frame->getScale(), 0.1f);
  EXPECT_FALSE(room_->cover.screenBlackLayer->isVisible());
  EXPECT_FALSE(room_->cover.dialogOpen);
  EXPECT_TRUE(room_->cover.adFrame->isVisible());
  EXPECT_TRUE(photoHost_->bannerShown());
  EXPECT_TRUE(photoHost_->posts.empty());
  EXPECT_EQ(onDiskInt(K::AmountMoney), 1234);
  EXPECT_TRUE(onDiskBool(K::daysns));
}

TEST_F(PhotoShareTest, TheCameraWaitsForTheTutorialAndForOpenDialogs) {
  Tutorials t;
  t.t6 = false;
  prepare(girls(), t);
  launch();
  EXPECT_FALSE(room_->photo->cameraButton->isTouchEnabled());
  h_->tap(jb::Runner::centreOf(*room_->photo->cameraButton));
  EXPECT_EQ(room_->photo->popup, PhotoShare::Popup::Hidden);

  prepare(girls());
  launch();
  room_->cover.dialogOpen = true;  // another dialog covers the room
  h_->tap(jb::Runner::centreOf(*room_->photo->cameraButton));
  EXPECT_EQ(room_->photo->popup, PhotoShare::Popup::Hidden);
  EXPECT_FALSE(fs::exists(picturePath()));
}

// ---------------------------------------------------------------------------------------------
// The camera photo's money

TEST_F(PhotoShareTest, APostPaysAFifthMoreOncePerRewardDayAndAgainTheNextDay) {
  struct Case {
    int money, paid;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {4, 4}, {5, 6}, {999, 1198}, {1000, 1200}, {1234, 1480}, {99999, 119998},
                        {INT_MAX, INT_MAX}};
  for (const Case c : cases) {
    SCOPED_TRACE("money " + std::to_string(c.money));
    // The whole-number rule is the double-precision one the reward is defined by.
    if (c.money < INT_MAX) {
      EXPECT_EQ(c.paid, int(double(c.money) + double(c.money) * 0.2));
    }
    prepare(girls(), {}, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::AmountMoney), c.money);
      s.setInt(K::key(K::directSNS), 3);
      s.setInt(K::key(K::previousTime2), int(jbtest::kTestEpoch));  // today's prompt was seen
    });
    photoHost_->posts.clear();
    launch();
    takePhoto();
    EXPECT_EQ(preview(), std::to_string(c.paid - c.money)) << "the preview is what the post pays";
    post();
    ASSERT_EQ(photoHost_->posts.size(), 1u);
    EXPECT_EQ(photoHost_->posts[0].image, picturePath());
    EXPECT_EQ(photoHost_->posts[0].text, kCameraText);
    EXPECT_EQ(photoHost_->posts[0].kind, 1);
    EXPECT_TRUE(photoHost_->posts[0].reward);
    EXPECT_EQ(onDiskInt(K::AmountMoney), c.paid);
    EXPECT_FALSE(onDiskBool(K::daysns)) << "the reward day is over";
    EXPECT_EQ(RoomLayer::amountMoney, c.paid);
    EXPECT_TRUE(fs::is_regular_file(shares() / "post-0001.jpg"));
    EXPECT_TRUE(fs::is_regular_file(shares() / "post-0001.txt"));
    EXPECT_EQ(photoHost_->events.back(), "标题滚动画面|照片SNS分享|Twitter|1");
    EXPECT_FALSE(room_->cover.dialogOpen);

    // The same day: the popup offers nothing, the post asks for no reward, nothing more is paid,
    // not even when the host reports a reward again.
    takePhoto();
    EXPECT_EQ(popupTexts(), (std::vector<std::string>{"给朋友看看这个房间吧！"}));
    EXPECT_TRUE(room_->counters.previewDigits.empty());
    post("line.png");
    ASSERT_EQ(photoHost_->posts.size(), 2u);
    EXPECT_FALSE(photoHost_->posts[1].reward);
    EXPECT_EQ(photoHost_->events.back(), "标题滚动画面|照片SNS分享|LINE|1");
    jarbloom::HostCallbacks::rewardMoney();
    h_->frames(2);
    EXPECT_EQ(onDiskInt(K::AmountMoney), c.paid);
    h_.reset();

    // Past midnight the prompt opens a new reward day, and the next post pays again.
    launchOn(jbtest::kTestEpoch + 86400);
    h_->seconds(0.7);
    ASSERT_TRUE(room_->photo->isPromptOpen());
    ASSERT_TRUE(h_->tapPicture("next.png"));
    h_->seconds(0.3);
    takePhoto();
    post("facebook.png");
    EXPECT_TRUE(photoHost_->posts.back().reward);
    EXPECT_EQ(photoHost_->events.back(), "标题滚动画面|照片SNS分享|Facebook|1");
    const long long again = (long long)c.paid + c.paid / 5;
    EXPECT_EQ(onDiskInt(K::AmountMoney), again > INT_MAX ? INT_MAX : int(again));
    h_.reset();
  }
}

TEST_F(PhotoShareTest, AFailedOrCancelledPostPaysNothing) {
  struct Case {
    const char* name;
    bool cancel;
    bool blockShares;
  };
  const Case cases[] = {{"cancelled in the service's dialog", true, false},
                        {"the post could not be written", false, true}};
  for (const Case c : cases) {
    SCOPED_TRACE(c.name);
    prepare(girls(), {}, [](jb::KeyValueStore& s) { s.setInt(K::key(K::AmountMoney), 1000); });
    if (c.blockShares) std::ofstream(shares()) << "not a folder";
    photoHost_->cancel = c.cancel;
    photoHost_->posts.clear();
    launch();
    takePhoto();
    const auto before = jbtest::dumpOnDisk(dir_.path());
    post();
    EXPECT_EQ(photoHost_->posts.size(), 1u);
    h_->seconds(0.5);
    EXPECT_EQ(jbtest::dumpOnDisk(dir_.path()), before) << "nothing saved";
    EXPECT_EQ(RoomLayer::amountMoney, 1000);
    EXPECT_FALSE(room_->cover.dialogOpen) << "the popup closed all the same";
    EXPECT_EQ(room_->photo->popup, PhotoShare::Popup::Hidden);
    EXPECT_TRUE(jarbloom::RewardMailbox::waiting().empty());
    h_.reset();
    fs::remove(shares());
  }
}

// ---------------------------------------------------------------------------------------------
// A new girl's photo

TEST_F(PhotoShareTest, TheRevealDisplaysPhotoPaysThreePreservatives) {
  for (bool dayOpen : {true, false}) {
    SCOPED_TRACE(dayOpen ? "reward day open" : "camera reward already taken today");
    growToReveal(7, [&](jb::KeyValueStore& s) { s.setBool(K::key(K::daysns), dayOpen); });
    ASSERT_TRUE(h_->tapPicture("share2.png"));
    EXPECT_TRUE(TopScroll::displayspritearray.empty()) << "the display goes";
    EXPECT_TRUE(TopScroll::displaybuttonarray.empty());
    EXPECT_FALSE(room_->timers.revealFlag);
    EXPECT_TRUE(room_->cover.dialogOpen);
    EXPECT_FALSE(blackShown()) << "the photo popup dims with its own layer";
    EXPECT_TRUE(room_->cover.screenBlackLayer->isVisible());
    // The photo is of the display: the girl large in the middle.
    ASSERT_TRUE(fs::is_regular_file(picturePath()));
    h_->seconds(0.5);
    EXPECT_EQ(room_->photo->popup, PhotoShare::Popup::Open);
    EXPECT_EQ(popupTexts(), (std::vector<std::string>{"分享可获得\n3个防腐剂！"}));
    EXPECT_TRUE(room_->counters.previewDigits.empty());
    post();
    ASSERT_EQ(photoHost_->posts.size(), 1u);
    EXPECT_EQ(photoHost_->posts[0].kind, 2);
    EXPECT_EQ(photoHost_->posts[0].text, kGirlText);
    EXPECT_EQ(photoHost_->posts[0].reward, dayOpen);
    EXPECT_EQ(onDiskInt(K::amountItem, {4}), 5);
    EXPECT_EQ(RoomLayer::amountItem[4], 5);
    EXPECT_EQ(onDiskBool(K::daysns), dayOpen) << "the camera's reward day is not touched";
    EXPECT_FALSE(room_->photo->isNoticeOpen()) << "no town was opened";
    EXPECT_FALSE(room_->cover.dialogOpen);
    h_.reset();
    photoHost_->posts.clear();
  }
}

TEST_F(PhotoShareTest, ACancelledPostOfTheNewGirlPaysNoPreservatives) {
  growToReveal(7);
  photoHost_->cancel = true;
  ASSERT_TRUE(h_->tapPicture("share2.png"));
  h_->seconds(0.5);
  post();
  ASSERT_EQ(photoHost_->posts.size(), 1u);
  h_->seconds(0.5);
  EXPECT_EQ(onDiskInt(K::amountItem, {4}), 2);
  EXPECT_EQ(RoomLayer::amountItem[4], 2);
  EXPECT_FALSE(room_->cover.dialogOpen);
  EXPECT_FALSE(room_->cover.screenBlackLayer->isVisible());
  // A report that the post failed pays nothing either.
  jarbloom::HostCallbacks::rewardBoufuzai(false);
  h_->frames(2);
  EXPECT_EQ(onDiskInt(K::amountItem, {4}), 2);
}

// The third grown type opens the second town.
std::function<void(jb::KeyValueStore&)> twoTypesGrown() {
  return [](jb::KeyValueStore& s) {
    s.setInt(K::key(K::townsLevel), 1);
    s.setBool(K::key(K::townunlockgirlstype, 1), true);
    s.setBool(K::key(K::townunlockgirlstype, 2), true);
  };
}

TEST_F(PhotoShareTest, TheNewTownNoticeFollowsTheDisplayOrTheSharedPhotosReward) {
  for (bool sharing : {false, true}) {
    SCOPED_TRACE(sharing ? "shared" : "closed");
    growToReveal(7, twoTypesGrown());
    EXPECT_TRUE(room_->photo->newTownFlag);
    ASSERT_TRUE(h_->tapPicture(sharing ? "share2.png" : "back_264_normal.png"));
    if (sharing) {
      EXPECT_FALSE(room_->photo->isNoticeOpen()) << "not while the photo is being shared";
      h_->seconds(0.5);
      post();
      EXPECT_EQ(onDiskInt(K::amountItem, {4}), 5);
    }
    ASSERT_TRUE(room_->photo->isNoticeOpen());
    EXPECT_FALSE(room_->photo->newTownFlag);
    EXPECT_TRUE(blackShown());
    EXPECT_TRUE(room_->cover.dialogOpen);
    h_->seconds(0.5);
    EXPECT_TRUE(h_->byText("追加了新的城镇！"));
    // The photo popup's end does not free the room under the notice.
    EXPECT_TRUE(room_->cover.dialogOpen);
    ASSERT_TRUE(h_->tapPicture("ok.png"));
    EXPECT_FALSE(h_->byText("追加了新的城镇！"));
    h_->seconds(0.3);
    EXPECT_FALSE(room_->photo->isNoticeOpen());
    EXPECT_FALSE(blackShown());
    EXPECT_FALSE(room_->cover.dialogOpen);
    EXPECT_TRUE(room_->cover.adFrame->isVisible());
    EXPECT_EQ(onDiskInt(K::townsLevel), 2);
    h_.reset();
  }
}

TEST_F(PhotoShareTest, ClosingTheDisplayWithoutANewTownGivesTheRoomBack) {
  growToReveal(7);
  ASSERT_TRUE(h_->tapPicture("back_264_normal.png"));
  EXPECT_TRUE(TopScroll::displayspritearray.empty());
  EXPECT_FALSE(room_->photo->isNoticeOpen());
  EXPECT_FALSE(blackShown());
  EXPECT_FALSE(room_->cover.dialogOpen);
  EXPECT_FALSE(room_->timers.revealFlag);
  EXPECT_TRUE(room_->cover.adFrame->isVisible());
  EXPECT_TRUE(photoHost_->bannerShown());
}

// ---------------------------------------------------------------------------------------------
// The daily prompt

TEST_F(PhotoShareTest, TheDailyPromptOpensARewardDay) {
  prepare(girls(), {}, [](jb::KeyValueStore& s) {
    s.setInt(K::key(K::AmountMoney), 5000);
    s.setInt(K::key(K::directSNS), 3);
    s.setInt(K::key(K::previousTime2), int(jbtest::kTestEpoch) - 86400);
    s.setBool(K::key(K::daysns), false);  // yesterday's reward was taken
  });
  launch();
  ASSERT_TRUE(room_->photo->isPromptOpen());
  EXPECT_TRUE(onDiskBool(K::daysns)) << "saved as soon as the prompt shows";
  EXPECT_TRUE(room_->cover.dialogOpen);
  EXPECT_TRUE(blackShown());
  EXPECT_FALSE(room_->cover.adFrame->isVisible());
  EXPECT_FALSE(h_->byText("拍摄美女的照片吧！")) << "its texts wait for the opening";
  h_->seconds(0.5);
  EXPECT_TRUE(h_->byText("拍摄美女的照片吧！"));
  EXPECT_TRUE(h_->byText("拍摄分享可得\n\n奖励！"));
  EXPECT_TRUE(h_->byPicture("img_takephoto.png"));
  EXPECT_EQ(preview(), "1000");
  // Touches on the room are ignored under it.
  h_->tap(jb::Runner::centreOf(*room_->photo->cameraButton));
  EXPECT_EQ(room_->photo->popup, PhotoShare::Popup::Hidden);

  ASSERT_TRUE(h_->tapPicture("next.png"));
  EXPECT_EQ(jb::Audio::shared().lastEffect(), "select.mp3");
  EXPECT_FALSE(h_->byText("拍摄美女的照片吧！"));
  h_->seconds(0.3);
  EXPECT_FALSE(room_->photo->isPromptOpen());
  EXPECT_TRUE(room_->counters.previewDigits.empty());
  EXPECT_FALSE(room_->cover.dialogOpen);
  EXPECT_FALSE(blackShown());
  EXPECT_TRUE(room_->cover.adFrame->isVisible());
  EXPECT_TRUE(photoHost_->bannerShown());

  // The photo right after it offers what the prompt promised.
  takePhoto();
  EXPECT_EQ(popupTexts(), (std::vector<std::string>{"分享可获得\n\n！"}));
  post();
  EXPECT_EQ(onDiskInt(K::AmountMoney), 6000);

  // Not twice on the same date.
  h_.reset();
  launchOn(jbtest::kTestEpoch + 3600);
  h_->seconds(0.5);
  EXPECT_FALSE(room_->photo->isPromptOpen());
}

TEST_F(PhotoShareTest, PastMidnightIsANewRewardDayEvenAfterAFewMinutes) {
  // One minute before local midnight, and one minute after.
  std::tm day = jb::clock::localTime(std::time_t(jbtest::kTestEpoch));
  day.tm_hour = 23;
  day.tm_min = 59;
  day.tm_sec = 0;
  const double late = double(std::mktime(&day));
  prepare(girls(), {}, [](jb::KeyValueStore& s) {
    s.setInt(K::key(K::directSNS), 3);
    s.setInt(K::key(K::AmountMoney), 500);
  });
  launchOn(late);
  h_->seconds(0.6);
  ASSERT_TRUE(room_->photo->isPromptOpen());
  ASSERT_TRUE(h_->tapPicture("next.png"));
  h_->seconds(0.3);
  takePhoto();
  post();
  EXPECT_EQ(onDiskInt(K::AmountMoney), 600);
  h_.reset();

  launchOn(late + 120);
  h_->seconds(0.6);
  ASSERT_TRUE(room_->photo->isPromptOpen()) << "two minutes later, but another day";
  EXPECT_TRUE(onDiskBool(K::daysns));
  ASSERT_TRUE(h_->tapPicture("next.png"));
  h_->seconds(0.3);
  takePhoto();
  post();
  EXPECT_EQ(onDiskInt(K::AmountMoney), 720);
}

// The reward was taken on the day of kTestEpoch. A clock moved back, by an hour or by a month,
// and forward again to that same day earns nothing: a reward day is a later date than that one.
TEST_F(PhotoShareTest, AClockMovedBackEarnsNoRewardDayUntilItPassesTheLastRewardedDate) {
  struct Case {
    const char* what;
    double clock;
    bool newDay;
  };
  const double rewarded = jbtest::kTestEpoch;
  const Case cases[] = {
      {"an hour earlier the same day", rewarded - 3600, false},
      {"a day back", rewarded - 86400, false},
      {"a month back", rewarded - 30 * 86400.0, false},
      {"a year back", rewarded - 365 * 86400.0, false},
      {"back to the rewarded day, later on", rewarded + 3600, false},
      {"the day after", rewarded + 86400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepare(girls(), {}, [&](jb::KeyValueStore& s) {
      s.setInt(K::key(K::AmountMoney), 1000);
      s.setInt(K::key(K::directSNS), 3);
      s.setInt(K::key(K::previousTime2), int(rewarded));
      s.setBool(K::key(K::daysns), false);  // that day's reward was paid
    });
    launchOn(c.clock);
    h_->seconds(0.6);
    EXPECT_EQ(room_->photo->isPromptOpen(), c.newDay);
    EXPECT_EQ(onDiskBool(K::daysns), c.newDay);
    EXPECT_EQ(onDiskInt(K::previousTime2), c.newDay ? int(c.clock) : int(rewarded))
        << "the last rewarded date is kept while the clock stands before it";
    if (c.newDay) {
      ASSERT_TRUE(h_->tapPicture("next.png"));
      h_->seconds(0.3);
    }
    takePhoto();
    post();
    EXPECT_EQ(onDiskInt(K::AmountMoney), c.newDay ? 1200 : 1000);
    h_.reset();
  }
}

// A day's flag set while the player had grown too few girls waits, and the third girl grown on a
// later day shows the prompt then: that later day is the one it was shown on, and the next room
// build of the same day does not show it again (nor open a second reward).
TEST_F(PhotoShareTest, APromptLeftWaitingFromAnEarlierDayIsStillShownOnlyOnceThatDay) {
  prepare(girls(), {}, [](jb::KeyValueStore& s) {
    s.setInt(K::key(K::AmountMoney), 1000);
    s.setInt(K::key(K::directSNS), 3);
    s.setInt(K::key(K::previousTime2), int(jbtest::kTestEpoch) - 86400);
    s.setBool(K::key(K::DayCheck2), true);  // yesterday's, never used: two girls then
    s.setBool(K::key(K::daysns), false);
  });
  launch();
  h_->seconds(0.5);
  ASSERT_TRUE(room_->photo->isPromptOpen());
  ASSERT_TRUE(h_->tapPicture("next.png"));
  h_->seconds(0.3);
  takePhoto();
  post();
  EXPECT_EQ(onDiskInt(K::AmountMoney), 1200);

  h_.reset();
  launchOn(jbtest::kTestEpoch + 600);
  h_->seconds(0.5);
  EXPECT_FALSE(room_->photo->isPromptOpen()) << "not twice on the same date";
  EXPECT_FALSE(onDiskBool(K::daysns)) << "today's reward was paid";
}

TEST_F(PhotoShareTest, NoPromptBeforeTheThirdGirl) {
  prepare(girls(), {}, [](jb::KeyValueStore& s) {
    s.setInt(K::key(K::directSNS), 2);
    s.setBool(K::key(K::daysns), false);
  });
  launch();
  h_->seconds(0.5);
  EXPECT_FALSE(room_->photo->isPromptOpen());
  EXPECT_FALSE(onDiskBool(K::daysns));
}

// The shipped cells pay what a fifth of the money held always paid: the whole-number rule is
// the double-precision one, m + m x 0.2 with the fraction dropped, held at the int limit.
TEST(PhotoReward, TheShippedTablesPayAFifthWithTheFractionDropped) {
  jbtest::ContentRootScope scope(JB_CONTENT_DIR);
  const PhotoReward shipped = PhotoReward::fromTables();
  EXPECT_EQ(shipped.percent, 20);
  EXPECT_EQ(shipped.cap, 0) << "no cap";
  for (int money : {1, 4, 5, 999, 1000, 1234, 99999, 123456789, 1789569705, 1789569706, INT_MAX - 1, INT_MAX}) {
    SCOPED_TRACE(money);
    const double rule = std::floor(double(money) + double(money) * 0.2);
    EXPECT_EQ(shipped.moneyAfter(money), rule > INT_MAX ? INT_MAX : int(rule));
    EXPECT_EQ(shipped.paidOn(money), shipped.moneyAfter(money) - money);
  }
  EXPECT_EQ(shipped.moneyAfter(999), 1198);
  EXPECT_EQ(shipped.moneyAfter(1000), 1200);
  EXPECT_EQ(shipped.moneyAfter(INT_MAX), INT_MAX);
  // Only an edited save holds no money or less: it earns nothing and keeps what it has.
  for (int money : {0, -1, -5000, INT_MIN}) EXPECT_EQ(shipped.moneyAfter(money), money) << money;
}

// Other tunings written into the cells: the share and the cap are read from their own columns
// and the cap holds however much money there is.
TEST(PhotoReward, TheTablesShareAndCapAreWhatIsPaid) {
  struct Case {
    const char* percent;
    const char* cap;
    int money, paid;
  };
  const Case cases[] = {
      {"20", "3000", 1000, 200},       {"20", "3000", 14999, 2999},      {"20", "3000", 15000, 3000},
      {"20", "3000", 15005, 3000},     {"20", "3000", 2000000, 3000},    {"20", "3000", INT_MAX - 1000, 1000},
      {"20", "3000", INT_MAX, 0},      {"10", "0", 999, 99},             {"0", "0", 50000, 0},
      {"0", "5000", 50000, 0},         {"100", "0", 1000, 1000},         {"100", "0", 1 << 30, INT_MAX - (1 << 30)},
      {"25", "1", 3, 0},               {"25", "1", 4, 1},
  };
  jbtest::ContentCopy content(true, false);
  jbtest::ContentRootScope scope(content.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.percent) + "% capped at " + c.cap + ", money " + std::to_string(c.money));
    content.setCell("gamesystem.csv", 1, "PHOTOREWARDPERCENT", c.percent);
    content.setCell("gamesystem.csv", 1, "PHOTOREWARDCAP", c.cap);
    GetCSVdata::clearCache();
    const PhotoReward reward = PhotoReward::fromTables();
    EXPECT_EQ(reward.paidOn(c.money), c.paid);
    EXPECT_EQ(reward.moneyAfter(c.money), c.money + c.paid);
  }
}

// A capped tuning played in the room: the daily prompt and the photo popup preview the capped
// sum, and the post pays exactly that.
TEST_F(PhotoShareTest, ACappedRewardIsPreviewedAndPaidAsTheTablesSay) {
  jbtest::ContentCopy capped;
  capped.setCell("gamesystem.csv", 1, "PHOTOREWARDCAP", "3000");
  contentDir = capped.path().string();
  prepare(girls(), {}, [](jb::KeyValueStore& s) {
    s.setInt(K::key(K::AmountMoney), 50000);
    s.setInt(K::key(K::directSNS), 3);
    s.setInt(K::key(K::previousTime2), int(jbtest::kTestEpoch) - 86400);
  });
  launch();
  h_->seconds(0.5);
  ASSERT_TRUE(room_->photo->isPromptOpen());
  EXPECT_EQ(preview(), "3000") << "a fifth of 50000 is 10000, capped";
  ASSERT_TRUE(h_->tapPicture("next.png"));
  h_->seconds(0.3);
  takePhoto();
  EXPECT_EQ(popupTexts(), (std::vector<std::string>{"分享可获得\n\n！"}));
  EXPECT_EQ(preview(), "3000");
  post();
  EXPECT_EQ(onDiskInt(K::AmountMoney), 53000);
  EXPECT_EQ(RoomLayer::amountMoney, 53000);
}

// ---------------------------------------------------------------------------------------------
// A photo that cannot be read back

TEST_F(PhotoShareTest, APhotoThatCannotBeReadBackShowsANoteAndPostsWithoutIt) {
  struct Case {
    const char* name;
    bool unwritable;  // the file cannot be written at all, or is spoilt after writing
  };
  for (const Case c : {Case{"not written", true}, Case{"spoilt", false}}) {
    SCOPED_TRACE(c.name);
    prepare(girls(), {}, [](jb::KeyValueStore& s) { s.setInt(K::key(K::AmountMoney), 100); });
    if (c.unwritable) {
      // A folder in the file's place, with something in it, so the picture cannot go there.
      fs::create_directories(fs::path(picturePath()) / "keep");
    }
    launch();
    h_->tap(jb::Runner::centreOf(*room_->photo->cameraButton));
    if (!c.unwritable) std::ofstream(picturePath(), std::ios::trunc) << "not a picture";
    h_->seconds(0.5);
    ASSERT_EQ(room_->photo->popup, PhotoShare::Popup::Open);
    EXPECT_TRUE(room_->photo->pictureMissing);
    ASSERT_EQ(room_->photo->photoSprites.size(), 1u);
    EXPECT_TRUE(room_->photo->photoSprites.front()->isVisible());
    EXPECT_TRUE(h_->byText("照片无法显示"));
    EXPECT_TRUE(room_->photo->photoFrame->isVisible());
    for (auto& b : room_->photo->share.buttons) EXPECT_TRUE(b->isVisible());
    post();
    ASSERT_EQ(photoHost_->posts.size(), 1u);
    EXPECT_EQ(photoHost_->posts[0].image, "") << "nothing to post";
    EXPECT_FALSE(h_->byText("照片无法显示"));
    EXPECT_EQ(room_->photo->popup, PhotoShare::Popup::Hidden);
    EXPECT_FALSE(room_->cover.dialogOpen);
    EXPECT_EQ(onDiskInt(K::AmountMoney), 120) << "the post itself went through";
    h_.reset();
    photoHost_->posts.clear();
    fs::remove_all(picturePath());
  }
}

}  // namespace
