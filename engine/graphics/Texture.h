#pragma once
// A picture in memory.
//
// Two kinds:
//   - made in memory (labels, placeholders, render results): the pixels live in an SDL surface for
//     the texture's whole life, since nothing could make them again;
//   - read from a picture file: the size comes from the file's header, and the pixels are decoded
//     only when something needs them (the first draw, a hit test, a test reading them). Once the
//     GPU copy exists the decoded copy is let go: a busy screen would otherwise hold every picture
//     twice. A renderer that is lost makes the next draw decode the file again.
//
// A large file picture drawn smaller than its pixels goes to the GPU at a detail level: level L
// keeps every 2^L-th pixel in each direction (averaged, so it is what the GPU would sample down to
// anyway), chosen each frame by the renderer from the size the picture is drawn at. A room tile
// seen zoomed out costs a quarter of its full copy; when it is drawn larger the finer copy is
// decoded and uploaded beside the coarse one, which is drawn until the finer one is complete.
//
// Pictures outlive renderers (the cache is shared by every runner a process starts), and
// destroying a renderer frees the GPU copies made on it. So whoever destroys a renderer calls
// Texture::forgetRenderer first: copies made on it are then never used or freed again, even when a
// later renderer happens to get the same address.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Geometry.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace jb {

class TextureSheet;
struct DecodeJob;

// A GPU texture made on one renderer, remembered with the life of that renderer it belongs to.
struct GpuCopy {
  SDL_Texture* texture = nullptr;
  SDL_Renderer* owner = nullptr;
  uint64_t generation = 0;

  bool validOn(SDL_Renderer* renderer) const;
  // True while the texture exists (its renderer was not destroyed since).
  bool alive() const;
  // Binds a new texture made on `renderer`, freeing the old one if its renderer still lives.
  void reset(SDL_Renderer* renderer = nullptr, SDL_Texture* made = nullptr);
  // Takes `other`'s texture (freeing its own), leaving `other` empty.
  void takeFrom(GpuCopy& other);
  ~GpuCopy() { reset(); }
};

class Texture {
 public:
  // Takes ownership of `surface` (converted to RGBA32); kept for the texture's life.
  Texture(std::string name, SDL_Surface* surface, bool placeholder = false);
  // A picture file at `path` of `width` x `height` pixels (read from its header), decoded on use.
  Texture(std::string name, std::string path, int width, int height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  // Size in design units (pixels divided by the content scale factor).
  Size contentSize() const;
  bool isPlaceholder() const { return placeholder_; }
  // True for a picture read from a file (its pixels can be decoded again).
  bool fromFile() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  // The pixels, decoding a file picture now if they are not in memory (kept until next uploaded).
  SDL_Surface* surface() const;
  // True when the decoded pixels are in memory right now.
  bool hasPixels() const { return surface_ != nullptr; }
  // True when pixels fine enough for detail `level` are in memory.
  bool hasPixelsFor(int level) const { return surface_ && surfaceDetail_ <= level; }
  size_t pixelBytes() const { return size_t(pixelWidth_) * size_t(pixelHeight_) * 4; }
  // The GPU texture for `renderer` holding this picture alone, created on first use (and again if
  // the renderer changed).
  SDL_Texture* gpuTexture(SDL_Renderer* renderer);
  // The whole copy on `renderer` as it is now, uploading nothing (null when there is none).
  SDL_Texture* drawnCopy(SDL_Renderer* renderer) const { return gpu_.validOn(renderer) ? gpu_.texture : nullptr; }
  // A whole copy on `renderer`, at any detail level.
  bool hasGpuCopy(SDL_Renderer* renderer) const { return gpu_.validOn(renderer); }
  // Uploads rows of the picture alone to `renderer`, at most `budget` bytes of them (at least one
  // row), taking what it spent off the budget: a large picture may arrive over a few frames.
  // True once a whole copy at the wanted detail (or finer) is on the GPU.
  bool uploadPart(SDL_Renderer* renderer, size_t& budget);

  // Detail levels (see the top of this file). The renderer says each frame which level the
  // picture is drawn at; 0, full detail, is what every picture not told otherwise wants.
  static constexpr int kMaxDetail = 3;
  void setWantedDetail(int level) { wantedDetail_ = level; }
  int wantedDetail() const { return wantedDetail_; }
  // The level of the copy drawn now (meaningful while hasGpuCopy).
  int gpuDetail() const { return gpuDetail_; }
  // True while the copy on `renderer` is missing or coarser than wanted.
  bool needsUpload(SDL_Renderer* renderer) const {
    return !gpu_.validOn(renderer) || gpuDetail_ > wantedDetail_;
  }
  // Decodes the pixels for the wanted level on this thread unless they are in memory.
  void decodeForUpload();
  // Pixels of the picture at `level`, `level` + 1 pixel at most in each direction from whole
  // 2^level blocks: ceil(size / 2^level).
  static int detailSize(int size, int level) { return std::max(1, (size + (1 << level) - 1) >> level); }
  // Alpha of the pixel at (px, py) in texture pixels, top-left origin; 0 outside.
  uint8_t alphaAt(int px, int py) const;

  // Lets go of the decoded pixels of a file picture (they are decoded again when needed).
  void releasePixels();
  // Lets go of every copy, GPU and decoded, as if never drawn (benchmarks of a first draw, and the
  // picture budget).
  void evict();

  // The picture budget's view (PictureBudget): the last frame that drew it or decoded it, and the
  // bytes it holds now (decoded pixels and live GPU copies).
  uint64_t lastDrawn() const { return lastDrawn_; }
  void markDrawn(uint64_t frame) { lastDrawn_ = frame; }
  size_t heldBytes() const;

  // Decoding off the main thread (PictureLoader): a decode under way, and taking its result.
  const std::shared_ptr<DecodeJob>& decodeJob() const { return job_; }
  void setDecodeJob(std::shared_ptr<DecodeJob> job) { job_ = std::move(job); }
  // Moves a finished decode's pixels in; false while it is still under way or there is none.
  bool takeDecoded();
  // Lets go of a finished decode whose pixels are no longer wanted (a finer copy asked for by a
  // zoom that went back out before it arrived), so that it holds no room in the loader.
  void dropFinishedDecode();

  // The sheet this picture is drawn from (TextureSheet), or null when drawn alone.
  TextureSheet* sheet() const { return sheet_; }
  // Where it sits on its sheet, in the sheet's pixels.
  int sheetX() const { return sheetX_; }
  int sheetY() const { return sheetY_; }
  // Which of the sheet's GPU copies holds it (0: none yet).
  uint64_t sheetCopy() const { return sheetCopy_; }
  // Whether it may share a sheet: pictures that live as long as the cache (files, the placeholder
  // cards, the white quad) do; text does not, since it is made again whenever it changes.
  bool sheetable() const { return sheetable_; }
  void setSheetable(bool sheetable) { sheetable_ = sheetable; }

  // `renderer` is about to be destroyed (with every GPU copy made on it).
  static void forgetRenderer(SDL_Renderer* renderer);

 private:
  friend class TextureSheet;
  // Decodes now on this thread; a file that no longer decodes becomes the placeholder card.
  void decodeNow() const;
  void decodeAt(int level) const;
  void adopt(SDL_Surface* decoded, int level) const;
  void dropJob();

  std::string name_;
  std::string path_;  // empty: made in memory
  mutable SDL_Surface* surface_ = nullptr;
  mutable int surfaceDetail_ = 0;  // the level surface_ holds
  GpuCopy gpu_;                    // the whole copy that is drawn
  int gpuDetail_ = 0;
  GpuCopy building_;               // a copy under upload (the first, or a finer one)
  int buildingDetail_ = 0;
  int wantedDetail_ = 0;
  std::shared_ptr<DecodeJob> job_;
  TextureSheet* sheet_ = nullptr;
  int sheetX_ = 0, sheetY_ = 0;
  uint64_t sheetCopy_ = 0;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  int rowsUploaded_ = 0;  // of building_
  mutable uint64_t lastDrawn_ = 0;
  friend class PictureBudget;
  size_t budgetSlot_ = SIZE_MAX;  // index among the budget's pictures
  mutable bool placeholder_ = false;
  bool sheetable_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace jb
