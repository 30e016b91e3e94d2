#pragma once
// Submits a draw list to an SDL renderer: one SDL_RenderGeometry call per batch.
#include "engine/graphics/RenderQueue.h"

namespace jb {

class SdlRenderBackend : public RenderBackend {
 public:
  explicit SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {}
  void submit(const RenderQueue& queue) override;
  int lastDrawCalls() const { return drawCalls_; }

 private:
  SDL_Renderer* renderer_;
  int drawCalls_ = 0;
};

// Counts what would be drawn (benchmarks of the engine's own cost).
class CountingRenderBackend : public RenderBackend {
 public:
  void submit(const RenderQueue& queue) override {
    drawCalls += int(queue.batches().size());
    vertices += int64_t(queue.vertices().size());
    ++frames;
  }
  int drawCalls = 0;
  int64_t vertices = 0;
  int frames = 0;
};

}  // namespace jb
