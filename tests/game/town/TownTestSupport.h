#pragma once
// A town visited like a player: a save prepared with the room's tutorials done, the real game
// launched headless on it (it opens in the room), the town opened as the room's menu opens it,
// frames stepped, walkers touched, and the scene and the store read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/effects/ProgressTimer.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/GameClock.h"
#include "game/app/GameApp.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "game/host/HostBridge.h"
#include "game/room/TopScroll.h"
#include "game/town/Overview.h"
#include "game/town/TownLayer.h"
#include "tests/support/GameLaunch.h"
#include "tests/support/Harness.h"
#include "tests/support/DataFixtures.h"
#include "tests/support/StoreDump.h"

namespace towntest {

namespace K = jarbloom::keys;

// Counts what the town asks of the host; a video is ready when `videoReady`.
class RecordingHost : public jarbloom::HostBridge {
 public:
  void showInterAD() override { ++interstitials; }
  bool finishLoadVideo(int) override { return videoReady; }
  int interstitials = 0;
  bool videoReady = false;
};

// The layer of type L in the running scene once no transition plays, else null.
template <class L>
std::shared_ptr<L> settled() {
  auto scene = jb::Director::shared().getRunningScene();
  if (!scene || std::dynamic_pointer_cast<jb::TransitionScene>(scene)) return nullptr;
  for (const auto& child : scene->getChildren())
    if (auto layer = std::dynamic_pointer_cast<L>(child)) return layer;
  return nullptr;
}

class TownFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TownLayer::townDontBackGround = false;
    host_ = std::make_shared<RecordingHost>();
    previousHost_ = jarbloom::HostBridge::install(host_);
  }
  void TearDown() override {
    h_.reset();
    jarbloom::HostBridge::install(previousHost_);
    TownLayer::townDontBackGround = false;
    TownLayer::stage = 1;
  }

  // Every tutorial done (the town's too, unless `townTutorial` is false), town 1 visited before
  // and left now with nobody on it; `extra` writes what the case needs over that.
  void prepare(const std::function<void(jb::KeyValueStore&)>& extra = {}, bool townTutorial = true) {
    // Every case starts from a new save: a case's walkers must not walk into the next one.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path(), ec))
      std::filesystem::remove_all(entry.path(), ec);
    jbtest::prepareSave(app_, options(), [&](jb::KeyValueStore& s) {
      s.setBool(K::key(K::endstory), true);
      for (const auto* t : {&K::tutorial3, &K::tutorial4, &K::tutorial5, &K::tutorial6})
        s.setBool(K::key(*t), true);
      s.setBool(K::key(K::tutorial2), townTutorial);
      s.setInt(K::key(K::gametimer), int(jbtest::kTestEpoch));
      for (int t = 1; t <= 8; ++t) {
        s.setBool(K::key(K::secondlunchstage, t), true);
        s.setBool(K::key(K::townFirstLunch, t), true);
        s.setInt(K::key(K::saveTime, t), int(jbtest::kTestEpoch));
      }
      s.setBool(K::key(K::townendtutoreal), true);
      s.setInt(K::key(K::pasttown), 1);
      // The town's daily reset has run today.
      s.setInt(K::key(K::previousTime), int(jbtest::kTestEpoch));
      if (extra) extra(s);
    });
  }

  jbtest::BootOptions options() {
    jbtest::BootOptions o;
    o.saveDir = dir_.str();
    if (!content_.empty()) o.contentDir = content_;
    o.language = language_;
    return o;
  }

  // The game launched on the prepared save: it opens in the room.
  void launch() {
    h_ = std::make_unique<jbtest::Headless>(app_, options());
    ASSERT_TRUE(h_->started());
    h_->frames(10);
  }

  // The town opened as the room's menu opens it; `away`: the town was left that many seconds
  // before, exactly (the town is built at once).
  std::shared_ptr<TownLayer> openTown(int n = 1, int away = -1) {
    if (away >= 0) store().setInt(K::key(K::saveTime, n), int(jb::clock::now()) - away);
    TownLayer::stage = n;
    jb::Director::shared().replaceScene(TownLayer::createScene());
    h_->frames(1);
    town_ = settled<TownLayer>();
    EXPECT_TRUE(town_) << "no town on screen";
    return town_;
  }

  jb::Runner& runner() { return h_->runner(); }
  jbtest::Headless& game() { return *h_; }
  void frames(int n) { h_->frames(n); }
  void seconds(double s) { h_->seconds(s); }
  jb::KeyValueStore& store() { return h_->store(); }
  jbtest::StoreDump onDisk() { return jbtest::dumpOnDisk(dir_.path()); }
  std::string onDisk(const std::string& key) {
    auto d = onDisk();
    auto it = d.find(key);
    return it == d.end() ? "<absent>" : it->second;
  }

  std::vector<std::shared_ptr<jb::Sprite>>& walkers() { return town_->walkers.list; }
  std::shared_ptr<jb::Sprite> walkerInSlot(int slot) {
    for (const auto& w : walkers())
      if (w->getTag() == slot) return w;
    return nullptr;
  }
  // Holds a walker still where she stands, so that a touch finds her there.
  void holdStill(jb::Sprite& walker) {
    const size_t s = size_t(walker.getTag());
    town_->walkers.slotVelX[s] = town_->walkers.slotVelY[s] = 0;
  }
  // A touch down and up on the walker, where she stands now.
  void touchWalker(jb::Sprite& walker) {
    holdStill(walker);
    runner().tap(walker.getPosition());
  }
  // The screen point of a footer picture.
  jb::Vec2 footerPoint(int tag) {
    for (const auto& b : town_->footer)
      if (b->getTag() == tag) return b->getPosition();
    ADD_FAILURE() << "no footer picture with tag " << tag;
    return {};
  }

  jbtest::TempDir dir_;
  std::string content_;  // empty: the built content
  std::string language_;  // as --lang gives it; empty: none given
  GameApp app_;
  std::unique_ptr<jbtest::Headless> h_;
  std::shared_ptr<TownLayer> town_;
  std::shared_ptr<RecordingHost> host_;
  std::shared_ptr<jarbloom::HostBridge> previousHost_;
};

}  // namespace towntest
