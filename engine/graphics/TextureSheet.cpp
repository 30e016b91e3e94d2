#include "engine/graphics/TextureSheet.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/graphics/PictureBudget.h"

namespace jb {
namespace {

constexpr int kBorder = 1;  // the edge uploads below are written for one pixel

std::vector<std::unique_ptr<TextureSheet>>& sheets() {
  // Never destroyed: cached textures leave their sheets during static destruction.
  static auto* all = new std::vector<std::unique_ptr<TextureSheet>>;
  return *all;
}

uint64_t nextCopyId() {
  static uint64_t next = 0;
  return ++next;
}

bool gEnabled = true;

}  // namespace

void TextureSheet::setEnabled(bool enabled) { gEnabled = enabled; }

TextureSheet::TextureSheet() {
  skyline_.push_back({0, kWhiteBlock, kWhiteBlock});
  skyline_.push_back({kWhiteBlock, 0, width_ - kWhiteBlock});
}

size_t TextureSheet::count() { return sheets().size(); }

TextureSheet& TextureSheet::at(size_t index) { return *sheets()[index]; }

TextureSheet* TextureSheet::sheetFor(Texture& picture) {
  if (picture.sheet_) return picture.sheet_;
  if (!gEnabled || !picture.sheetable_ || picture.pixelWidth() <= 0 || picture.pixelHeight() <= 0) return nullptr;
  const int w = picture.pixelWidth() + 2 * kBorder, h = picture.pixelHeight() + 2 * kBorder;
  if (w > kWidth || h > kHeight / 2 || w * h > kMaxPixels) return nullptr;
  auto& all = sheets();
  // Only the newest sheet takes pictures, and only while the frame being drawn draws from it:
  // what is first drawn together stays together, and a screen not showing holds a sheet of its
  // own, which can give way whole (PictureBudget).
  const uint64_t frame = PictureBudget::shared().frame();
  if (all.empty() || all.back()->lastDrawn_ < frame || !all.back()->place(picture)) {
    all.push_back(std::unique_ptr<TextureSheet>(new TextureSheet));
    if (!all.back()->place(picture)) return nullptr;
  }
  all.back()->lastDrawn_ = frame;
  return picture.sheet_;
}

bool TextureSheet::place(Texture& picture) {
  while (!tryPlace(picture))
    if (!grow()) return false;
  return true;
}

bool TextureSheet::grow() {
  // Width first: wide sheets suit the header strips and digit maps.
  if (width_ <= height_ && width_ < kWidth) {
    skyline_.push_back({width_, 0, width_});
    width_ *= 2;
  } else if (height_ < kHeight) {
    height_ *= 2;
  } else if (width_ < kWidth) {
    skyline_.push_back({width_, 0, width_});
    width_ *= 2;
  } else {
    return false;
  }
  return true;
}

bool TextureSheet::tryPlace(Texture& picture) {
  // Skyline, bottom-left: the spot whose top is lowest, then leftmost.
  const int w = picture.pixelWidth() + 2 * kBorder, h = picture.pixelHeight() + 2 * kBorder;
  int bestY = height_ + 1, bestX = 0;
  size_t bestIndex = skyline_.size();
  for (size_t i = 0; i < skyline_.size(); ++i) {
    const int x = skyline_[i].x;
    if (x + w > width_) break;
    int y = 0, covered = 0;
    for (size_t j = i; j < skyline_.size() && covered < w; ++j) {
      y = std::max(y, skyline_[j].y);
      covered = skyline_[j].x + skyline_[j].width - x;
    }
    if (y + h <= height_ && y < bestY) {
      bestY = y;
      bestX = x;
      bestIndex = i;
    }
  }
  if (bestIndex == skyline_.size()) return false;
  // Raise the skyline over [bestX, bestX + w).
  std::vector<Segment> next;
  next.reserve(skyline_.size() + 2);
  for (const Segment& s : skyline_) {
    const int end = s.x + s.width;
    if (end <= bestX || s.x >= bestX + w) {
      next.push_back(s);
      continue;
    }
    if (s.x < bestX) next.push_back({s.x, s.y, bestX - s.x});
    if (next.empty() || next.back().x + next.back().width <= bestX) next.push_back({bestX, bestY + h, w});
    if (end > bestX + w) next.push_back({bestX + w, s.y, end - (bestX + w)});
  }
  skyline_ = std::move(next);
  picture.sheet_ = this;
  picture.sheetX_ = bestX + kBorder;
  picture.sheetY_ = bestY + kBorder;
  picture.sheetCopy_ = 0;
  members_.push_back(&picture);
  return true;
}

void TextureSheet::release(Texture& member) {
  member.sheet_ = nullptr;
  members_.erase(std::remove(members_.begin(), members_.end(), &member), members_.end());
  if (!members_.empty()) return;
  auto& all = sheets();
  auto it = std::find_if(all.begin(), all.end(), [&](const auto& s) { return s.get() == this; });
  if (it != all.end()) all.erase(it);  // destroys this
}

void TextureSheet::letGo() {
  for (Texture* member : members_) {
    member->sheet_ = nullptr;
    member->sheetCopy_ = 0;
  }
  members_.clear();
  auto& all = sheets();
  auto it = std::find_if(all.begin(), all.end(), [&](const auto& s) { return s.get() == this; });
  if (it != all.end()) all.erase(it);  // destroys this
}

SDL_Texture* TextureSheet::gpuTexture(SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  const bool valid = gpu_.validOn(renderer);
  if (valid && gpuWidth_ == width_ && gpuHeight_ == height_) return gpu_.texture;
  if (valid && carryOver(renderer)) return gpu_.texture;
  // A texture that can be drawn into, so that it can be carried into a larger one when it grows.
  const bool drawable = SDL_RenderTargetSupported(renderer);
  SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                        drawable ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width_, height_);
  gpu_.reset(renderer, made);
  gpuWidth_ = width_;
  gpuHeight_ = height_;
  PictureBudget::shared().changed();
  // A new copy holds no picture yet; members compare their copy number with this one.
  copyId_ = nextCopyId();
  if (made) {
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    uint8_t white[kWhiteBlock * kWhiteBlock * 4];
    std::memset(white, 0xff, sizeof white);
    const SDL_Rect corner{0, 0, kWhiteBlock, kWhiteBlock};
    SDL_UpdateTexture(made, &corner, white, kWhiteBlock * 4);
  }
  return made;
}

bool TextureSheet::carryOver(SDL_Renderer* renderer) {
  if (!SDL_RenderTargetSupported(renderer)) return false;
  SDL_Texture* made =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (!made) return false;
  // Drawing into a texture resets what is set for the target drawn to before; it is put back.
  SDL_Texture* before = SDL_GetRenderTarget(renderer);
  SDL_Rect viewport, clip;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetViewport(renderer, &viewport);
  SDL_RenderGetClipRect(renderer, &clip);
  const bool clipped = SDL_RenderIsClipEnabled(renderer);
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer, &drawBlend);
  // Replaced, not blended, texel for texel: the pixels arrive exactly as they were uploaded.
  SDL_Texture* old = gpu_.texture;
  SDL_SetTextureBlendMode(old, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(old, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
  const SDL_Rect all{0, 0, gpuWidth_, gpuHeight_};
  bool ok = SDL_SetRenderTarget(renderer, made) == 0;
  if (ok) {
    // The rest of the new texture is never sampled (each picture carries its own border), but is
    // cleared so it is the same on every renderer.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer);
    ok = SDL_RenderCopy(renderer, old, &all, &all) == 0;
  }
  SDL_SetRenderTarget(renderer, before);
  if (before) {
    SDL_RenderSetScale(renderer, scaleX, scaleY);
    SDL_RenderSetViewport(renderer, &viewport);
  }
  SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  SDL_SetRenderDrawBlendMode(renderer, drawBlend);
  if (!ok) {
    SDL_DestroyTexture(made);
    return false;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  // Every member the old copy held is in the new one: the copy number stays.
  gpu_.reset(renderer, made);
  PictureBudget::shared().changed();
  gpuWidth_ = width_;
  gpuHeight_ = height_;
  return true;
}

bool TextureSheet::holds(const Texture& member, SDL_Renderer* renderer) const {
  return member.sheet_ == this && member.sheetCopy_ == copyId_ && gpu_.validOn(renderer);
}

bool TextureSheet::upload(Texture& member, SDL_Renderer* renderer) {
  SDL_Texture* target = gpuTexture(renderer);
  if (!target || member.sheet_ != this) return false;
  const SDL_Surface* pixels = member.surface();
  if (!pixels) return false;
  const int w = member.pixelWidth(), h = member.pixelHeight();
  const auto* src = static_cast<const uint8_t*>(pixels->pixels);
  const int x0 = member.sheetX_, y0 = member.sheetY_;
  // The picture straight from its pixels, then its border: the rows above and below repeat its
  // first and last rows (with the corners), the columns beside it its first and last pixels.
  const SDL_Rect inside{x0, y0, w, h};
  if (SDL_UpdateTexture(target, &inside, src, pixels->pitch) != 0) return false;
  scratch_.resize(size_t(std::max(w + 2 * kBorder, h)) * 4);
  auto edgeRow = [&](int sy, int y) {
    const uint8_t* row = src + size_t(sy) * size_t(pixels->pitch);
    std::memcpy(scratch_.data(), row, 4);
    std::memcpy(scratch_.data() + 4, row, size_t(w) * 4);
    std::memcpy(scratch_.data() + 4 * (1 + w), row + 4 * (w - 1), 4);
    const SDL_Rect at{x0 - kBorder, y, w + 2 * kBorder, 1};
    return SDL_UpdateTexture(target, &at, scratch_.data(), (w + 2 * kBorder) * 4) == 0;
  };
  auto edgeColumn = [&](int sx, int x) {
    for (int y = 0; y < h; ++y) std::memcpy(scratch_.data() + size_t(y) * 4, src + size_t(y) * size_t(pixels->pitch) + size_t(sx) * 4, 4);
    const SDL_Rect at{x, y0, 1, h};
    return SDL_UpdateTexture(target, &at, scratch_.data(), 4) == 0;
  };
  if (!edgeRow(0, y0 - 1) || !edgeRow(h - 1, y0 + h) || !edgeColumn(0, x0 - 1) || !edgeColumn(w - 1, x0 + w)) return false;
  member.sheetCopy_ = copyId_;
  member.releasePixels();
  return true;
}

}  // namespace jb
