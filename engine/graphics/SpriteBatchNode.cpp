/*
 * Makes sprites that hold the batch's own texture pointer, so their quads can merge when drawn in
 * a row.
 */
#include "engine/graphics/SpriteBatchNode.h"

#include "engine/graphics/TextureCache.h"

namespace jb {
std::shared_ptr<SpriteBatchNode> SpriteBatchNode::create(const std::string& fileName, size_t capacity) {
  return createWithTexture(TextureCache::shared().addImage(fileName), capacity);
}

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::createWithTexture(TexturePtr texture, size_t capacity) {
  auto batch = std::make_shared<SpriteBatchNode>();
  batch->texture_ = std::move(texture);
  batch->capacity_ = capacity;
  return batch;
}

std::shared_ptr<Sprite> SpriteBatchNode::createSprite() const { return Sprite::createWithTexture(texture_); }

std::shared_ptr<Sprite> SpriteBatchNode::createSprite(const Rect& rect) const {
  auto sprite = Sprite::createWithTexture(texture_);
  // Has to follow createWithTexture, which sets the rectangle to the whole picture and would
  // overwrite an earlier choice.
  sprite->setTextureRect(rect);
  return sprite;
}

}  // namespace jb
