#pragma once
// The draw list of one frame. Nodes append textured triangles in frame pixels; consecutive
// triangles that share a texture, blend mode and clip rectangle are merged into one batch, which
// a backend submits as one draw call. A quad wholly outside the frame or its clip is left out.
#include <SDL.h>

#include <vector>

#include "engine/graphics/Texture.h"
#include "engine/math/Geometry.h"

namespace jb {

enum class BlendMode { Alpha, Additive };

struct RenderBatch {
  Texture* texture = nullptr;  // never null: solid colours use TextureCache::white()
  BlendMode blend = BlendMode::Alpha;
  int clipIndex = -1;  // index into clips(), -1 for none
  int firstIndex = 0;
  int indexCount = 0;
};

class RenderQueue {
 public:
  void clear();

  // A textured quad: `corners` in design units (bottom-left, bottom-right, top-right, top-left),
  // `uv` the texture rectangle in 0..1 with v = 0 at the top of the picture.
  void addQuad(Texture* texture, const Vec2 corners[4], const float uv[4][2], Color4B colour,
               BlendMode blend = BlendMode::Alpha);
  // Arbitrary triangles with vertices already in frame pixels.
  void addTriangles(Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount, BlendMode blend = BlendMode::Alpha);

  // Clip rectangles nest: a pushed rectangle (design units) is intersected with the current one.
  void pushClip(const Rect& designRect);
  void popClip();

  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<RenderBatch>& batches() const { return batches_; }
  const std::vector<SDL_Rect>& clips() const { return clips_; }
  size_t quadCount() const { return indices_.size() / 6; }

 private:
  RenderBatch& batchFor(Texture* texture, BlendMode blend);
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<RenderBatch> batches_;
  std::vector<SDL_Rect> clips_;
  std::vector<int> clipStack_;
};

// Where a finished draw list goes: an SDL renderer, or a counter in benchmarks.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void submit(const RenderQueue& queue) = 0;
};

}  // namespace jb
