#pragma once
// A picture in memory. Pixels live in an SDL surface (so sizes and hit tests work without a
// screen); the GPU copy is made lazily the first time a renderer draws it.
//
// Pictures outlive renderers (the cache is shared by every runner a process starts), and
// destroying a renderer frees the GPU copies made on it. So whoever destroys a renderer calls
// Texture::forgetRenderer first: copies made on it are then never used or freed again, even when a
// later renderer happens to get the same address.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Geometry.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace jb {

class Texture {
 public:
  // Takes ownership of `surface` (converted to RGBA32).
  Texture(std::string name, SDL_Surface* surface, bool placeholder = false);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  // Size in design units (pixels divided by the content scale factor).
  Size contentSize() const;
  bool isPlaceholder() const { return placeholder_; }
  SDL_Surface* surface() const { return surface_; }
  // The GPU texture for `renderer`, created on first use (and again if the renderer changed).
  SDL_Texture* gpuTexture(SDL_Renderer* renderer);
  // Alpha of the pixel at (px, py) in texture pixels, top-left origin; 0 outside.
  uint8_t alphaAt(int px, int py) const;

  // `renderer` is about to be destroyed (with every GPU copy made on it).
  static void forgetRenderer(SDL_Renderer* renderer);

 private:
  std::string name_;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* gpu_ = nullptr;
  SDL_Renderer* gpuOwner_ = nullptr;
  uint64_t gpuGeneration_ = 0;  // which life of gpuOwner_'s address the copy belongs to
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool placeholder_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace jb
