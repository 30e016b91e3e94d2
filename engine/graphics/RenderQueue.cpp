/*
 * Collects a frame's triangles into shared vertex and index lists, cut into batches in drawing
 * order. Each addition asks batchFor for the open batch, then appends its indices, so a batch is
 * one contiguous run of indices_. Clip rectangles stay in clips_ until clear, while clipStack_
 * holds only the indices of those in force; batches can thus refer to a clip after it is popped.
 */
#include "engine/graphics/RenderQueue.h"

#include <algorithm>

#include "engine/platform/View.h"

namespace jb {

void RenderQueue::clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clips_.clear();
  clipStack_.clear();
  // With bars beside the design area nothing is drawn on them: what lies past the design area's
  // edge (a room panned half off the screen) stays hidden, as it does at a phone's edge.
  const View& view = View::shared();
  if (view.hasBars()) {
    const Rect v = view.viewport();
    // This becomes the bottom of the clip stack, so later clips are intersected with it. Pops must
    // match pushes, or this one is removed too.
    clips_.push_back({int(v.minX()), int(v.minY()), int(v.size.width), int(v.size.height)});
    clipStack_.push_back(0);
  }
}

RenderBatch& RenderQueue::batchFor(Texture* texture, BlendMode blend) {
  // Only the last batch is a candidate for merging: joining an earlier one would change the
  // drawing order and break its contiguous index range.
  int clip = clipStack_.empty() ? -1 : clipStack_.back();
  if (!batches_.empty()) {
    RenderBatch& last = batches_.back();
    if (last.texture == texture && last.blend == blend && last.clipIndex == clip) return last;
  }
  RenderBatch batch;
  batch.texture = texture;
  batch.blend = blend;
  batch.clipIndex = clip;
  // Taken from the current end of indices_, so callers must ask for the batch before they append
  // its indices.
  batch.firstIndex = int(indices_.size());
  batches_.push_back(batch);
  return batches_.back();
}

void RenderQueue::addQuad(Texture* texture, const Vec2 corners[4], const float uv[4][2], Color4B colour,
                          BlendMode blend) {
  const View& view = View::shared();
  // View::designToFrame, with its factors taken once per quad.
  const float sx = view.scaleX(), sy = view.scaleY();
  // Design y runs upwards and frame y downwards, so heights are subtracted from the viewport's
  // bottom edge, its maxY.
  const float left0 = view.viewport().minX(), bottom0 = view.viewport().maxY();
  SDL_FPoint at[4];
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; ++i) {
    at[i] = {left0 + corners[i].x * sx, bottom0 - corners[i].y * sy};
    minX = std::min(minX, at[i].x);
    maxX = std::max(maxX, at[i].x);
    minY = std::min(minY, at[i].y);
    maxY = std::max(maxY, at[i].y);
  }
  // Wholly outside the frame (or the clip): nothing to draw, and no reason to decode its picture.
  float left = 0, top = 0, right = float(view.frameWidth()), bottom = float(view.frameHeight());
  if (!clipStack_.empty()) {
    const SDL_Rect& c = clips_[size_t(clipStack_.back())];
    left = std::max(left, float(c.x));
    top = std::max(top, float(c.y));
    right = std::min(right, float(c.x + c.w));
    bottom = std::min(bottom, float(c.y + c.h));
  }
  // Returning before batchFor keeps a hidden quad from opening a batch, which would also split a
  // run of quads around it.
  if (maxX <= left || minX >= right || maxY <= top || minY >= bottom) return;
  RenderBatch& batch = batchFor(texture, blend);
  int base = int(vertices_.size());
  SDL_Color c{colour.r, colour.g, colour.b, colour.a};
  for (int i = 0; i < 4; ++i) {
    SDL_Vertex v;
    v.position = at[i];
    v.color = c;
    v.tex_coord = {uv[i][0], uv[i][1]};
    vertices_.push_back(v);
  }
  // Two triangles sharing the diagonal from corner 0 to corner 2: with base 8 the indices are 8,
  // 9, 10 and 8, 10, 11. SdlRenderBackend's prepareQuadsForSoftware recognises quads by this exact
  // pattern.
  const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  indices_.insert(indices_.end(), quad, quad + 6);
  batch.indexCount += 6;
}

void RenderQueue::addTriangles(Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend) {
  RenderBatch& batch = batchFor(texture, blend);
  int base = int(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  // The caller's indices count from its own first vertex, so they are shifted to where its
  // vertices landed.
  for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  batch.indexCount += indexCount;
}

void RenderQueue::pushClip(const Rect& designRect) {
  const View& view = View::shared();
  Vec2 topLeft = view.designToFrame({designRect.minX(), designRect.maxY()});
  Vec2 bottomRight = view.designToFrame({designRect.maxX(), designRect.minY()});
  // Rounded outwards so that partly covered pixels stay inside: edges at 10.4 and 20.2 give x = 10
  // and a width of 21 - 10 = 11.
  SDL_Rect r{int(std::floor(topLeft.x)), int(std::floor(topLeft.y)), 0, 0};
  r.w = std::max(0, int(std::ceil(bottomRight.x)) - r.x);
  r.h = std::max(0, int(std::ceil(bottomRight.y)) - r.y);
  if (!clipStack_.empty()) {
    SDL_Rect outer = clips_[size_t(clipStack_.back())];
    SDL_Rect inter;
    // With no overlap the clip becomes empty rather than absent, since an index of -1 would mean
    // unclipped; SdlRenderBackend skips batches whose clip is empty.
    if (!SDL_IntersectRect(&outer, &r, &inter)) inter = {r.x, r.y, 0, 0};
    r = inter;
  }
  clips_.push_back(r);
  clipStack_.push_back(int(clips_.size()) - 1);
}

void RenderQueue::popClip() {
  if (!clipStack_.empty()) clipStack_.pop_back();
}

}  // namespace jb
