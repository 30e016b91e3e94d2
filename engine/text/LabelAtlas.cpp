/*
 * Draws a string as up to one quad per byte, each cut from a grid picture. The factories store the
 * picture, cell size and start code and then set the content size, a step setString repeats. draw
 * asks cellFor for each byte's column and row and turns them into texture coordinates, so no
 * layout is stored between draws.
 */
#include "engine/text/LabelAtlas.h"

#include <cmath>

#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/View.h"

namespace jb {
namespace {
// pictureName returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoPicture;
}

std::shared_ptr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                               int itemHeight, int startChar) {
  return createWithTexture(text, TextureCache::shared().addImage(charMapFile), itemWidth, itemHeight, startChar);
}

std::shared_ptr<LabelAtlas> LabelAtlas::createWithTexture(const std::string& text, TexturePtr charMap, int itemWidth,
                                                          int itemHeight, int startChar) {
  auto label = std::make_shared<LabelAtlas>();
  label->texture_ = std::move(charMap);
  // A negative cell size becomes 0, which the other methods treat as having no grid.
  label->itemWidth_ = std::max(0, itemWidth);
  label->itemHeight_ = std::max(0, itemHeight);
  label->startChar_ = startChar;
  label->text_ = text;
  label->updateSize();
  return label;
}

void LabelAtlas::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  updateSize();
}

void LabelAtlas::updateSize() {
  const float scale = View::shared().contentScaleFactor();
  if (itemWidth_ <= 0 || itemHeight_ <= 0 || text_.empty()) {
    setContentSize({0, 0});
    return;
  }
  // One cell per byte: "12/5" in 68-pixel cells at a scale factor of 2 is 4 * 68 / 2 = 136 units
  // wide.
  setContentSize({float(text_.size()) * itemWidth_ / scale, itemHeight_ / scale});
}

const std::string& LabelAtlas::pictureName() const { return texture_ ? texture_->name() : kNoPicture; }

bool LabelAtlas::cellFor(unsigned char c, int& column, int& row) const {
  if (!texture_ || itemWidth_ <= 0 || itemHeight_ <= 0) return false;
  const int columns = texture_->pixelWidth() / itemWidth_;
  const int rows = texture_->pixelHeight() / itemHeight_;
  // With startChar_ '.' (46), '5' (53) has index 7; in a picture 5 cells wide that is column 2,
  // row 1.
  const int index = int(c) - startChar_;
  if (columns <= 0 || index < 0 || index >= columns * rows) return false;
  column = index % columns;
  row = index / columns;
  return true;
}

void LabelAtlas::draw(RenderQueue& queue, const Affine& world, float opacity) {
  if (!texture_ || opacity <= 0 || text_.empty() || itemWidth_ <= 0 || itemHeight_ <= 0) return;
  const float scale = View::shared().contentScaleFactor();
  const float w = itemWidth_ / scale, h = itemHeight_ / scale;
  const float tw = float(texture_->pixelWidth()), th = float(texture_->pixelHeight());
  const Color3B c = getColor();
  const Color4B colour{c.r, c.g, c.b, uint8_t(std::lround(opacity * 255.0f))};
  for (size_t i = 0; i < text_.size(); ++i) {
    int column = 0, row = 0;
    if (!cellFor(static_cast<unsigned char>(text_[i]), column, row)) continue;
    const float x = i * w;
    const Vec2 corners[4] = {world.apply({x, 0}), world.apply({x + w, 0}), world.apply({x + w, h}),
                             world.apply({x, h})};
    const float u0 = column * itemWidth_ / tw, u1 = (column + 1) * itemWidth_ / tw;
    const float v0 = row * itemHeight_ / th, v1 = (row + 1) * itemHeight_ / th;
    // v grows downwards in the picture, so the bottom corners take v1, the lower edge of the cell.
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    queue.addQuad(texture_.get(), corners, uv, colour);
  }
}

}  // namespace jb
