#include "engine/graphics/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/graphics/PictureBudget.h"
#include "engine/graphics/PictureLoader.h"
#include "engine/graphics/TextureCache.h"
#include "engine/graphics/TextureSheet.h"

namespace jb {
namespace {

// What a batch is drawn from: its sheet, or the picture itself (none: untextured).
const void* drawnFrom(Texture* texture, bool untexturedWhite) {
  if (!texture || (untexturedWhite && texture == TextureCache::white().get())) return nullptr;
  if (TextureSheet* sheet = TextureSheet::sheetFor(*texture)) return sheet;
  return texture;
}

bool clipEmpty(const RenderQueue& queue, int clip) {
  if (clip < 0) return false;
  const SDL_Rect& r = queue.clips()[size_t(clip)];
  return r.w <= 0 || r.h <= 0;
}

// The detail level (Texture) `batch` needs of its picture: the coarsest whose pixels are still at
// least as many as the screen pixels it covers, for the largest of its quads. Each run of six
// indices is a quad or two triangles of one picture mapped without distortion, so the ratio of
// the two boxes is the scale it is drawn at; a rotated quad's box is larger, which errs finer.
int detailFor(const RenderQueue& queue, const RenderBatch& batch, const Texture& picture) {
  if (batch.indexCount % 6 != 0) return 0;
  const auto& vertices = queue.vertices();
  const auto& indices = queue.indices();
  int level = Texture::kMaxDetail;
  bool measured = false;
  for (int first = batch.firstIndex; first < batch.firstIndex + batch.indexCount; first += 6) {
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f, u0 = 1e30f, u1 = -1e30f, v0 = 1e30f, v1 = -1e30f;
    for (int i = first; i < first + 6; ++i) {
      const SDL_Vertex& v = vertices[size_t(indices[size_t(i)])];
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
      u0 = std::min(u0, v.tex_coord.x), u1 = std::max(u1, v.tex_coord.x);
      v0 = std::min(v0, v.tex_coord.y), v1 = std::max(v1, v.tex_coord.y);
    }
    if (x1 - x0 < 1 || y1 - y0 < 1) continue;
    const float texelsPerPixel = std::min((u1 - u0) * float(picture.pixelWidth()) / (x1 - x0),
                                          (v1 - v0) * float(picture.pixelHeight()) / (y1 - y0));
    const int fits = texelsPerPixel >= 2 ? int(std::floor(std::log2(texelsPerPixel))) : 0;
    level = std::min(level, fits);
    measured = true;
  }
  return measured ? std::clamp(level, 0, Texture::kMaxDetail) : picture.wantedDetail();
}

// Only pictures too large for a sheet get detail levels: the small ones cost little and share
// their sheet with others drawn at other sizes.
bool hasDetailLevels(const Texture& picture) {
  return picture.fromFile() && !picture.isPlaceholder() &&
         int64_t(picture.pixelWidth()) * picture.pixelHeight() > TextureSheet::kMaxPixels;
}

// Readies the quads of `batch` for SDL's software renderer. Quads reaching outside `bounds` are cut
// down to the part inside it, their texture coordinates moving with them. Every quad is laid out
// top-left, top-right, bottom-right, bottom-left, so that both triangles share the top-left to
// bottom-right diagonal: only then does SDL take the pair for a rectangle and copy it. Otherwise it
// rasterises two triangles, whose texture mapping drifts by many texels on a large magnified
// picture (the story's full-screen pictures above 640 wide). Only quads as the draw list makes
// them (four corners, two triangles) lying square to the screen are touched.
void prepareQuadsForSoftware(std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, const RenderBatch& batch,
               const SDL_Rect& bounds) {
  const float left = float(bounds.x), top = float(bounds.y), right = float(bounds.x + bounds.w),
              bottom = float(bounds.y + bounds.h);
  for (int first = batch.firstIndex; first + 6 <= batch.firstIndex + batch.indexCount; first += 6) {
    const int b = indices[size_t(first)];
    const int expected[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    if (!std::equal(expected, expected + 6, indices.begin() + first) || b < 0 || size_t(b + 3) >= vertices.size()) continue;
    SDL_Vertex* q = &vertices[size_t(b)];
    float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
      x0 = std::min(x0, q[i].position.x), x1 = std::max(x1, q[i].position.x);
      y0 = std::min(y0, q[i].position.y), y1 = std::max(y1, q[i].position.y);
    }
    bool square = x1 > x0 && y1 > y0;
    for (int i = 0; i < 4 && square; ++i)
      square = (q[i].position.x == x0 || q[i].position.x == x1) && (q[i].position.y == y0 || q[i].position.y == y1);
    if (!square) continue;
    // Texture coordinates at the quad's left/right and top/bottom edges, from the corners there.
    const SDL_Vertex *atLeftTop = nullptr, *atRightBottom = nullptr;
    for (int i = 0; i < 4; ++i) {
      if (q[i].position.x == x0 && q[i].position.y == y0) atLeftTop = &q[i];
      if (q[i].position.x == x1 && q[i].position.y == y1) atRightBottom = &q[i];
    }
    if (!atLeftTop || !atRightBottom) continue;
    const SDL_FPoint uv0 = atLeftTop->tex_coord, uv1 = atRightBottom->tex_coord;
    const float cx0 = std::clamp(x0, left, right), cx1 = std::clamp(x1, left, right);
    const float cy0 = std::clamp(y0, top, bottom), cy1 = std::clamp(y1, top, bottom);
    auto at = [&](float x, float y, SDL_Color color) {
      return SDL_Vertex{{x, y}, color, {uv0.x + (x - x0) / (x1 - x0) * (uv1.x - uv0.x), uv0.y + (y - y0) / (y1 - y0) * (uv1.y - uv0.y)}};
    };
    const SDL_Color color = q[0].color;
    bool uniform = true;
    for (int i = 1; i < 4; ++i) uniform = uniform && std::memcmp(&q[i].color, &color, sizeof color) == 0;
    if (uniform) {
      const SDL_Vertex laidOut[4] = {at(cx0, cy0, color), at(cx1, cy0, color), at(cx1, cy1, color), at(cx0, cy1, color)};
      std::copy(laidOut, laidOut + 4, q);
      continue;
    }
    // Corners of different colours make SDL draw triangles whatever the layout: each corner keeps
    // its place in the list, and with it its colour.
    for (int i = 0; i < 4; ++i) q[i] = at(q[i].position.x == x0 ? cx0 : cx1, q[i].position.y == y0 ? cy0 : cy1, q[i].color);
  }
}

}  // namespace

int drawCallsOf(const RenderQueue& queue, bool untexturedWhite) {
  int calls = 0;
  const void* from = nullptr;
  BlendMode blend = BlendMode::Alpha;
  int clip = -2, end = -1;
  for (const RenderBatch& batch : queue.batches()) {
    if (batch.indexCount == 0 || clipEmpty(queue, batch.clipIndex)) continue;
    const void* source = drawnFrom(batch.texture, untexturedWhite);
    if (calls == 0 || source != from || batch.blend != blend || batch.clipIndex != clip || batch.firstIndex != end)
      ++calls;
    from = source;
    blend = batch.blend;
    clip = batch.clipIndex;
    end = batch.firstIndex + batch.indexCount;
  }
  return calls;
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, Pictures pictures) : renderer_(renderer), pictures_(pictures) {
  // SDL's software renderer maps a texture onto a triangle in fixed point, and a quad that
  // stretches two texels of a large sheet across the screen (a dimming layer, a flash) comes out
  // empty. Solid colour is what those quads mean, so there they are drawn without a texture.
  SDL_RendererInfo info{};
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
              std::string_view(info.name) == "software";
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
  auto hasPixels = [](Texture* t) { return t->hasPixelsFor(t->wantedDetail()); };
  auto waiting = [&](Texture* t) { return t->fromFile() && !hasPixels(t) && !(t->takeDecoded() && hasPixels(t)); };
  if (pictures_ == Pictures::Stream) {
    size_t budget = uploadBudget_;
    for (Texture* t : pending_) {
      // A picture waiting for a finer copy is drawn meanwhile from the coarser one it has.
      const bool drawnMeanwhile = ready(t);
      if (waiting(t)) {
        loader.request(*t);
        if (!drawnMeanwhile) ++leftOut_;
        continue;
      }
      if (!t->fromFile()) {
        upload(*t);
        continue;
      }
      if (budget == 0) {
        if (!drawnMeanwhile) ++leftOut_;  // decoded, uploaded on a later frame
        continue;
      }
      ++uploads_;
      // A picture of its own may go up a part at a time; a sheet's small members go up whole.
      TextureSheet* sheet = TextureSheet::sheetFor(*t);
      const bool whole = sheet ? sheet->upload(*t, renderer_) : t->uploadPart(renderer_, budget);
      if (sheet) budget -= std::min(budget, t->pixelBytes());
      if (!whole && !drawnMeanwhile) ++leftOut_;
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
          t->decodeForUpload();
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
    if (!left.empty() && !progressed && !loader.waitForAny()) left.front()->decodeForUpload();
  }
}

void SdlRenderBackend::submit(const RenderQueue& queue) {
  drawCalls_ = uploads_ = leftOut_ = 0;
  const auto& batches = queue.batches();
  PictureBudget& budget = PictureBudget::shared();
  budget.beginFrame();
  // Every picture this frame names is in use, drawn now or on its way: none of them gives way.
  // The sheets of pictures already placed are marked first, so that pictures new in this frame
  // join the newest sheet when the frame draws from it (TextureSheet::sheetFor) wherever in the
  // frame they come.
  for (const RenderBatch& batch : batches) {
    if (!batch.texture || batch.indexCount == 0) continue;
    batch.texture->markDrawn(budget.frame());
    if (TextureSheet* sheet = batch.texture->sheet()) sheet->markDrawn(budget.frame());
  }
  for (const RenderBatch& batch : batches)
    if (batch.texture && batch.indexCount > 0 && !batch.texture->sheet()) TextureSheet::sheetFor(*batch.texture);
  pending_.clear();
  // This frame's detail for each large picture: the finest any of its batches needs.
  detailed_.clear();
  for (const RenderBatch& batch : batches) {
    if (batch.indexCount == 0 || !batch.texture || !hasDetailLevels(*batch.texture)) continue;
    const int level = detailFor(queue, batch, *batch.texture);
    auto it = std::find_if(detailed_.begin(), detailed_.end(), [&](const auto& d) { return d.first == batch.texture; });
    if (it == detailed_.end())
      detailed_.emplace_back(batch.texture, level);
    else
      it->second = std::min(it->second, level);
  }
  for (auto [picture, level] : detailed_) picture->setWantedDetail(level);
  for (const RenderBatch& batch : batches) {
    if (batch.indexCount == 0 || !batch.texture) continue;
    const bool sheeted = TextureSheet::sheetFor(*batch.texture) != nullptr;
    if (sheeted) {
      if (ready(batch.texture)) continue;
    } else if (!batch.texture->needsUpload(renderer_)) {
      // Drawn from the copy it has: a finer decode it asked for before a zoom went back out is
      // not waited for, and once done it is let go.
      batch.texture->dropFinishedDecode();
      continue;
    }
    if (std::find(pending_.begin(), pending_.end(), batch.texture) == pending_.end()) pending_.push_back(batch.texture);
  }
  if (!pending_.empty()) {
    // Room is made before the new pictures arrive, so that they never come on top of a full budget.
    size_t incoming = 0;
    for (Texture* t : pending_)
      incoming += t->fromFile() ? size_t(Texture::detailSize(t->pixelWidth(), t->wantedDetail())) *
                                      size_t(Texture::detailSize(t->pixelHeight(), t->wantedDetail())) * 4
                                : 0;
    budget.trim(incoming);
    uploadPending();
  }

  vertices_ = queue.vertices();
  const Texture* white = TextureCache::white().get();
  const auto& indices = queue.indices();
  if (software_) {
    // SDL's software renderer reads outside a texture when a textured triangle reaches past
    // the clip rectangle by much (a room tile half off the screen): quads are cut to what shows.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect frame{0, 0, w, h};
    for (const RenderBatch& batch : batches) {
      if (batch.indexCount == 0 || !batch.texture) continue;
      SDL_Rect bounds = frame;
      if (batch.clipIndex >= 0 && !SDL_IntersectRect(&frame, &queue.clips()[size_t(batch.clipIndex)], &bounds)) continue;
      prepareQuadsForSoftware(vertices_, indices, batch, bounds);
    }
  }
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
    const SDL_BlendMode blend = runBlend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (runTexture)
      SDL_SetTextureBlendMode(runTexture, blend);
    else
      SDL_SetRenderDrawBlendMode(renderer_, blend);  // what untextured triangles blend with
    SDL_RenderGeometry(renderer_, runTexture, vertices_.data(), int(vertices_.size()), indices.data() + runFirst,
                       runCount);
    ++drawCalls_;
    runCount = 0;
  };
  for (const RenderBatch& batch : batches) {
    if (batch.indexCount == 0 || clipEmpty(queue, batch.clipIndex)) continue;
    if (!ready(batch.texture)) continue;  // streamed in on a later frame
    SDL_Texture* texture = nullptr;
    if (Texture* picture = batch.texture; picture && !(software_ && picture == white)) {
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
        texture = picture->drawnCopy(renderer_);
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
  if (uploads_ > 0) budget.changed();
  budget.trim();
}

}  // namespace jb
