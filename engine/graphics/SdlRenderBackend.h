#pragma once
// Submits a draw list to an SDL renderer.
//
// Consecutive batches whose pictures share a sheet (TextureSheet), blend mode and clip go out as
// one SDL_RenderGeometry call; texture coordinates are moved onto the sheet on the way.
//
// Pictures without a GPU copy yet are decoded (on worker threads, PictureLoader) and uploaded
// here, on the renderer's thread. Two ways:
//   - Complete: the frame waits until every picture it names is uploaded (screenshots, tests);
//   - Stream: the frame never waits for a decode, and uploads at most a byte budget of pictures
//     (a large one in parts over several frames); a picture not wholly uploaded is left out of
//     this frame and shows a few frames later. So the frame that first shows a screenful of large
//     pictures costs about what any frame costs.
// Large pictures get the detail level (Texture) the size they are drawn at needs; one that comes
// to be drawn larger is drawn from its coarser copy until the finer one is uploaded (Stream), or
// waited for (Complete).
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/graphics/RenderQueue.h"

namespace jb {

class TextureSheet;

// What one batch of a draw list is drawn from.
struct DrawSource {
  TextureSheet* sheet = nullptr;  // a sheet (its white block, for solid colour)
  Texture* alone = nullptr;       // else a picture's own texture; neither: untextured
  bool colour = false;            // solid colour (the white picture)
  bool drawn = false;             // false: not drawn at all this frame
  const void* from() const { return sheet ? static_cast<const void*>(sheet) : alone; }
};

// Decides the DrawSource of every batch of `queue`. With `joinSheets`, solid colour takes the
// sheet of the batch before it, else of the one after it, when it can go out in one call with
// that batch. Solid colour drawn on its own is drawn from the white picture, or with
// `untexturedAlone` without a texture. `drawn`: whether a batch is drawn this frame (its pictures
// are in).
void planSources(const RenderQueue& queue, bool joinSheets, bool untexturedAlone,
                 const std::function<bool(const RenderBatch&)>& drawn, std::vector<DrawSource>& out);

class SdlRenderBackend : public RenderBackend {
 public:
  enum class Pictures { Complete, Stream };

  explicit SdlRenderBackend(SDL_Renderer* renderer, Pictures pictures = Pictures::Complete);
  void submit(const RenderQueue& queue) override;
  int lastDrawCalls() const { return drawCalls_; }
  // Pictures uploaded in the last submit, and those it left out for want of their pixels.
  int lastUploads() const { return uploads_; }
  int lastLeftOut() const { return leftOut_; }
  // Stream: the bytes of decoded pictures uploaded per submit (at least one picture goes).
  void setUploadBudget(size_t bytes) { uploadBudget_ = bytes; }
  void setPictures(Pictures pictures) { pictures_ = pictures; }
  // Solid colour is drawn from the white block of the sheet its neighbours draw from, joining
  // their call. Off, it is drawn on its own, each run its own call: on SDL's software renderer
  // without a texture (comparisons of the two ways).
  void setColourFromSheets(bool on) { colourFromSheets_ = on; }
  bool drawsColourUntextured() const { return software_ && !colourFromSheets_; }

 private:
  bool ready(Texture* texture) const;
  bool upload(Texture& texture);
  void uploadPending();

  SDL_Renderer* renderer_;
  Pictures pictures_;
  size_t uploadBudget_ = size_t(1) << 20;
  // SDL's software renderer: quads cut to what shows.
  bool software_ = false;
  bool colourFromSheets_ = true;
  int drawCalls_ = 0, uploads_ = 0, leftOut_ = 0;
  std::vector<Texture*> pending_;
  std::vector<std::pair<Texture*, int>> detailed_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<DrawSource> sources_;
  std::vector<SDL_Vertex> split_;  // software: triangles cut so that SDL's texel arithmetic fits
};

// Starts decoding, on the workers, the pictures `queue` draws that are not in memory yet, at the
// detail each is drawn at: a frame drawn later finds them decoded or on their way. Needs no
// renderer (the launch's first frame, while one is being made).
void requestDecodes(const RenderQueue& queue);

// The SDL_RenderGeometry calls `queue` makes when submitted with every picture in place: runs of
// batches on one texture or sheet, one blend mode and one clip.
// `untexturedWhite`: solid colour drawn on its own, without a texture, never joining a sheet's
// call (SdlRenderBackend::drawsColourUntextured).
int drawCallsOf(const RenderQueue& queue, bool untexturedWhite = false);

// Counts what would be drawn (benchmarks of the engine's own cost).
class CountingRenderBackend : public RenderBackend {
 public:
  void submit(const RenderQueue& queue) override {
    drawCalls += drawCallsOf(queue);
    vertices += int64_t(queue.vertices().size());
    ++frames;
  }
  int drawCalls = 0;
  int64_t vertices = 0;
  int frames = 0;
};

}  // namespace jb
