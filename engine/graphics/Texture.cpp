#include "engine/graphics/Texture.h"

#include <SDL.h>

#include "engine/platform/View.h"

namespace jb {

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
  if (gpu_) SDL_DestroyTexture(gpu_);
  if (surface_) SDL_FreeSurface(surface_);
}

Size Texture::contentSize() const {
  float scale = View::shared().contentScaleFactor();
  return {pixelWidth_ / scale, pixelHeight_ / scale};
}

SDL_Texture* Texture::gpuTexture(SDL_Renderer* renderer) {
  if (!renderer || !surface_) return nullptr;
  if (gpu_ && gpuOwner_ == renderer) return gpu_;
  if (gpu_) SDL_DestroyTexture(gpu_);
  gpu_ = SDL_CreateTextureFromSurface(renderer, surface_);
  gpuOwner_ = renderer;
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
