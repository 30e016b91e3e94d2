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
#include <utility>
#include <vector>

#include "engine/graphics/RenderQueue.h"

namespace jb {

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
  // Solid colour quads go out without a texture (SDL's software renderer), each run its own call.
  bool drawsColourUntextured() const { return software_; }

 private:
  bool ready(Texture* texture) const;
  bool upload(Texture& texture);
  void uploadPending();

  SDL_Renderer* renderer_;
  Pictures pictures_;
  size_t uploadBudget_ = size_t(1) << 20;
  // SDL's software renderer: solid colour drawn untextured, quads cut to what shows.
  bool software_ = false;
  int drawCalls_ = 0, uploads_ = 0, leftOut_ = 0;
  std::vector<Texture*> pending_;
  std::vector<std::pair<Texture*, int>> detailed_;
  std::vector<SDL_Vertex> vertices_;
};

// The SDL_RenderGeometry calls `queue` makes when submitted with every picture in place: runs of
// batches on one texture or sheet, one blend mode and one clip.
// `untexturedWhite`: solid colour drawn without a texture (SdlRenderBackend::drawsColourUntextured).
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
