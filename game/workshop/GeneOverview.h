#pragma once
// The strip of the ten genes with the number held of each, read once when the strip is made.
#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class GeneOverview : public jb::Layer {
 public:
  static jb::ScenePtr createScene();
  static std::shared_ptr<GeneOverview> create();
  bool init();
};
