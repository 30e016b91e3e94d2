// The busiest room as a player leaves it (level 4, 40 grown girls, the turtle and the robot
// cleaner, the whole room in view), drawn on SDL's software renderer: solid colour drawn from the
// sheets' white blocks must look as it did drawn without a texture, in no more calls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/graphics/SdlRenderBackend.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "game/app/GameApp.h"
#include "game/data/SaveKeys.h"
#include "game/room/RoomLayer.h"
#include "tests/support/BusyRoomSave.h"
#include "tests/support/GameLaunch.h"
#include "tests/support/Harness.h"

namespace {

namespace K = jarbloom::keys;

void writeBusyRoomAfterTheTutorials(jb::KeyValueStore& s) {
  s.setBool(K::key(K::endstory), true);
  for (const auto* t : {&K::tutorial2, &K::tutorial3, &K::tutorial4, &K::tutorial5, &K::tutorial6})
    s.setBool(K::key(*t), true);
  s.setInt(K::key(K::gametimer), int(jbtest::kTestEpoch));
  jbtest::writeBusyRoom(s);
}

struct Frame {
  std::vector<uint32_t> pixels;
  int calls = 0;
};

// The running scene drawn whole through `backend` on the harness's renderer, read back.
Frame draw(jbtest::Headless& game, jb::SdlRenderBackend& backend) {
  SDL_Renderer* renderer = game.runner().renderer();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  jb::RenderQueue queue;
  queue.clear();
  jb::Director::shared().drawScene(queue);
  backend.submit(queue);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  Frame frame;
  frame.pixels.resize(size_t(w) * size_t(h));
  frame.calls = backend.lastDrawCalls();
  EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.pixels.data(), w * 4), 0);
  return frame;
}

// The largest difference of one colour channel, and how many pixels differ at all (the screen
// shows no alpha).
std::pair<int, size_t> compare(const Frame& a, const Frame& b) {
  int worst = 0;
  size_t differing = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    int d = 0;
    for (int c = 0; c < 24; c += 8)
      d = std::max(d, std::abs(int((a.pixels[i] >> c) & 0xff) - int((b.pixels[i] >> c) & 0xff)));
    worst = std::max(worst, d);
    differing += d > 0;
  }
  return {worst, differing};
}

class RoomPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    jbtest::BootOptions o;
    o.saveDir = dir_.str();
    jbtest::prepareSave(app_, o, writeBusyRoomAfterTheTutorials);
    game_ = jbtest::launchRoom(app_, o, room_, 2);
    ASSERT_TRUE(room_);
    ASSERT_EQ(room_->sprites.eyeSprites.size(), 40u);
  }
  jbtest::TempDir dir_;
  GameApp app_;
  std::shared_ptr<RoomLayer> room_;
  std::unique_ptr<jbtest::Headless> game_;
};

TEST_F(RoomPictures, SolidColourFromTheSheetsDrawsTheSamePixelsAsUntexturedInNoMoreCalls) {
  struct Case {
    const char* name;
    bool dimmed;
  };
  for (const Case& c : {Case{"the busy room", false}, Case{"the busy room dimmed under a popup", true}}) {
    SCOPED_TRACE(c.name);
    if (c.dimmed) {
      // As a popup over the room does: half black over everything, the popup's frame over that.
      auto scene = jb::Director::shared().getRunningScene();
      scene->addChild(jb::LayerColor::create({0, 0, 0, 128}), 900);
      auto frame = jb::Sprite::create("popupbg_300-127.png");
      frame->setPosition(160, 284);
      scene->addChild(frame, 901);
      game_->frames(1);
    }
    jb::SdlRenderBackend untextured(game_->runner().renderer());
    untextured.setColourFromSheets(false);
    jb::SdlRenderBackend fromSheets(game_->runner().renderer());
    const Frame before = draw(*game_, untextured);
    const Frame after = draw(*game_, fromSheets);
    ASSERT_FALSE(before.pixels.empty());
    const auto [worst, differing] = compare(before, after);
    // Half black filled without a texture rounds down a step where drawn from a texture it does
    // not (129 under it: 63, against 64 of the exact 64.25): a dimmed screen may differ by one.
    EXPECT_LE(worst, c.dimmed ? 1 : 0) << differing << " pixels differ";
    if (c.dimmed) {
      EXPECT_LT(after.calls, before.calls) << "the dimming joins the popup's sheet";
    } else {
      EXPECT_LE(after.calls, before.calls);
    }
  }
}

}  // namespace
