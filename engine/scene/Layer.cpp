/*
 * Builds scenes and layers that take the visible size from View when constructed, and draws the
 * solid-colour layer as one quad. LayerColor stores its colour and alpha as the node's colour and
 * opacity, so Node::visit fades it together with its parents before calling draw.
 */
#include "engine/scene/Layer.h"

#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"

namespace jb {

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

std::shared_ptr<Scene> Scene::createWith(const NodePtr& layer) {
  auto scene = create();
  if (layer) scene->addChild(layer);
  return scene;
}

Scene::Scene() {
  // With anchor (0, 0) the position is the bottom-left corner, and scaling or rotation turns about
  // that corner.
  setAnchorPoint({0, 0});
  setContentSize(View::shared().visibleSize());
}

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

Layer::Layer() {
  setAnchorPoint({0, 0});
  setContentSize(View::shared().visibleSize());
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B colour) { return std::make_shared<LayerColor>(colour); }

std::shared_ptr<LayerColor> LayerColor::create(Color4B colour, float width, float height) {
  auto layer = std::make_shared<LayerColor>(colour);
  // Replaces the visible size that the Layer constructor has set.
  layer->setContentSize({width, height});
  return layer;
}

LayerColor::LayerColor(Color4B colour) {
  setColor({colour.r, colour.g, colour.b});
  setOpacity(colour.a);
}

void LayerColor::draw(RenderQueue& queue, const Affine& world, float opacity) {
  const Size s = getContentSize();
  if (opacity <= 0 || s.width <= 0 || s.height <= 0) return;
  const Vec2 corners[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                           world.apply({0, s.height})};
  // Matches the corner order, which starts bottom-left and goes counter-clockwise; v is 1 at the
  // bottom and 0 at the top.
  static const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Color3B c = getColor();
  // Adding 0.5 rounds to the nearest step: opacity 0.5 gives 128.
  queue.addQuad(TextureCache::white().get(), corners, uv, {c.r, c.g, c.b, uint8_t(opacity * 255.0f + 0.5f)});
}

}  // namespace jb
