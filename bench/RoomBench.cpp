// The room at its busiest: level 4 with 40 grown girls (bodies, blinking eyes and mouths, all with
// their idle animation), the turtle and the robot cleaner with a rider each, launched through the
// real game on a prepared saved state.
//   - the engine cost of one frame: game step (actions, the room's per-frame step) and building the
//     batched draw list into a counting sink;
//   - one frame drawn offscreen at 640 x 1136 against raw SDL calls for the same quads;
//   - the engine cost of one frame while a girl is carried with the room scrolling at an edge and
//     the place tiles and the carriers' shadows blinking;
//   - one room build (a new main screen, as every return to the room makes).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "game/app/GameApp.h"
#include "bench/BenchSupport.h"
#include "bench/BusyRoom.h"
#include "game/data/SaveKeys.h"
#include "desktop/Runner.h"
#include "engine/graphics/SdlRenderBackend.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "game/room/RoomLayer.h"
#include "game/room/TopScroll.h"

using namespace jb;

namespace {

using jbbench::BusyRoom;



void BM_RoomFrame(benchmark::State& state) {
  BusyRoom room;
  if (!room.ready(state)) return;
  jbbench::runCountedFrames(state);
  state.counters["actions"] = double(Director::shared().getActionManager().totalActions());
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMicrosecond);

// The same room with a girl picked up (a long press) and held in an edge band, so that every
// frame scrolls the room under her, moves her body, eyes and mouth with her and blinks the place
// tiles and shadows. When the room reaches its border it is put back where it started (not
// timed), so every timed frame is a scrolling one (counter scrolling_share).
void BM_RoomFrameCarrying(benchmark::State& state) {
  BusyRoom room;
  if (!room.ready(state)) return;
  auto layer = RoomLayer::roomlayernode.lock();
  auto girl = layer->mainSpriteOf(20);
  if (!girl) {
    state.SkipWithError("no girl in slot 20");
    return;
  }
  // Zoomed in, so the room has somewhere to scroll to either side.
  layer->setScale(0.5f);
  const float s = 0.5f;
  layer->setPosition(160 - girl->getPositionX() * s, 200 - girl->getPositionY() * s);
  room.runner().stepFrames(10);  // the room takes touches from 0.1 s on
  Vec2 finger = layer->convertToWorldSpace(girl->getPosition());
  room.runner().touchDown(finger);
  room.runner().stepFrames(40);
  if (girl->getName() != "ontouch2") {
    state.SkipWithError(("the girl was not picked up: " + girl->getName() + " at " + std::to_string(finger.x) + "," + std::to_string(finger.y)).c_str());
    return;
  }
  for (int k = 1; k <= 10; ++k) room.runner().touchMove(finger + (Vec2(300, finger.y) - finger) * (float(k) / 10));
  finger = {300, finger.y};
  const Vec2 start = layer->getPosition();
  RenderQueue queue;
  CountingRenderBackend sink;
  long scrolled = 0;
  for (auto _ : state) {
    const float before = layer->getPositionX();
    jbbench::stepAndDraw(queue, sink);
    benchmark::DoNotOptimize(queue.vertices().data());
    if (layer->getPositionX() != before) ++scrolled;
    if (layer->canTouch.limit.right) {
      // At the border: back to the start, still under the finger (not timed).
      state.PauseTiming();
      layer->setPosition(start);
      layer->canTouch.limit.right = false;
      girl->setPosition(layer->convertToNodeSpace(finger));
      state.ResumeTiming();
    }
  }
  state.counters["carried"] = girl->getName() == "ontouch2" ? 1 : 0;
  room.runner().touchUp(finger);
  state.counters["scrolling_share"] = double(scrolled) / double(state.iterations());
  state.counters["quads"] = double(queue.quadCount());
  state.counters["actions"] = double(Director::shared().getActionManager().totalActions());
}
BENCHMARK(BM_RoomFrameCarrying)->Unit(benchmark::kMicrosecond);

// Arg 0: SDL's software renderer on a 640 x 1136 surface. Arg 1: the "offscreen" video driver's
// OpenGL renderer, skipped where it cannot start. The room is made before the target in each of
// these: its runner shuts SDL down when it goes, so the target must go before it (the target
// forgets its texture copies as it goes).
void BM_RoomDrawOffscreen(benchmark::State& state) {
  BusyRoom room;
  if (!room.ready(state)) return;
  jbbench::Offscreen target(state.range(0) == 1);
  if (!target.ready(state)) return;
  jbbench::runOffscreenFrames(state, target);
}
BENCHMARK(BM_RoomDrawOffscreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same quads straight to SDL: no scene graph, no actions, no draw list. The room is drawn
// inside its scroll view's rectangle, so the raw frame clips the same way.
void BM_RoomDrawRawSdlBaseline(benchmark::State& state) {
  BusyRoom room;
  if (!room.ready(state)) return;
  jbbench::Offscreen target(state.range(0) == 1);
  if (!target.ready(state)) return;
  const jbbench::RawFrame raw(target.renderer);
  jbbench::runRawFrames(state, target, raw);
}
BENCHMARK(BM_RoomDrawRawSdlBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both in one loop, a frame of each in turn, so that a machine whose load changes from second to
// second weighs on both alike; the ratio is the engine's frame time over the raw frame time.
void BM_RoomDrawEngineOverRaw(benchmark::State& state) {
  BusyRoom room;
  if (!room.ready(state)) return;
  jbbench::Offscreen target(state.range(0) == 1);
  if (!target.ready(state)) return;
  const jbbench::RawFrame raw(target.renderer);
  jbbench::runEngineOverRaw(state, target, raw);
}
BENCHMARK(BM_RoomDrawEngineOverRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

// A whole room build from the saved state: 40 slots, zones, decorations, controls.
void BM_RoomBuild(benchmark::State& state) {
  BusyRoom room;
  if (!room.ready(state)) return;
  for (auto _ : state) {
    Director::shared().replaceScene(TopScroll::createScene());
    Director::shared().mainLoopStep(1 / 60.0f);
  }
}
BENCHMARK(BM_RoomBuild)->Unit(benchmark::kMillisecond);

}  // namespace
