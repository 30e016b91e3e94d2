/*
 * Draws a texture at any size by cutting it into a 3 by 3 grid around the cap rectangle: corners
 * keep their size, edges stretch along one axis and the middle along both. The node follows the
 * picture's size until setContentSize is called, after which the set size stays through texture
 * changes. The cap rectangle is stored as given and resolved against the current picture whenever
 * it is asked for, so insets and texture may be set in either order.
 */
#include "engine/graphics/NinePatchSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/TextureCache.h"

namespace jb {
namespace {
const std::string kNoPicture;
}

std::shared_ptr<NinePatchSprite> NinePatchSprite::create(const std::string& fileName, const Rect& capInsets) {
  return createWithTexture(TextureCache::shared().addImage(fileName), capInsets);
}

std::shared_ptr<NinePatchSprite> NinePatchSprite::createWithTexture(TexturePtr texture, const Rect& capInsets) {
  auto sprite = std::make_shared<NinePatchSprite>();
  sprite->capInsets_ = capInsets;
  sprite->setTexture(std::move(texture));
  return sprite;
}

NinePatchSprite::NinePatchSprite() { setAnchorPoint({0.5f, 0.5f}); }

void NinePatchSprite::setTexture(const std::string& fileName) { setTexture(TextureCache::shared().addImage(fileName)); }

void NinePatchSprite::setTexture(TexturePtr texture) {
  texture_ = std::move(texture);
  // Calls the base version on purpose: this class's own setContentSize would set sizeSet_ and stop
  // later textures from changing the size.
  if (!sizeSet_) Node::setContentSize(getOriginalSize());
}

void NinePatchSprite::setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }

Rect NinePatchSprite::getCapInsets() const {
  const Size pic = getOriginalSize();
  // An empty rectangle at the origin means no insets were given, and the picture is cut into
  // thirds: 30 by 30 gives (10, 10, 10, 10).
  if (capInsets_.size.width <= 0 && capInsets_.size.height <= 0 && capInsets_.origin == Vec2{})
    return Rect(pic.width / 3, pic.height / 3, pic.width / 3, pic.height / 3);
  // Keep the rectangle inside the picture.
  const float x0 = std::clamp(capInsets_.minX(), 0.0f, pic.width), x1 = std::clamp(capInsets_.maxX(), x0, pic.width);
  // The second clamp starts at the first result, so the height cannot turn negative; in a picture
  // 30 high, -5..50 becomes 0..30.
  const float y0 = std::clamp(capInsets_.minY(), 0.0f, pic.height), y1 = std::clamp(capInsets_.maxY(), y0, pic.height);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

void NinePatchSprite::setContentSize(Size size) {
  sizeSet_ = true;
  Node::setContentSize({std::max(0.0f, size.width), std::max(0.0f, size.height)});
}

const std::string& NinePatchSprite::pictureName() const { return texture_ ? texture_->name() : kNoPicture; }

void NinePatchSprite::draw(RenderQueue& queue, const Affine& world, float opacity) {
  if (!texture_ || opacity <= 0) return;
  const Size size = getContentSize(), pic = getOriginalSize();
  if (size.width <= 0 || size.height <= 0 || pic.width <= 0 || pic.height <= 0) return;
  const Rect caps = getCapInsets();
  // Cap widths in the picture: left, right, top, bottom.
  float left = caps.minX(), right = pic.width - caps.maxX();
  // Insets are measured down from the picture's top, so minY is the top cap although node space
  // has y up.
  float top = caps.minY(), bottom = pic.height - caps.maxY();
  if (left + right > size.width) {
    // Shrinks both caps in proportion so that they meet instead of overlapping. Caps of 20 and 10
    // in a width of 15 become 10 and 5, leaving the middle column empty.
    const float k = size.width / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > size.height) {
    const float k = size.height / (top + bottom);
    top *= k;
    bottom *= k;
  }
  // Node-space edges (y up) and the matching texture coordinates (v down).
  const float xs[4] = {0, left, size.width - right, size.width};
  const float ys[4] = {0, bottom, size.height - top, size.height};
  // Uses the unscaled insets, so shrunken caps still show their whole part of the picture,
  // squeezed.
  const float us[4] = {0, caps.minX() / pic.width, caps.maxX() / pic.width, 1};
  const float vs[4] = {1, caps.maxY() / pic.height, caps.minY() / pic.height, 0};
  const Color3B c = getColor();
  const Color4B colour{c.r, c.g, c.b, uint8_t(std::lround(opacity * 255.0f))};
  for (int row = 0; row < 3; ++row) {
    if (ys[row + 1] - ys[row] <= 0) continue;
    for (int col = 0; col < 3; ++col) {
      // Columns without width, from a zero cap or a middle squeezed out, add no quad.
      if (xs[col + 1] - xs[col] <= 0) continue;
      const Vec2 corners[4] = {world.apply({xs[col], ys[row]}), world.apply({xs[col + 1], ys[row]}),
                               world.apply({xs[col + 1], ys[row + 1]}), world.apply({xs[col], ys[row + 1]})};
      const float uv[4][2] = {{us[col], vs[row]}, {us[col + 1], vs[row]}, {us[col + 1], vs[row + 1]},
                              {us[col], vs[row + 1]}};
      queue.addQuad(texture_.get(), corners, uv, colour);
    }
  }
}

}  // namespace jb
