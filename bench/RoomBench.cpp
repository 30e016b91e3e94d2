// The room at its busiest: level 4 with 40 grown girls (bodies, blinking eyes and mouths, all with
// their idle animation), the turtle and the robot cleaner with a rider each, launched through the
// real game on a prepared saved state.
//   - the engine cost of one frame: game step (actions, the room's per-frame step) and building the
//     batched draw list into a counting sink;
//   - one frame drawn offscreen at 640 x 1136 against raw SDL calls for the same quads;
//   - one room build (a new main screen, as every return to the room makes).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "data/SaveKeys.h"
#include "desktop/Runner.h"
#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/SdlRenderBackend.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "room/RoomLayer.h"
#include "room/TopScroll.h"

using namespace jb;
namespace K = SaveKeys;

namespace {

constexpr double kEpoch = 1768467600;

class BusyRoom {
 public:
  BusyRoom() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("jarbloom-roombench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    RunnerOptions ro;
    ro.headless = true;
    ro.softwareRenderer = true;
    ro.saveDir = dir_.string();
    ro.contentDir = JB_CONTENT_DIR;
    ro.clock = kEpoch;
    ro.seed = 12345;
    {
      // The first launch seeds the saved state; then the room is written over it.
      Runner first(ro);
      if (!first.start(app_)) return;
      auto& s = KeyValueStore::shared();
      s.setBool(K::key(K::endstory), true);
      for (const auto* t : {&K::tutorial2, &K::tutorial3, &K::tutorial4, &K::tutorial5, &K::tutorial6})
        s.setBool(K::key(*t), true);
      s.setInt(K::key(K::stagelevel), 4);
      s.setInt(K::key(K::gametimer), int(kEpoch));
      for (int slot = 1; slot <= RoomLayer::kSlots; ++slot) {
        const int column = (slot - 1) % 8, row = (slot - 1) / 8;
        s.setBool(K::key(K::emptyCan, slot), true);
        s.setInt(K::key(K::putCanLevel, slot), 4);
        s.setInt(K::key(K::putcantype, slot), (slot - 1) % 29 + 1);
        s.setFloat(K::key(K::canPositionX, slot), float(640 + column * 150 + (row % 2) * 60));
        s.setFloat(K::key(K::canPositionY, slot), float(260 + row * 210));
      }
      s.setBool(K::key(K::putTurtle, 3), true);
      s.setBool(K::key(K::turtleSwich), true);
      s.setBool(K::key(K::putRunba, 5), true);
      s.setBool(K::key(K::runbaSwich), true);
      s.setInt(K::key(K::amountPutCan), 40);
      s.setFloat(K::key(K::myScale), 0.28f);
      s.setFloat(K::key(K::myPositonX), -42);
      s.setFloat(K::key(K::myPositionY), 0);
      s.flush();
    }
    KeyValueStore::closeShared();
    runner_ = std::make_unique<Runner>(ro);
    ok_ = runner_->start(app_);
    if (ok_) runner_->stepFrames(2);
    ok_ = ok_ && RoomLayer::roomlayernode.lock() && RoomLayer::roomlayernode.lock()->eyeSprites.size() == 40;
  }
  ~BusyRoom() {
    runner_.reset();
    KeyValueStore::closeShared();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }

 private:
  GameApp app_;
  std::filesystem::path dir_;
  std::unique_ptr<Runner> runner_;
  bool ok_ = false;
};

void BM_RoomFrame(benchmark::State& state) {
  BusyRoom room;
  if (!room.ok()) {
    state.SkipWithError("the room did not build");
    return;
  }
  RenderQueue queue;
  CountingRenderBackend sink;
  for (auto _ : state) {
    Director::shared().mainLoopStep(1 / 60.0f);
    queue.clear();
    Director::shared().drawScene(queue);
    sink.submit(queue);
    benchmark::DoNotOptimize(queue.vertices().data());
  }
  state.counters["draw_calls"] = double(sink.drawCalls) / sink.frames;
  state.counters["quads"] = double(queue.quadCount());
  state.counters["actions"] = double(Director::shared().getActionManager().totalActions());
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMicrosecond);

// Arg 0: SDL's software renderer on a 640 x 1136 surface. Arg 1: the "offscreen" video driver's
// OpenGL renderer, skipped where it cannot start. Each frame ends by reading one pixel back, so the
// drawing is really done inside the measured time.
struct Offscreen {
  explicit Offscreen(bool gl) {
    if (gl) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
      video = true;
      window = SDL_CreateWindow("bench", 0, 0, 640, 1136, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
      if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    } else {
      surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGBA32);
      renderer = SDL_CreateSoftwareRenderer(surface);
    }
  }
  ~Offscreen() {
    if (renderer) {
      Texture::forgetRenderer(renderer);
      SDL_DestroyRenderer(renderer);
    }
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const char* name() const {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "none";
  }
  void finish() const {
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
  }
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

void BM_RoomDrawOffscreen(benchmark::State& state) {
  // The room first: its runner shuts SDL down when it goes, so the target must go before it (the
  // target forgets its texture copies as it goes).
  BusyRoom room;
  if (!room.ok()) {
    state.SkipWithError("the room did not build");
    return;
  }
  Offscreen target(state.range(0) == 1);
  if (!target.renderer) {
    state.SkipWithError("no offscreen OpenGL renderer here");
    return;
  }
  RenderQueue queue;
  SdlRenderBackend backend(target.renderer);
  for (auto _ : state) {
    Director::shared().mainLoopStep(1 / 60.0f);
    SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
    SDL_RenderClear(target.renderer);
    queue.clear();
    Director::shared().drawScene(queue);
    backend.submit(queue);
    target.finish();
  }
  state.counters["draw_calls"] = backend.lastDrawCalls();
  state.SetLabel(target.name());
}
BENCHMARK(BM_RoomDrawOffscreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same quads straight to SDL: no scene graph, no actions, no draw list.
void BM_RoomDrawRawSdlBaseline(benchmark::State& state) {
  BusyRoom room;
  if (!room.ok()) {
    state.SkipWithError("the room did not build");
    return;
  }
  Offscreen target(state.range(0) == 1);
  if (!target.renderer) {
    state.SkipWithError("no offscreen OpenGL renderer here");
    return;
  }
  RenderQueue queue;
  Director::shared().drawScene(queue);
  const std::vector<SDL_Vertex> vertices = queue.vertices();
  const std::vector<int> indices = queue.indices();
  const std::vector<SDL_Rect> clips = queue.clips();
  struct Run {
    SDL_Texture* texture;
    int clip, first, count;
  };
  std::vector<Run> runs;
  for (const RenderBatch& b : queue.batches())
    runs.push_back({b.texture->gpuTexture(target.renderer), b.clipIndex, b.firstIndex, b.indexCount});
  for (auto _ : state) {
    SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
    SDL_RenderClear(target.renderer);
    // The room is drawn inside its scroll view's rectangle, so the baseline clips the same way.
    int current = -2;
    for (const Run& r : runs) {
      if (r.clip != current) {
        current = r.clip;
        SDL_RenderSetClipRect(target.renderer, current < 0 ? nullptr : &clips[size_t(current)]);
      }
      SDL_RenderGeometry(target.renderer, r.texture, vertices.data(), int(vertices.size()), indices.data() + r.first,
                         r.count);
    }
    SDL_RenderSetClipRect(target.renderer, nullptr);
    target.finish();
  }
  state.counters["draw_calls"] = double(runs.size());
  state.SetLabel(target.name());
}
BENCHMARK(BM_RoomDrawRawSdlBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A whole room build from the saved state: 40 slots, zones, decorations, controls.
void BM_RoomBuild(benchmark::State& state) {
  BusyRoom room;
  if (!room.ok()) {
    state.SkipWithError("the room did not build");
    return;
  }
  for (auto _ : state) {
    Director::shared().replaceScene(TopScroll::createScene());
    Director::shared().mainLoopStep(1 / 60.0f);
  }
}
BENCHMARK(BM_RoomBuild)->Unit(benchmark::kMillisecond);

}  // namespace
