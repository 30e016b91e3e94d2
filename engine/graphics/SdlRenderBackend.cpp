#include "engine/graphics/SdlRenderBackend.h"

namespace jb {

void SdlRenderBackend::submit(const RenderQueue& queue) {
  drawCalls_ = 0;
  const auto& vertices = queue.vertices();
  const auto& indices = queue.indices();
  int currentClip = -2;
  for (const RenderBatch& batch : queue.batches()) {
    if (batch.indexCount == 0) continue;
    if (batch.clipIndex != currentClip) {
      currentClip = batch.clipIndex;
      if (currentClip < 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
      } else {
        const SDL_Rect& clip = queue.clips()[size_t(currentClip)];
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(renderer_, &clip);
      }
    }
    if (currentClip >= 0) {
      const SDL_Rect& clip = queue.clips()[size_t(currentClip)];
      if (clip.w <= 0 || clip.h <= 0) continue;
    }
    SDL_Texture* texture = batch.texture ? batch.texture->gpuTexture(renderer_) : nullptr;
    if (texture)
      SDL_SetTextureBlendMode(texture, batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices.data(), int(vertices.size()), indices.data() + batch.firstIndex,
                       batch.indexCount);
    ++drawCalls_;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace jb
