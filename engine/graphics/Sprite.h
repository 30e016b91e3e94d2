#pragma once
// A picture on screen. Its content size is the picture's size in design units (pixels divided by
// the content scale factor); the anchor defaults to the centre.
#include <string>

#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Node.h"

namespace jb {

class Sprite : public Node {
 public:
  static std::shared_ptr<Sprite> create();
  // From a picture file, through the texture cache; a missing file gives the placeholder.
  static std::shared_ptr<Sprite> create(const std::string& fileName);
  // A part of a picture: `rect` in design units from the picture's top-left corner.
  static std::shared_ptr<Sprite> create(const std::string& fileName, const Rect& rect);
  static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture);

  Sprite();
  // Swaps the picture; the content size follows the new picture.
  void setTexture(const std::string& fileName);
  void setTexture(TexturePtr texture);
  const TexturePtr& getTexture() const { return texture_; }
  // Texture rectangle in design units from the top-left corner.
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return rect_; }
  void setFlippedX(bool flipped) { flipX_ = flipped; }
  void setFlippedY(bool flipped) { flipY_ = flipped; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  void setBlendMode(BlendMode mode) { blend_ = mode; }

  void draw(RenderQueue& queue, const Affine& world, float opacity) override;
  const std::string& pictureName() const override;

 private:
  TexturePtr texture_;
  Rect rect_;
  bool flipX_ = false, flipY_ = false;
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace jb
