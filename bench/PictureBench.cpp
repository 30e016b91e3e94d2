// What pictures cost in the busiest room (level 4, 40 grown girls, the whole room in view):
//   - the draw calls a frame makes, against the batches of one picture each it would make without
//     sheets, and the engine's own cost of a still frame (step and draw list, no pixels);
//   - the draw calls the real renderers get for it (software and OpenGL) beside the counting
//     stand-in's;
//   - the frame that first shows the 16 place tiles (as the first pick-up of a girl does), and
//     every frame after it until all of them are on screen, against an ordinary frame, drawn
//     offscreen (software, then OpenGL where it starts).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "bench/BenchSupport.h"
#include "bench/BusyRoom.h"
#include "desktop/Runner.h"
#include "engine/graphics/PictureLoader.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/GameApp.h"
#include "game/data/SaveKeys.h"
#include "game/room/RoomLayer.h"

using namespace jb;

namespace {


// The busy room, with its place tiles shown and hidden as the first pick-up shows them.
class Room : public jbbench::BusyRoom {
 public:
  void showPlaceTiles(bool shown) {
    for (const auto& tile : RoomLayer::roomlayernode.lock()->geometry.placeTiles) tile->setVisible(shown);
  }
  // The place tiles as before their first showing: no GPU copy, nothing decoded.
  void forgetPlaceTiles() {
    for (const auto& tile : RoomLayer::roomlayernode.lock()->geometry.placeTiles) tile->getTexture()->evict();
  }
};

// The engine's cost of a still frame of the busy room, with the calls it makes with sheets
// (draw_calls) and the batches of one picture each it would make without them.
void BM_PicturesRoomFrame(benchmark::State& state) {
  Room room;
  if (!room.ready(state)) return;
  jbbench::runCountedFrames(state);
  RenderQueue queue;
  Director::shared().drawScene(queue);
  state.counters["batches"] = double(queue.batches().size());
}
BENCHMARK(BM_PicturesRoomFrame)->Unit(benchmark::kMicrosecond);

// The draw calls SDL really gets for a still frame of the busy room, beside what the counting
// stand-in of the other benchmarks counts for the same draw list. Arg 0: software; 1: OpenGL.
void BM_PicturesRoomRendererCalls(benchmark::State& state) {
  Room room;
  if (!room.ready(state)) return;
  jbbench::Offscreen target(state.range(0) == 1);
  if (!target.ready(state)) return;
  RenderQueue queue;
  SdlRenderBackend backend(target.renderer, SdlRenderBackend::Pictures::Complete);
  jbbench::stepAndDraw(queue, backend);  // every picture on the GPU
  int calls = 0, standIn = 0, frames = 0;
  for (auto _ : state) {
    jbbench::stepAndDraw(queue, backend);
    target.finish();
    calls += backend.lastDrawCalls();
    standIn += drawCallsOf(queue);
    ++frames;
  }
  state.counters["draw_calls"] = double(calls) / std::max(frames, 1);
  state.counters["stand_in_calls"] = double(standIn) / std::max(frames, 1);
  state.SetLabel(target.name());
}
BENCHMARK(BM_PicturesRoomRendererCalls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// Arg 0: software; 1: OpenGL. Each iteration: the place tiles shown for the first time and frames
// drawn until every one is on screen, then the same frame with all of them there. Counters: the
// slowest frame of their arrival (first_show_ms), the frame with them there (normal_ms), the
// ratio, and how many frames the tiles took to arrive.
void BM_PicturesFirstShowFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Room room;
  if (!room.ready(state)) return;
  jbbench::Offscreen target(state.range(0) == 1);
  if (!target.ready(state)) return;
  RenderQueue queue;
  SdlRenderBackend stream(target.renderer, SdlRenderBackend::Pictures::Stream);
  auto frame = [&] {
    const auto t0 = Clock::now();
    SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
    SDL_RenderClear(target.renderer);
    jbbench::stepAndDraw(queue, stream);
    target.finish();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  };
  for (int i = 0; i < 5; ++i) frame();  // the room itself on the GPU
  double normal = 0, worst = 0, arrival = 0;
  for (auto _ : state) {
    state.PauseTiming();
    room.showPlaceTiles(false);
    room.forgetPlaceTiles();
    PictureLoader::shared().drain();
    frame();
    state.ResumeTiming();
    room.showPlaceTiles(true);
    double slowest = 0;
    int frames = 0;
    do {
      slowest = std::max(slowest, frame());
      ++frames;
    } while (stream.lastLeftOut() > 0 && frames < 600);
    // The same frame once every tile is there: what showing them costs on any frame.
    const double ordinary = (frame() + frame() + frame()) / 3;
    normal += ordinary;
    worst += slowest;
    arrival += frames;
  }
  const double n = double(state.iterations());
  state.counters["normal_ms"] = normal / n;
  state.counters["first_show_ms"] = worst / n;
  state.counters["ratio"] = worst / normal;
  state.counters["frames_to_show"] = arrival / n;
  state.SetLabel(target.name());
  room.showPlaceTiles(false);
}
BENCHMARK(BM_PicturesFirstShowFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
