/*
 * Turns a rectangle of a picture into one textured quad for the draw list. The factories all end
 * in setTexture, which resets the rectangle to the whole picture, so a part has to be chosen after
 * the picture. Drawing takes its corners from the node's content size and its texture coordinates
 * from the rectangle.
 */
#include "engine/graphics/Sprite.h"

#include "engine/graphics/TextureCache.h"
#include "engine/platform/View.h"

namespace jb {
namespace {
const std::string kNoPicture;
}

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& fileName) {
  auto sprite = std::make_shared<Sprite>();
  sprite->setTexture(fileName);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& fileName, const Rect& rect) {
  auto sprite = create(fileName);
  sprite->setTextureRect(rect);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
  auto sprite = std::make_shared<Sprite>();
  sprite->setTexture(std::move(texture));
  return sprite;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::setTexture(const std::string& fileName) { setTexture(TextureCache::shared().addImage(fileName)); }

void Sprite::setTexture(TexturePtr texture) {
  texture_ = std::move(texture);
  Size size = texture_ ? texture_->contentSize() : Size{};
  setTextureRect(Rect({0, 0}, size));
}

// Content size follows the rectangle here; a content size set afterwards stretches the part
// instead of showing more of it.
void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  setContentSize(rect.size);
}

void Sprite::draw(RenderQueue& queue, const Affine& world, float opacity) {
  if (!texture_ || opacity <= 0) return;
  const Size s = getContentSize();
  if (s.width <= 0 || s.height <= 0) return;
  const Vec2 corners[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                           world.apply({0, s.height})};
  const Size tex = texture_->contentSize();
  // Design units cancel out: a rectangle from x 50, 100 wide, on a picture 200 wide gives u 0.25
  // to 0.75, and a horizontal flip swaps the two.
  float u0 = tex.width > 0 ? rect_.minX() / tex.width : 0;
  float u1 = tex.width > 0 ? rect_.maxX() / tex.width : 1;
  float v0 = tex.height > 0 ? rect_.minY() / tex.height : 0;  // top of the rectangle
  float v1 = tex.height > 0 ? rect_.maxY() / tex.height : 1;
  if (flipX_) std::swap(u0, u1);
  if (flipY_) std::swap(v0, v1);
  // Corner 0 is the node's origin and takes v1, the bottom of the rectangle, because v grows
  // downwards from the picture's top.
  const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  const Color3B c = getColor();
  queue.addQuad(texture_.get(), corners, uv, {c.r, c.g, c.b, uint8_t(opacity * 255.0f + 0.5f)}, blend_);
}

const std::string& Sprite::pictureName() const { return texture_ ? texture_->name() : kNoPicture; }

}  // namespace jb
