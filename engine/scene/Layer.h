#pragma once
// Full-screen layers: the base every screen derives from, and a solid-colour layer.
#include "engine/scene/Node.h"

namespace jb {

// Covers the visible area; its origin is the bottom-left corner (anchor 0, 0).
class Layer : public Node {
 public:
  static std::shared_ptr<Layer> create();
  Layer();
};

class LayerColor : public Layer {
 public:
  // Screen-sized by default; width/height in design units when given.
  static std::shared_ptr<LayerColor> create(Color4B colour);
  static std::shared_ptr<LayerColor> create(Color4B colour, float width, float height);
  explicit LayerColor(Color4B colour);
  void draw(RenderQueue& queue, const Affine& world, float opacity) override;
};

}  // namespace jb
