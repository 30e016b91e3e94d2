#pragma once
// Pieces the engine and room benchmarks share: an offscreen SDL target, the raw-SDL frame that
// draws the running scene's quads with no engine in between, and the benchmark loops that draw
// through the engine, raw, or both in turn.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop/RunnerOptions.h"

#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/SdlRenderBackend.h"

namespace jb {
class Application;
class KeyValueStore;
}  // namespace jb

namespace jbbench {

// The benchmarks' game launches: headless, SDL's software renderer, the built content, a fixed
// clock and seed, on `saveDir`.
inline constexpr double kEpoch = 1768467600;
jb::RunnerOptions launchOptions(const std::string& saveDir);
// The first launch on the options' save folder seeds the saved state; the story is then marked
// seen, every tutorial done and the room's clocks stored now, and `write` writes what the
// benchmark needs over that. False when the game did not start.
bool prepareSave(jb::Application& app, const jb::RunnerOptions& ro,
                 const std::function<void(jb::KeyValueStore&)>& write);

// false: SDL's software renderer on a 640 x 1136 surface (no GPU, the same everywhere).
// true: SDL's "offscreen" video driver with its OpenGL renderer (Mesa llvmpipe through EGL), as
// the headless runner prefers; no renderer where it cannot start. finish() reads one pixel back,
// so queued GL work is really done inside the measured time.
struct Offscreen {
  explicit Offscreen(bool gl);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;
  // Skips the benchmark, with the reason, where there is no renderer.
  bool ready(benchmark::State& state) const;
  const char* name() const;
  void finish() const;

  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// The running scene's quads, taken once, submitted straight to SDL: one geometry call per run of
// one texture, with no scene graph, no actions and no draw list. Clips (a scroll view's
// rectangle) are applied as the engine applies them.
class RawFrame {
 public:
  explicit RawFrame(SDL_Renderer* renderer);
  void draw() const;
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

// One game frame of the running scene: a step, then its draw list built into `queue` and handed
// to `sink`.
void stepAndDraw(jb::RenderQueue& queue, jb::RenderBackend& sink);

// The running scene's frames into a counting sink; counters draw_calls and quads.
void runCountedFrames(benchmark::State& state);
// The running scene's frames drawn on `target`; counter draw_calls, label the renderer.
void runOffscreenFrames(benchmark::State& state, const Offscreen& target);
// `raw` drawn on `target` again and again; counter draw_calls, label the renderer.
void runRawFrames(benchmark::State& state, const Offscreen& target, const RawFrame& raw);
// An engine frame and a raw frame in turn, so that a machine whose load changes from second to
// second weighs on both alike; counters engine_ms, raw_ms and ratio (engine over raw).
void runEngineOverRaw(benchmark::State& state, const Offscreen& target, const RawFrame& raw);

}  // namespace jbbench
