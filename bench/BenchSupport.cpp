/*
 * Runs the Director's current scene through several measured paths: into a counting sink, through
 * the engine onto an SDL renderer, from geometry captured once, or the last two in turn. The
 * engine paths keep one order: step the Director, empty the queue, draw the scene into it, submit
 * it. A RawFrame holds whatever scene is running when it is constructed, so the scene must be up
 * first. prepareSave comes before all this and leaves a written store behind for a later launch.
 */
#include "bench/BenchSupport.h"

#include <chrono>

#include "desktop/Runner.h"
#include "engine/graphics/Texture.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/SaveKeys.h"
#include "engine/scene/Director.h"

using namespace jb;

namespace jbbench {

Offscreen::Offscreen(bool gl) {
  if (gl) {
    // SDL reads the hint when the video subsystem starts, so it comes first. If that start fails,
    // every member keeps its null or false default and the destructor has nothing to undo.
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

Offscreen::~Offscreen() {
  if (renderer) {
    // Destroying a renderer also frees its SDL textures, so Texture is told while the pointer is
    // still valid. The window and surface go after the renderer that draws to them.
    Texture::forgetRenderer(renderer);
    SDL_DestroyRenderer(renderer);
  }
  if (window) SDL_DestroyWindow(window);
  if (surface) SDL_FreeSurface(surface);
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Offscreen::ready(benchmark::State& state) const {
  if (renderer) return true;
  state.SkipWithError("no offscreen OpenGL renderer here");
  return false;
}

const char* Offscreen::name() const {
  SDL_RendererInfo info{};
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "none";
}

void Offscreen::finish() const {
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  benchmark::DoNotOptimize(pixel);
}

RawFrame::RawFrame(SDL_Renderer* renderer) : renderer_(renderer) {
  RenderQueue queue;
  Director::shared().drawScene(queue);
  // The queue ends with this constructor, so the frame keeps its own arrays. The runs hold bare
  // texture pointers, which must stay alive as long as draw() is called.
  vertices_ = queue.vertices();
  indices_ = queue.indices();
  clips_ = queue.clips();
  for (const RenderBatch& b : queue.batches())
    runs_.push_back({b.texture->gpuTexture(renderer), b.clipIndex, b.firstIndex, b.indexCount});
}

void RawFrame::draw() const {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // A scene without clips makes no clip calls at all, so its raw frame is only the geometry.
  int current = clips_.empty() ? -1 : -2;
  for (const Run& r : runs_) {
    // With clips present, current starts at -2, so a first run with clip -1 still resets the
    // rectangle. Runs with clips 0, 0, -1 make two clip calls, not three.
    if (r.clip != current) {
      current = r.clip;
      SDL_RenderSetClipRect(renderer_, current < 0 ? nullptr : &clips_[size_t(current)]);
    }
    // Indices refer to the whole vertex array, so each run passes all vertices and only moves its
    // index window: first 6 and count 12 draw indices 6 to 17.
    SDL_RenderGeometry(renderer_, r.texture, vertices_.data(), int(vertices_.size()), indices_.data() + r.first,
                       r.count);
  }
  // The clip rectangle is renderer state that outlasts this call, and runEngineOverRaw draws an
  // engine frame on the same renderer next.
  if (!clips_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
}

void stepAndDraw(RenderQueue& queue, RenderBackend& sink) {
  Director::shared().mainLoopStep(1 / 60.0f);
  queue.clear();
  Director::shared().drawScene(queue);
  sink.submit(queue);
}

namespace {

// Clears to the same black as RawFrame::draw and ends with finish(), so engine and raw timings
// both include the clear and the readback.
void clearAndDraw(const Offscreen& target, RenderQueue& queue, SdlRenderBackend& backend) {
  Director::shared().mainLoopStep(1 / 60.0f);
  SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
  SDL_RenderClear(target.renderer);
  queue.clear();
  Director::shared().drawScene(queue);
  backend.submit(queue);
  target.finish();
}

}  // namespace

void runCountedFrames(benchmark::State& state) {
  RenderQueue queue;
  CountingRenderBackend sink;
  for (auto _ : state) {
    stepAndDraw(queue, sink);
    benchmark::DoNotOptimize(queue.vertices().data());
  }
  // Calls are averaged over the sink's frames, while quads describes just the last frame, since
  // stepAndDraw empties the queue each time.
  state.counters["draw_calls"] = double(sink.drawCalls) / sink.frames;
  state.counters["quads"] = double(queue.quadCount());
}

void runOffscreenFrames(benchmark::State& state, const Offscreen& target) {
  RenderQueue queue;
  SdlRenderBackend backend(target.renderer);
  for (auto _ : state) clearAndDraw(target, queue, backend);
  state.counters["draw_calls"] = backend.lastDrawCalls();
  state.SetLabel(target.name());
}

void runRawFrames(benchmark::State& state, const Offscreen& target, const RawFrame& raw) {
  for (auto _ : state) {
    raw.draw();
    target.finish();
  }
  state.counters["draw_calls"] = double(raw.drawCalls());
  state.SetLabel(target.name());
}

void runEngineOverRaw(benchmark::State& state, const Offscreen& target, const RawFrame& raw) {
  using Clock = std::chrono::steady_clock;
  RenderQueue queue;
  SdlRenderBackend backend(target.renderer);
  Clock::duration engineTime{}, rawTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    clearAndDraw(target, queue, backend);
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
  // Divides the summed times, so long frames weigh more than in a mean of per-frame ratios: 300 ms
  // over 250 ms gives 1.2.
  state.counters["ratio"] =
      std::chrono::duration<double>(engineTime).count() / std::chrono::duration<double>(rawTime).count();
  state.SetLabel(target.name());
}

jb::RunnerOptions launchOptions(const std::string& saveDir) {
  return jb::RunnerOptions::offscreen(saveDir, JB_CONTENT_DIR, kEpoch, 12345);
}

bool prepareSave(jb::Application& app, const jb::RunnerOptions& ro,
                 const std::function<void(jb::KeyValueStore&)>& write) {
  namespace K = jarbloom::keys;
  {
    // The inner block ends this runner before the shared store is closed.
    jb::Runner first(ro);
    if (!first.start(app)) return false;
    auto& s = jb::KeyValueStore::shared();
    s.setBool(K::key(K::endstory), true);
    for (const auto* t : {&K::tutorial2, &K::tutorial3, &K::tutorial4, &K::tutorial5, &K::tutorial6})
      s.setBool(K::key(*t), true);
    // The epoch, 1768467600, still fits a 32-bit int, whose limit is 2147483647.
    s.setInt(K::key(K::gametimer), int(kEpoch));
    write(s);
    s.flush();
  }
  jb::KeyValueStore::closeShared();
  return true;
}

}  // namespace jbbench
