#pragma once
// A picture cut into nine parts by cap insets and stretched to any size: the four corners keep
// their size, the edges stretch along one axis and the centre along both. Frames, popups and the
// scroll bars of lists use it.
//
// Cap insets are the stretchable centre rectangle in design units from the picture's top-left
// corner; an empty rectangle means the centre third in each direction. When the node is smaller
// than its two caps together, the caps shrink in proportion (nothing is drawn inside out).
#include <memory>
#include <string>

#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Node.h"

namespace jb {

class NinePatchSprite : public Node {
 public:
  // A missing picture gives the placeholder (see TextureCache).
  static std::shared_ptr<NinePatchSprite> create(const std::string& fileName, const Rect& capInsets = {});
  static std::shared_ptr<NinePatchSprite> createWithTexture(TexturePtr texture, const Rect& capInsets = {});
  NinePatchSprite();

  // Swaps the picture and keeps the size set with setContentSize / setPreferredSize.
  void setTexture(const std::string& fileName);
  void setTexture(TexturePtr texture);
  const TexturePtr& getTexture() const { return texture_; }
  void setCapInsets(const Rect& capInsets);
  // The insets in use (the default third when none were given).
  Rect getCapInsets() const;
  // The size it is drawn at; starts as the picture's size.
  void setContentSize(Size size) override;
  void setPreferredSize(Size size) { setContentSize(size); }
  Size getPreferredSize() const { return getContentSize(); }
  // The picture's own size in design units.
  Size getOriginalSize() const { return texture_ ? texture_->contentSize() : Size{}; }

  void draw(RenderQueue& queue, const Affine& world, float opacity) override;
  const std::string& pictureName() const override;

 private:
  TexturePtr texture_;
  Rect capInsets_;
  bool sizeSet_ = false;
};

}  // namespace jb
