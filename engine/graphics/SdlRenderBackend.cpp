#include "engine/graphics/SdlRenderBackend.h"

#include <algorithm>

#include "engine/graphics/PictureLoader.h"
#include "engine/graphics/TextureSheet.h"

namespace jb {
namespace {

// What a batch is drawn from: its sheet, or the picture itself.
const void* drawnFrom(Texture* texture) {
  if (!texture) return nullptr;
  if (TextureSheet* sheet = TextureSheet::sheetFor(*texture)) return sheet;
  return texture;
}

bool clipEmpty(const RenderQueue& queue, int clip) {
  if (clip < 0) return false;
  const SDL_Rect& r = queue.clips()[size_t(clip)];
  return r.w <= 0 || r.h <= 0;
}

}  // namespace

int drawCallsOf(const RenderQueue& queue) {
  int calls = 0;
  const void* from = nullptr;
  BlendMode blend = BlendMode::Alpha;
  int clip = -2, end = -1;
  for (const RenderBatch& batch : queue.batches()) {
    if (batch.indexCount == 0 || clipEmpty(queue, batch.clipIndex)) continue;
    const void* source = drawnFrom(batch.texture);
    if (calls == 0 || source != from || batch.blend != blend || batch.clipIndex != clip || batch.firstIndex != end)
      ++calls;
    from = source;
    blend = batch.blend;
    clip = batch.clipIndex;
    end = batch.firstIndex + batch.indexCount;
  }
  return calls;
}

bool SdlRenderBackend::ready(Texture* texture) const {
  if (!texture) return true;
  if (TextureSheet* sheet = TextureSheet::sheetFor(*texture)) return sheet->holds(*texture, renderer_);
  return texture->hasGpuCopy(renderer_);
}

bool SdlRenderBackend::upload(Texture& texture) {
  ++uploads_;
  if (TextureSheet* sheet = TextureSheet::sheetFor(texture)) return sheet->upload(texture, renderer_);
  return texture.gpuTexture(renderer_) != nullptr;
}

void SdlRenderBackend::uploadPending() {
  auto& loader = PictureLoader::shared();
  // Pictures made in memory have their pixels already: they go up now in either way.
  auto waiting = [&](Texture* t) { return t->fromFile() && !t->hasPixels() && !t->takeDecoded(); };
  if (pictures_ == Pictures::Stream) {
    size_t budget = uploadBudget_;
    for (Texture* t : pending_) {
      if (waiting(t)) {
        loader.request(*t);
        ++leftOut_;
        continue;
      }
      if (!t->fromFile()) {
        upload(*t);
        continue;
      }
      if (budget == 0) {
        ++leftOut_;  // decoded, uploaded on a later frame
        continue;
      }
      ++uploads_;
      // A picture of its own may go up a part at a time; a sheet's small members go up whole.
      TextureSheet* sheet = TextureSheet::sheetFor(*t);
      const bool whole = sheet ? sheet->upload(*t, renderer_) : t->uploadPart(renderer_, budget);
      if (sheet) budget -= std::min(budget, t->pixelBytes());
      if (!whole) ++leftOut_;
    }
    return;
  }
  // Complete: every decode starts at once (up to the loader's cap), and each picture is uploaded
  // as soon as its pixels arrive, so the decoded copies do not pile up.
  std::vector<Texture*> left = pending_;
  while (!left.empty()) {
    bool progressed = false;
    for (auto it = left.begin(); it != left.end();) {
      Texture* t = *it;
      if (waiting(t)) {
        if (!loader.request(*t) && loader.outstanding() == 0) {
          // Nothing under way and no room: decode it here (only a picture larger than the cap).
          t->surface();
        } else {
          ++it;
          continue;
        }
      }
      upload(*t);
      it = left.erase(it);
      progressed = true;
    }
    // Nothing under way that could free room (results waiting for pictures not drawn now): this
    // frame decodes the next one itself.
    if (!left.empty() && !progressed && !loader.waitForAny()) left.front()->surface();
  }
}

void SdlRenderBackend::submit(const RenderQueue& queue) {
  drawCalls_ = uploads_ = leftOut_ = 0;
  const auto& batches = queue.batches();
  pending_.clear();
  for (const RenderBatch& batch : batches) {
    if (batch.indexCount == 0 || ready(batch.texture)) continue;
    if (std::find(pending_.begin(), pending_.end(), batch.texture) == pending_.end()) pending_.push_back(batch.texture);
  }
  if (!pending_.empty()) uploadPending();

  vertices_ = queue.vertices();
  const auto& indices = queue.indices();
  int currentClip = -2;
  SDL_Texture* runTexture = nullptr;
  BlendMode runBlend = BlendMode::Alpha;
  int runClip = -2, runFirst = 0, runCount = 0;
  auto flush = [&] {
    if (runCount == 0) return;
    if (runClip != currentClip) {
      currentClip = runClip;
      SDL_RenderSetClipRect(renderer_, runClip < 0 ? nullptr : &queue.clips()[size_t(runClip)]);
    }
    if (runTexture)
      SDL_SetTextureBlendMode(runTexture, runBlend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, runTexture, vertices_.data(), int(vertices_.size()), indices.data() + runFirst,
                       runCount);
    ++drawCalls_;
    runCount = 0;
  };
  for (const RenderBatch& batch : batches) {
    if (batch.indexCount == 0 || clipEmpty(queue, batch.clipIndex)) continue;
    if (!ready(batch.texture)) continue;  // streamed in on a later frame
    SDL_Texture* texture = nullptr;
    if (Texture* picture = batch.texture) {
      if (TextureSheet* sheet = TextureSheet::sheetFor(*picture)) {
        texture = sheet->gpuTexture(renderer_);
        // A batch's vertices were added while it was the open batch: one contiguous range.
        int lo = indices[size_t(batch.firstIndex)], hi = lo;
        for (int i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
          lo = std::min(lo, indices[size_t(i)]);
          hi = std::max(hi, indices[size_t(i)]);
        }
        for (int k = lo; k <= hi; ++k) {
          SDL_FPoint& uv = vertices_[size_t(k)].tex_coord;
          uv = {sheet->u(*picture, uv.x), sheet->v(*picture, uv.y)};
        }
      } else {
        texture = picture->gpuTexture(renderer_);
      }
    }
    const bool joins = runCount > 0 && texture == runTexture && batch.blend == runBlend &&
                       batch.clipIndex == runClip && batch.firstIndex == runFirst + runCount;
    if (!joins) {
      flush();
      runTexture = texture;
      runBlend = batch.blend;
      runClip = batch.clipIndex;
      runFirst = batch.firstIndex;
    }
    runCount += batch.indexCount;
  }
  flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace jb
