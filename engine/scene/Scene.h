#pragma once
// The root of what the director shows; its content size is the visible design area.
#include "engine/scene/Node.h"

namespace jb {

class Scene : public Node {
 public:
  static std::shared_ptr<Scene> create();
  Scene();
};
using ScenePtr = std::shared_ptr<Scene>;

}  // namespace jb
