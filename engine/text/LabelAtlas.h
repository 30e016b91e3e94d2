#pragma once
// Text drawn from a character-map picture: a grid of equal cells, one character each, in
// character-code order from `startChar`, left to right and then top to bottom (the game's digit
// pictures hold ".", "/", "0".."9" in cells of 68 x 92 pixels).
//
// The content size is (characters x cell width, cell height) in design units; the anchor is the
// bottom-left corner. All cells share one texture, so a label is one batch. A character outside
// the map keeps its place but draws nothing.
#include <memory>
#include <string>

#include "engine/graphics/Texture.h"
#include "engine/scene/Node.h"

namespace jb {

class LabelAtlas : public Node {
 public:
  // `itemWidth` and `itemHeight` are the cell size in the picture's pixels.
  static std::shared_ptr<LabelAtlas> create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                            int itemHeight, int startChar);
  static std::shared_ptr<LabelAtlas> createWithTexture(const std::string& text, TexturePtr charMap, int itemWidth,
                                                       int itemHeight, int startChar);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& displayedText() const override { return text_; }
  const std::string& pictureName() const override;
  const TexturePtr& getTexture() const { return texture_; }

  // The cell of `c` in the picture, in pixels from its top-left corner; false when the map has none.
  bool cellFor(unsigned char c, int& column, int& row) const;

  void draw(RenderQueue& queue, const Affine& world, float opacity) override;

 private:
  void updateSize();

  std::string text_;
  TexturePtr texture_;
  int itemWidth_ = 0, itemHeight_ = 0;
  int startChar_ = 0;
};

}  // namespace jb
