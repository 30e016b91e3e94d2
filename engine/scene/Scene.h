#pragma once
// The root of what the director shows; its content size is the visible design area.
#include "engine/scene/Node.h"

namespace jb {

class Scene : public Node {
 public:
  static std::shared_ptr<Scene> create();
  // A scene holding one layer, as a screen's createScene() makes it; a layer that failed to
  // build (null) leaves the scene empty rather than crashing the director.
  static std::shared_ptr<Scene> createWith(const NodePtr& layer);
  Scene();
};
using ScenePtr = std::shared_ptr<Scene>;

}  // namespace jb
