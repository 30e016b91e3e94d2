#include "engine/graphics/Texture.h"

#include <SDL.h>

#include <unordered_map>

#include "engine/platform/View.h"

namespace jb {
namespace {

// Renderers in use, each with the number of its life: an address reused by a later renderer gets
// a new number, so a copy made on the old one is recognised as gone.
struct LiveRenderers {
  std::unordered_map<SDL_Renderer*, uint64_t> generation;
  uint64_t next = 1;
};

LiveRenderers& liveRenderers() {
  // Never destroyed: cached textures may be let go during static destruction.
  static auto* live = new LiveRenderers;
  return *live;
}

uint64_t generationOf(SDL_Renderer* renderer) {
  auto& live = liveRenderers();
  auto [it, added] = live.generation.try_emplace(renderer, 0);
  if (added) it->second = live.next++;
  return it->second;
}

bool copyStillExists(SDL_Renderer* owner, uint64_t generation) {
  const auto& live = liveRenderers().generation;
  auto it = live.find(owner);
  return it != live.end() && it->second == generation;
}

}  // namespace

void Texture::forgetRenderer(SDL_Renderer* renderer) { liveRenderers().generation.erase(renderer); }

Texture::Texture(std::string name, SDL_Surface* surface, bool placeholder)
    : name_(std::move(name)), placeholder_(placeholder) {
  if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    surface = converted;
  }
  surface_ = surface;
  if (surface_) {
    pixelWidth_ = surface_->w;
    pixelHeight_ = surface_->h;
  }
}

Texture::~Texture() {
  if (gpu_ && copyStillExists(gpuOwner_, gpuGeneration_)) SDL_DestroyTexture(gpu_);
  if (surface_) SDL_FreeSurface(surface_);
}

Size Texture::contentSize() const {
  float scale = View::shared().contentScaleFactor();
  return {pixelWidth_ / scale, pixelHeight_ / scale};
}

SDL_Texture* Texture::gpuTexture(SDL_Renderer* renderer) {
  if (!renderer || !surface_) return nullptr;
  const uint64_t generation = generationOf(renderer);
  if (gpu_ && gpuOwner_ == renderer && gpuGeneration_ == generation) return gpu_;
  if (gpu_ && copyStillExists(gpuOwner_, gpuGeneration_)) SDL_DestroyTexture(gpu_);
  gpu_ = SDL_CreateTextureFromSurface(renderer, surface_);
  gpuOwner_ = renderer;
  gpuGeneration_ = generation;
  if (gpu_) {
    SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu_, SDL_ScaleModeLinear);
  }
  return gpu_;
}

uint8_t Texture::alphaAt(int px, int py) const {
  if (!surface_ || px < 0 || py < 0 || px >= pixelWidth_ || py >= pixelHeight_) return 0;
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + py * surface_->pitch;
  return row[px * 4 + 3];
}

}  // namespace jb
