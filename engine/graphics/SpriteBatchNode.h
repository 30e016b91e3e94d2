#pragma once
// A parent for many sprites cut from one picture (tiles, digits, sparkles).
//
// The draw list already merges consecutive quads that share a texture, blend mode and clip into
// one draw call, so sprites drawn one after another from the same picture are batched wherever
// they live in the tree. This node keeps the familiar API: it names the shared texture and makes
// sprites from it, and its children (added with addChild as usual) draw as one batch as long as
// they are sprites of that texture with the same blend mode and no other drawing between them.
// It draws nothing itself; the capacity is only a hint and is not a limit.
#include <memory>
#include <string>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Node.h"

namespace jb {

class SpriteBatchNode : public Node {
 public:
  static constexpr size_t kDefaultCapacity = 29;

  // A missing picture gives the placeholder (see TextureCache).
  static std::shared_ptr<SpriteBatchNode> create(const std::string& fileName, size_t capacity = kDefaultCapacity);
  static std::shared_ptr<SpriteBatchNode> createWithTexture(TexturePtr texture, size_t capacity = kDefaultCapacity);

  const TexturePtr& getTexture() const { return texture_; }
  void setTexture(TexturePtr texture) { texture_ = std::move(texture); }
  size_t getCapacity() const { return capacity_; }

  // A new sprite showing the whole picture, or the part `rect` (design units from the top-left);
  // the caller adds it to this node.
  std::shared_ptr<Sprite> createSprite() const;
  std::shared_ptr<Sprite> createSprite(const Rect& rect) const;

 private:
  TexturePtr texture_;
  size_t capacity_ = kDefaultCapacity;
};

}  // namespace jb
