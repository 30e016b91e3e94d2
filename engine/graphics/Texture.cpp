/*
 * Holds a picture's decoded pixels and its copies on the GPU, and moves it from one to the other.
 * Pixels of a file come in through decodeAt or a finished worker job (takeDecoded) and are handed
 * to adopt, which fits them to the size already laid out. uploadPart then sends rows into
 * building_; once the last row is in, that copy replaces gpu_ and a file's decoded pixels are let
 * go. A process-wide table of renderer lives decides whether a GPU copy still exists before it is
 * used or freed.
 */
#include "engine/graphics/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/graphics/PictureBudget.h"
#include "engine/graphics/PictureLoader.h"
#include "engine/graphics/TextureCache.h"
#include "engine/graphics/TextureSheet.h"
#include "engine/platform/View.h"
#include "engine/system/Log.h"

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

// Registers a renderer on first sight. Numbers start at 1 and are not reused: if an address held
// life 1, was forgotten and comes back, it gets 2, and copies stamped 1 no longer match.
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

bool GpuCopy::validOn(SDL_Renderer* renderer) const {
  return texture && renderer && owner == renderer && copyStillExists(owner, generation);
}

bool GpuCopy::alive() const { return texture && copyStillExists(owner, generation); }

void GpuCopy::reset(SDL_Renderer* renderer, SDL_Texture* made) {
  if (texture && copyStillExists(owner, generation)) SDL_DestroyTexture(texture);
  texture = made;
  owner = renderer;
  generation = renderer ? generationOf(renderer) : 0;
}

void GpuCopy::takeFrom(GpuCopy& other) {
  // Taking from itself would free the texture and then empty the only record of it.
  if (&other == this) return;
  if (texture && copyStillExists(owner, generation)) SDL_DestroyTexture(texture);
  texture = other.texture;
  owner = other.owner;
  generation = other.generation;
  // Emptied so that the other copy's destructor does not free the texture now held here.
  other.texture = nullptr;
  other.owner = nullptr;
  other.generation = 0;
}

void Texture::forgetRenderer(SDL_Renderer* renderer) { liveRenderers().generation.erase(renderer); }

Texture::Texture(std::string name, SDL_Surface* surface, bool placeholder)
    : name_(std::move(name)), placeholder_(placeholder), sheetable_(placeholder) {
  // alphaAt and uploadPart count on four bytes a pixel with alpha last.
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

Texture::Texture(std::string name, std::string path, int width, int height)
    : name_(std::move(name)), path_(std::move(path)), pixelWidth_(width), pixelHeight_(height), sheetable_(true) {
  PictureBudget::shared().enrol(*this);
}

Texture::~Texture() {
  if (fromFile()) PictureBudget::shared().leave(*this);
  if (sheet_) sheet_->release(*this);
  dropJob();
  gpu_.reset();
  building_.reset();
  if (surface_) SDL_FreeSurface(surface_);
}

Size Texture::contentSize() const {
  float scale = View::shared().contentScaleFactor();
  return {pixelWidth_ / scale, pixelHeight_ / scale};
}

void Texture::adopt(SDL_Surface* decoded, int level) const {
  if (!decoded) {
    // The card counts as full detail, so hasPixelsFor holds for every level and the file is not
    // decoded again while the card is in memory.
    level = 0;
    // The header read but the pixels do not: the card stands in at the size already laid out.
    logWarningOnce("picture:" + name_, "picture \"" + name_ + "\" does not decode: drawing a placeholder");
    placeholder_ = true;
    TexturePtr card = TextureCache::makePlaceholder(name_);
    decoded = card->surface() ? SDL_ConvertSurfaceFormat(card->surface(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!decoded) return;
  }
  const int w = detailSize(pixelWidth_, level), h = detailSize(pixelHeight_, level);
  if (decoded->w != w || decoded->h != h) {
    SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (fitted) {
      // Without blending the scaled copy takes the alpha as it is, instead of mixing the picture
      // into the blank surface.
      SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
      SDL_BlitScaled(decoded, nullptr, fitted, nullptr);
    }
    SDL_FreeSurface(decoded);
    decoded = fitted;
  }
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = decoded;
  surfaceDetail_ = decoded ? level : 0;
  // Just decoded for this frame: not the first to go.
  lastDrawn_ = std::max(lastDrawn_, PictureBudget::shared().frame());
  PictureBudget::shared().changed();
}

// A GPU copy is counted from its detail level: 1024 x 512 pixels at level 1 is 512 x 256 x 4 =
// 524288 bytes.
size_t Texture::heldBytes() const {
  size_t bytes = surface_ ? size_t(surface_->h) * size_t(surface_->pitch) : 0;
  if (gpu_.alive())
    bytes += size_t(detailSize(pixelWidth_, gpuDetail_)) * size_t(detailSize(pixelHeight_, gpuDetail_)) * 4;
  if (building_.alive())
    bytes += size_t(detailSize(pixelWidth_, buildingDetail_)) * size_t(detailSize(pixelHeight_, buildingDetail_)) * 4;
  return bytes;
}

void Texture::decodeNow() const { decodeAt(0); }

void Texture::decodeAt(int level) const {
  if (path_.empty() || hasPixelsFor(level)) return;
  // A decode already under way on a worker is waited for rather than repeated.
  if (job_ && PictureLoader::shared().wait(*job_)) {
    const_cast<Texture*>(this)->takeDecoded();
    // The job may have been for a coarser level than this one, in which case the file is decoded
    // again below.
    if (hasPixelsFor(level)) return;
  }
  adopt(PictureLoader::decodeFile(path_, level), level);
}

void Texture::decodeForUpload() { decodeAt(wantedDetail_); }

// True means the job was used up, even when its pixels were dropped because those in memory are as
// fine or finer. A failed decode leads to the placeholder only when no pixels are held.
bool Texture::takeDecoded() {
  if (!job_ || !job_->done.load(std::memory_order_acquire)) return false;
  SDL_Surface* decoded = job_->result;
  const int level = job_->level;
  // Cleared before the job is let go, since the pixels now belong to this texture.
  job_->result = nullptr;
  dropJob();
  if (!surface_ || level < surfaceDetail_) {
    adopt(decoded, level);
  } else if (decoded) {
    SDL_FreeSurface(decoded);
  }
  return true;
}

void Texture::dropFinishedDecode() {
  if (job_ && job_->done.load(std::memory_order_acquire)) dropJob();
}

SDL_Surface* Texture::surface() const {
  decodeNow();
  return surface_;
}

void Texture::releasePixels() {
  if (path_.empty() || !surface_) return;
  PictureLoader::shared().dispose(surface_);
  surface_ = nullptr;
  surfaceDetail_ = 0;
}

void Texture::evict() {
  gpu_.reset();
  building_.reset();
  releasePixels();
  dropJob();
  // The picture keeps its place on the sheet but counts as being on none of its GPU copies.
  if (sheet_) sheetCopy_ = 0;
}

void Texture::dropJob() {
  if (!job_) return;
  PictureLoader::shared().taken(*job_);
  job_.reset();
}

SDL_Texture* Texture::gpuTexture(SDL_Renderer* renderer) {
  size_t unlimited = SIZE_MAX;
  return uploadPart(renderer, unlimited) ? gpu_.texture : nullptr;
}

bool Texture::uploadPart(SDL_Renderer* renderer, size_t& budget) {
  if (!renderer) return false;
  if (!needsUpload(renderer)) {
    building_.reset();  // a finer copy no longer wanted
    return true;
  }
  // Carry on with the copy under way when its pixels are still here; else start one from the
  // pixels for the wanted level (a picture made in memory has only its full pixels).
  const bool carryOn = building_.validOn(renderer) && surface_ && surfaceDetail_ == buildingDetail_;
  if (!carryOn) {
    decodeAt(wantedDetail_);
    if (!surface_) return false;
    SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, surface_->w,
                                          surface_->h);
    building_.reset(renderer, made);
    // The level actually in memory, which may be finer than the wanted one.
    buildingDetail_ = surfaceDetail_;
    rowsUploaded_ = 0;
    if (!made) return false;
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  }
  SDL_Surface* pixels = surface_;
  const size_t rowBytes = size_t(pixels->w) * 4;
  const size_t left = size_t(pixels->h - rowsUploaded_);
  // At least one row goes, so a small budget still makes progress. With 1200-byte rows, a budget
  // of 5000 sends 4 rows and leaves 200; a budget of 1000 sends 1 row and leaves 0.
  const int rows = int(std::clamp(budget / rowBytes, size_t(1), left));
  const SDL_Rect part{0, rowsUploaded_, pixels->w, rows};
  if (SDL_UpdateTexture(building_.texture, &part,
                        static_cast<const uint8_t*>(pixels->pixels) + size_t(rowsUploaded_) * size_t(pixels->pitch),
                        pixels->pitch) != 0)
    return false;
  rowsUploaded_ += rows;
  budget -= std::min(budget, size_t(rows) * rowBytes);
  if (rowsUploaded_ < pixels->h) return false;
  // Swapped only when whole, so the older copy stays drawable until then.
  gpu_.takeFrom(building_);
  gpuDetail_ = buildingDetail_;
  // The GPU holds the picture now; a file picture can be decoded again if the renderer goes.
  releasePixels();
  // Still false when the wanted level became finer during the upload; the next call starts that
  // finer copy.
  return !needsUpload(renderer);
}

// Bounds are those of the full picture, so surface() is used to bring in full detail even if
// coarser pixels are held.
uint8_t Texture::alphaAt(int px, int py) const {
  if (px < 0 || py < 0 || px >= pixelWidth_ || py >= pixelHeight_) return 0;
  const SDL_Surface* s = surface();
  if (!s) return 0;
  const auto* row = static_cast<const uint8_t*>(s->pixels) + py * s->pitch;
  return row[px * 4 + 3];
}

}  // namespace jb
