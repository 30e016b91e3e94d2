// A player's journey through the real game, end to end on the headless runner with the desktop
// host: the first launch (seeding, the story, skip, the launch advert, the room), panning and
// zooming the room, a trip to the background and back, quitting, and a later launch that opens on
// the room in the view it was left in. Nothing on the way may miss a picture, sound or font.
// The example scripts in examples/ are played here too, so what they show a reader stays true.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "game/app/GameApp.h"
#include "desktop/DesktopHost.h"
#include "engine/audio/Audio.h"
#include "engine/graphics/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/system/GameClock.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"
#include "game/story/StoryLayer.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/Harness.h"
#include "tests/support/StoreDump.h"
#include "game/town/TownLayer.h"

namespace {

namespace fs = std::filesystem;
using jbtest::BootOptions;
using jbtest::Headless;
using jbtest::kTestEpoch;
using jbtest::PlainTable;
using jbtest::TempDir;
using jbtest::dumpOnDisk;
using Dump = jbtest::StoreDump;

std::string at(const Dump& d, const std::string& key) {
  auto it = d.find(key);
  return it == d.end() ? "<absent>" : it->second;
}

// The layer of type L in the running scene, not while a transition is still playing.
template <class L>
L* settled() {
  auto scene = jb::Director::shared().getRunningScene();
  if (!scene || std::dynamic_pointer_cast<jb::TransitionScene>(scene)) return nullptr;
  for (const auto& child : scene->getChildren())
    if (auto* layer = dynamic_cast<L*>(child.get())) return layer;
  return nullptr;
}

// Nodes of the running scene and the overlay drawn from a picture that could not be loaded (the
// cache holds its placeholder), by name.
void collectPlaceholders(const jb::Node* node, std::string& out) {
  if (!node) return;
  if (const std::string& name = node->pictureName(); !name.empty()) {
    auto texture = jb::TextureCache::shared().find(name);
    if (texture && texture->isPlaceholder()) out += " \"" + name + "\"";
  }
  for (const auto& child : node->getChildren()) collectPlaceholders(child.get(), out);
}
std::string placeholdersOnScreen() {
  std::string out;
  collectPlaceholders(jb::Director::shared().getRunningScene().get(), out);
  collectPlaceholders(jb::Director::shared().getOverlay().get(), out);
  return out;
}

class PlayerJourneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Earlier tests in this process may have warned about (and cached) a missing picture already;
    // the journey must find every one of its own.
    jb::TextureCache::shared().removeAll();
    jb::resetWarnOnce();
    previousHost_ = jarbloom::HostBridge::install(nullptr);
    host_ = jb::installDesktopHost();
    ::testing::internal::CaptureStderr();
  }
  void TearDown() override {
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(jb::warnOnceCount(), 0) << "the journey met missing content:\n" << log;
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
    game_.reset();
    jarbloom::HostBridge::install(previousHost_);
    RoomLayer::roomswich = false;
    RoomLayer::ChangeMYroom = false;
    TownLayer::townswich = false;
    RoomLayer::busutimer.fill(0);
    RoomLayer::babatimer.fill(0);
  }

  void launch(double clock) {
    game_.reset();
    BootOptions options;
    options.saveDir = save_.str();
    options.clock = clock;
    game_ = std::make_unique<Headless>(app_, options);
    ASSERT_TRUE(game_->started());
    game_->frames(1);  // the first screen takes over at the first frame
  }
  // Quitting the game: the runner runs the background steps before it goes.
  void quit() {
    game_->runner().background();
    game_.reset();
  }

  bool advertOpen() { return host_->card() != nullptr; }

  // The room's view: the room layer's position inside the scroll view, and its zoom.
  struct View {
    float x, y, scale;
  };
  View roomView() {
    auto room = RoomLayer::roomlayernode.lock();
    if (!room) {
      ADD_FAILURE() << "no room";
      return {0, 0, 0};
    }
    return {room->getPositionX(), room->getPositionY(), room->getScale()};
  }
  // The view as saved on disk.
  void expectSavedView(View v) {
    jb::KeyValueStore disk(save_.path());
    ASSERT_TRUE(disk.has("myPositonX") && disk.has("myPositionY") && disk.has("myScale"));
    EXPECT_FLOAT_EQ(disk.getFloat("myPositonX"), v.x);
    EXPECT_FLOAT_EQ(disk.getFloat("myPositionY"), v.y);
    EXPECT_FLOAT_EQ(disk.getFloat("myScale"), v.scale);
  }

  // A drag that comes to rest before the finger lifts, so the room follows the finger and no
  // fling carries it further.
  void slowDrag(jb::Vec2 from, jb::Vec2 to) {
    auto& r = game_->runner();
    r.touchDown(from);
    for (int i = 1; i <= 30; ++i) {
      r.stepFrames(1);
      r.touchMove(from + (to - from) * (float(i) / 30.0f));
    }
    r.stepFrames(12);
    r.touchUp(to);
    r.stepFrames(1);
  }

  GameApp app_;
  TempDir save_;
  std::shared_ptr<jb::DesktopHost> host_;
  std::shared_ptr<jarbloom::HostBridge> previousHost_;
  std::unique_ptr<Headless> game_;
};

TEST_F(PlayerJourneyTest, ANewPlayerSkipsTheStorySettlesInTheRoomAndFindsItAgainNextTime) {
  // --- the first launch: the saved state is seeded from the tables -----------------------------
  launch(kTestEpoch);
  const PlainTable girls = PlainTable::shipped("girlssystem.csv");
  const PlainTable walkers = PlainTable::shipped("towngirlssystem.csv");
  const Dump seeded = dumpOnDisk(save_.path());
  EXPECT_EQ(at(seeded, "appfirst"), "bool false");
  EXPECT_EQ(at(seeded, "endstory"), "<absent>");
  EXPECT_EQ(at(seeded, "gametimer"), "int " + std::to_string(long(kTestEpoch)));
  EXPECT_EQ(at(seeded, "townsLevel"), "int 1");
  for (int town = 1; town <= 8; ++town)
    EXPECT_EQ(at(seeded, "saveTime" + std::to_string(town)), "int " + std::to_string(long(kTestEpoch)));
  for (int type : {1, 15, 29}) {
    const std::string t = std::to_string(type);
    EXPECT_EQ(at(seeded, "girlsname" + t), "text " + girls.text(type, "GIRLSNAME"));
    EXPECT_EQ(at(seeded, "needmoney" + t), "int " + std::to_string(girls.number(type, "NEEDMONEY")));
    EXPECT_EQ(at(seeded, "needgene1" + t), "int " + std::to_string(girls.number(type, "NEEDDNA1")));
  }
  EXPECT_EQ(at(seeded, "getgirlsnege1610"), "int " + std::to_string(walkers.number(16, "GETDNA10")));
  EXPECT_EQ(at(seeded, "showinterstitial"), "int 0");

  // --- the opening story ------------------------------------------------------------------------
  StoryLayer* story = settled<StoryLayer>();
  ASSERT_TRUE(story) << "a new player starts with the story";
  EXPECT_EQ(story->chapter(), 1);
  EXPECT_TRUE(game_->byPicture("op_01.png"));
  EXPECT_TRUE(game_->byPicture("messege_bg.png"));
  EXPECT_TRUE(game_->byPicture("skip.png"));
  EXPECT_FALSE(advertOpen()) << "no launch advert over the story";
  game_->seconds(3.0);
  // A second of typing: the start of the first line is on screen, whole characters only.
  const std::string firstLine = PlainTable::shipped("text.csv").text(1, "STAGE1");
  ASSERT_FALSE(story->lineLabels().empty());
  const std::string typed = story->lineLabels()[0]->getString();
  EXPECT_GT(typed.size(), 3u);
  EXPECT_LT(typed.size(), firstLine.size());
  EXPECT_EQ(firstLine.compare(0, typed.size(), typed), 0) << typed;
  EXPECT_TRUE(game_->byText(typed));

  ASSERT_TRUE(game_->tapPicture("skip.png"));
  EXPECT_EQ(at(dumpOnDisk(save_.path()), "endstory"), "bool true") << "saved at the tap";
  game_->seconds(1.0);
  EXPECT_FALSE(settled<TopScroll>()) << "the story fades to black first";
  game_->seconds(3.2);

  // --- the main screen, behind the launch advert ------------------------------------------------
  ASSERT_TRUE(settled<TopScroll>());
  EXPECT_FALSE(settled<StoryLayer>());
  EXPECT_TRUE(RoomLayer::roomswich);
  ASSERT_TRUE(advertOpen()) << "the main screen asks for the launch advert";
  const View start = roomView();
  EXPECT_FLOAT_EQ(start.scale, 0.45f);
  EXPECT_FLOAT_EQ(start.x, -306.5f);
  EXPECT_FLOAT_EQ(start.y, 0.0f);
  // The advert takes the finger: the room does not move under it.
  game_->drag({100, 300}, {250, 300}, 0.5);
  EXPECT_FLOAT_EQ(roomView().x, start.x);
  ASSERT_TRUE(game_->tapText("关闭"));
  EXPECT_FALSE(advertOpen());
  for (const char* picture : {"bg_header_yellow.png", "homemenu0.png", "homemenu1.png", "homemenu2.png",
                              "homemenu3.png", "flame_ad.png", "capture_screen.png", "room1.png"})
    EXPECT_TRUE(game_->byPicture(picture)) << picture << " is not on screen";
  EXPECT_EQ(placeholdersOnScreen(), "");
  EXPECT_EQ(jb::Audio::shared().currentMusic(), "room.mp3");
  // The room tutorial welcomes the new player and keeps the room still; its own tests play it
  // through. From here on the journey is a player who has finished it.
  EXPECT_TRUE(game_->byPicture("img_welcome.png")) << "a new player is welcomed by the room tutorial";
  game_->drag({100, 300}, {250, 300}, 0.5);
  EXPECT_FLOAT_EQ(roomView().x, start.x);
  for (const char* key : {"tutorial2", "tutorial3", "tutorial4", "tutorial5", "tutorial6"})
    game_->store().setBool(key, true);
  game_->store().flush();
  jb::Director::shared().replaceScene(TopScroll::createScene());
  game_->seconds(0.5);
  ASSERT_TRUE(settled<TopScroll>());
  EXPECT_FALSE(game_->byPicture("img_welcome.png"));
  const std::string analytics = jbtest::readFile(host_->analyticsPath());
  EXPECT_NE(analytics.find("标题滚动画面"), std::string::npos) << analytics;

  // --- pan and zoom -----------------------------------------------------------------------------
  slowDrag({100, 300}, {250, 300});
  View panned = roomView();
  EXPECT_NEAR(panned.x - start.x, 150.0f, 8.0f) << "the room follows the finger";
  EXPECT_FLOAT_EQ(panned.y, start.y);
  EXPECT_FLOAT_EQ(panned.scale, start.scale);
  // Zoom in around a point of the room: that point stays under the finger. The scroll view sits
  // 80 up from the bottom of the screen.
  const jb::Vec2 finger{160, 300};
  auto roomPointUnder = [&](View v) {
    return jb::Vec2{(finger.x - v.x) / v.scale, (finger.y - 80 - v.y) / v.scale};
  };
  const jb::Vec2 before = roomPointUnder(panned);
  jb::Director::shared().zoomAt(finger, 1.5f);
  game_->frames(2);
  const View zoomed = roomView();
  EXPECT_NEAR(zoomed.scale, 0.675f, 1e-4);
  EXPECT_NEAR(roomPointUnder(zoomed).x, before.x, 0.5f);
  EXPECT_NEAR(roomPointUnder(zoomed).y, before.y, 0.5f);
  // No further than the room allows, however hard the player zooms.
  for (int i = 0; i < 6; ++i) jb::Director::shared().zoomAt(finger, 2.0f);
  game_->frames(1);
  EXPECT_FLOAT_EQ(roomView().scale, 1.0f);
  for (int i = 0; i < 6; ++i) jb::Director::shared().zoomAt(finger, 1.0f / 1.5f);
  game_->frames(1);
  const View left = roomView();
  EXPECT_FLOAT_EQ(left.scale, 0.45f) << "level 1 zooms out no further than 0.45";

  // --- to the background and back ---------------------------------------------------------------
  auto* screenBefore = settled<TopScroll>();
  const long wentAway = long(jb::clock::now());
  game_->runner().background();
  EXPECT_FALSE(jb::Director::shared().isAnimating());
  const Dump away = dumpOnDisk(save_.path());
  expectSavedView(left);
  EXPECT_EQ(at(away, "gametimer"), "int " + std::to_string(wentAway));
  EXPECT_EQ(at(away, "saveTime1"), "int " + std::to_string(wentAway)) << "the town last visited";
  EXPECT_EQ(at(away, "saveTime2"), "int " + std::to_string(long(kTestEpoch)));
  for (int slot : {1, 40}) {
    EXPECT_EQ(at(away, "busutimer" + std::to_string(slot)), "float 0");
    EXPECT_EQ(at(away, "babatimer" + std::to_string(slot)), "float 0");
  }
  game_->frames(30);  // nothing runs while the game is away
  jb::clock::advance(3600);
  game_->runner().foreground();
  game_->frames(2);
  auto* screenAfter = settled<TopScroll>();
  ASSERT_TRUE(screenAfter);
  EXPECT_NE(screenAfter, screenBefore) << "the room is built anew on return";
  const View back = roomView();
  EXPECT_FLOAT_EQ(back.x, left.x);
  EXPECT_FLOAT_EQ(back.y, left.y);
  EXPECT_FLOAT_EQ(back.scale, left.scale);
  EXPECT_FALSE(advertOpen()) << "the launch advert belongs to the launch, not to every return";
  EXPECT_TRUE(game_->byPicture("bg_header_yellow.png"));

  // One more look around, then the player quits.
  slowDrag({250, 250}, {150, 350});
  jb::Director::shared().zoomAt(finger, 1.3f);
  game_->frames(2);
  const View last = roomView();
  quit();
  expectSavedView(last);

  // --- a later launch, the next day ------------------------------------------------------------
  launch(kTestEpoch + 86400);
  EXPECT_FALSE(settled<StoryLayer>()) << "the story is shown once";
  ASSERT_TRUE(settled<TopScroll>());
  EXPECT_TRUE(advertOpen());
  ASSERT_TRUE(game_->tapText("关闭"));
  const View again = roomView();
  EXPECT_FLOAT_EQ(again.x, last.x);
  EXPECT_FLOAT_EQ(again.y, last.y);
  EXPECT_FLOAT_EQ(again.scale, last.scale);
  EXPECT_TRUE(game_->byPicture("room1.png"));
  EXPECT_EQ(placeholdersOnScreen(), "");
  // Nothing the first launch seeded was seeded again; only the clocks moved on.
  const Dump later = dumpOnDisk(save_.path());
  for (const auto& [key, value] : seeded) {
    if (key == "gametimer" || key == "saveTime1" || key == "showinterstitial" || key.rfind("tutorial", 0) == 0)
      continue;
    EXPECT_EQ(at(later, key), value) << key;
  }
  EXPECT_EQ(at(later, "showinterstitial"), "bool true") << "the room has been entered in this launch";
}

// The example scripts, played on the game the way the README shows, do what they say: the first
// one leaves a finished story and a panned, zoomed room behind; the later one opens on that room.
TEST_F(PlayerJourneyTest, TheExampleScriptsPlayAFirstAndALaterLaunch) {
  const fs::path examples = fs::path(JB_SOURCE_DIR) / "examples";
  launch(kTestEpoch);
  ASSERT_EQ(game_->runner().runScript((examples / "first-launch.script").string()), 0);
  ASSERT_TRUE(settled<TopScroll>());
  const View played = roomView();
  EXPECT_FLOAT_EQ(played.scale, 0.45f) << "the tutorial keeps the room still";
  EXPECT_FLOAT_EQ(played.x, -306.5f) << "the tutorial keeps the room still";
  const double quitAt = jb::clock::now();
  EXPECT_GE(quitAt, kTestEpoch + 3600) << "the hour away is on the clock";
  quit();
  const Dump d = dumpOnDisk(save_.path());
  EXPECT_EQ(at(d, "endstory"), "bool true");
  EXPECT_EQ(at(d, "gametimer"), "int " + std::to_string(long(quitAt)));
  expectSavedView(played);

  launch(kTestEpoch + 7200);
  ASSERT_EQ(game_->runner().runScript((examples / "later-launch.script").string()), 0);
  const View again = roomView();
  EXPECT_FLOAT_EQ(again.x, played.x);
  EXPECT_FLOAT_EQ(again.scale, played.scale);
}

}  // namespace
