#pragma once
// Sheets: large GPU textures that many small pictures share, packed at run time in the order they
// are first drawn, so what a screen draws together lands on one sheet and draws in one call.
//
// The layout is the engine's own (no renderer needed): a picture gets its place when first drawn
// and keeps it, so the batching is known before anything is submitted. Each sheet's GPU copy is
// made per renderer and filled picture by picture as they are uploaded; a lost renderer refills a
// new copy. Every picture keeps its own name and Texture: only where its pixels live changes.
//
// Each picture is stored with a one-pixel border repeating its edge pixels, so filtering at its
// edge reads the picture's own colours, as a texture of its own (clamped at the edge) would.
//
// A sheet starts small and doubles (width, then height) up to kWidth x kHeight as pictures are
// placed on it: a screen that draws a few pictures pays for a few, not for a whole empty sheet.
// Placed pictures keep their spot when it grows; the GPU copy is carried into the larger texture
// by drawing it there 1:1 (or, where a renderer cannot draw into a texture, filled again).
//
// Every sheet keeps a small white block in its corner, so solid colour drawn between a sheet's
// pictures (a dimming layer over a popup, a flash) comes from the same texture and joins their
// draw call. It is sampled only at its middle: linear filtering reads white there, and SDL's
// software renderer, which works out texel positions in 32-bit integers that overflow for a large
// triangle far into a texture, gets a texel position of about 2.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/Texture.h"

namespace jb {

class TextureSheet {
 public:
  // Wide rather than square: the header strips and digit maps of a screen fit beside its sprites.
  static constexpr int kWidth = 2048, kHeight = 1024;
  // The size a new sheet starts at (grown as far as its first picture needs).
  static constexpr int kStartSize = 256;
  // Larger pictures (with their border) draw from textures of their own: a room tile or a
  // full-screen card would take a sheet to itself.
  static constexpr int kMaxPixels = 512 * 512;

  // The sheet `picture` draws from, placing it on its first call; null when it draws alone.
  static TextureSheet* sheetFor(Texture& picture);
  // Sheets that hold at least one picture.
  static size_t count();
  // The sheet at `index` (below count()), oldest first.
  static TextureSheet& at(size_t index);
  // Off: pictures not yet placed draw from textures of their own (comparisons of the two ways).
  static void setEnabled(bool enabled);

  // The sheet's GPU texture on `renderer`, made when missing (then empty: members upload again).
  SDL_Texture* gpuTexture(SDL_Renderer* renderer);
  // True when `member`'s pixels are in the sheet's GPU copy on `renderer`.
  bool holds(const Texture& member, SDL_Renderer* renderer) const;
  // Copies `member`'s pixels into the GPU copy (decoding them first if they are not in memory),
  // then lets a file picture's decoded copy go. False when there is no GPU copy or no pixels.
  bool upload(Texture& member, SDL_Renderer* renderer);
  // `member` goes: the sheet goes with its last member.
  void release(Texture& member);

  // The picture budget's view (PictureBudget): the last frame that drew from the sheet and the
  // bytes of its live GPU copy.
  uint64_t lastDrawn() const { return lastDrawn_; }
  void markDrawn(uint64_t frame) { lastDrawn_ = frame; }
  size_t heldBytes() const { return gpu_.alive() ? size_t(gpuWidth_) * size_t(gpuHeight_) * 4 : 0; }
  // Lets the sheet go, GPU copy and layout: its members are placed again when next drawn, beside
  // what is drawn with them then. Kept, the layout of a long session would scatter a screen's
  // pictures over many sheets, each held whole for the few it draws. Destroys this.
  void letGo();

  // The sheet's size now, in pixels (its GPU copy is brought to it when next asked for).
  int width() const { return width_; }
  int height() const { return height_; }

  // `u`, `v` of the member's own picture (0..1) to the sheet's.
  float u(const Texture& member, float u) const { return (member.sheetX() + u * member.pixelWidth()) / float(width_); }
  float v(const Texture& member, float v) const { return (member.sheetY() + v * member.pixelHeight()) / float(height_); }
  // The texture coordinates of the middle of the white block.
  float whiteU() const { return float(kWhiteBlock / 2) / float(width_); }
  float whiteV() const { return float(kWhiteBlock / 2) / float(height_); }
  static constexpr int kWhiteBlock = 4;

 private:
  struct Segment {
    int x, y, width;  // the skyline: the lowest free row over [x, x + width)
  };
  TextureSheet();
  bool place(Texture& picture);
  bool tryPlace(Texture& picture);
  bool grow();
  // Moves the GPU copy on `renderer` to a texture of the sheet's size now; false when it must be
  // filled again.
  bool carryOver(SDL_Renderer* renderer);

  int width_ = kStartSize, height_ = kStartSize;
  int gpuWidth_ = 0, gpuHeight_ = 0;  // of gpu_
  std::vector<Segment> skyline_;
  std::vector<Texture*> members_;
  GpuCopy gpu_;
  uint64_t copyId_ = 0;
  uint64_t lastDrawn_ = 0;
  std::vector<uint8_t> scratch_;  // a border row or column on its way up
};

}  // namespace jb
