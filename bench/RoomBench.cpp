// The room at its busiest: level 4 with 40 grown girls (bodies, blinking eyes and mouths, all with
// their idle animation), the turtle and the robot cleaner with a rider each, launched through the
// real game on a prepared saved state.
//   - the engine cost of one frame: game step (actions, the room's per-frame step) and building the
//     batched draw list into a counting sink;
//   - one frame drawn offscreen at 640 x 1136 against raw SDL calls for the same quads;
//   - one room build (a new main screen, as every return to the room makes).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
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

// The same quads straight to SDL: no scene graph, no actions, no draw list. The room is drawn
// inside its scroll view's rectangle, so the raw frame clips the same way.
class RawFrame {
 public:
  RawFrame(SDL_Renderer* renderer) : renderer_(renderer) {
    RenderQueue queue;
    Director::shared().drawScene(queue);
    vertices_ = queue.vertices();
    indices_ = queue.indices();
    clips_ = queue.clips();
    for (const RenderBatch& b : queue.batches())
      runs_.push_back({b.texture->gpuTexture(renderer), b.clipIndex, b.firstIndex, b.indexCount});
  }
  void draw() const {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int current = -2;
    for (const Run& r : runs_) {
      if (r.clip != current) {
        current = r.clip;
        SDL_RenderSetClipRect(renderer_, current < 0 ? nullptr : &clips_[size_t(current)]);
      }
      SDL_RenderGeometry(renderer_, r.texture, vertices_.data(), int(vertices_.size()), indices_.data() + r.first,
                         r.count);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  size_t drawCalls() const { return runs_.size(); }

 private:
  struct Run {
    SDL_Texture* texture;
    int clip, first, count;
  };
  SDL_Renderer* renderer_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_Rect> clips_;
  std::vector<Run> runs_;
};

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
  RawFrame raw(target.renderer);
  for (auto _ : state) {
    raw.draw();
    target.finish();
  }
  state.counters["draw_calls"] = double(raw.drawCalls());
  state.SetLabel(target.name());
}
BENCHMARK(BM_RoomDrawRawSdlBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both in one loop, a frame of each in turn, so that a machine whose load changes from second to
// second weighs on both alike; the ratio is the engine's frame time over the raw frame time.
void BM_RoomDrawEngineOverRaw(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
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
  RawFrame raw(target.renderer);
  RenderQueue queue;
  SdlRenderBackend backend(target.renderer);
  Clock::duration engineTime{}, rawTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Director::shared().mainLoopStep(1 / 60.0f);
    SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
    SDL_RenderClear(target.renderer);
    queue.clear();
    Director::shared().drawScene(queue);
    backend.submit(queue);
    target.finish();
    const auto t1 = Clock::now();
    raw.draw();
    target.finish();
    const auto t2 = Clock::now();
    engineTime += t1 - t0;
    rawTime += t2 - t1;
  }
  const double n = double(state.iterations());
  state.counters["engine_ms"] = std::chrono::duration<double, std::milli>(engineTime).count() / n;
  state.counters["raw_ms"] = std::chrono::duration<double, std::milli>(rawTime).count() / n;
  state.counters["ratio"] =
      std::chrono::duration<double>(engineTime).count() / std::chrono::duration<double>(rawTime).count();
  state.SetLabel(target.name());
}
BENCHMARK(BM_RoomDrawEngineOverRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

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
