#pragma once
// The shop: items bought and unopened cans sold for money.
#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class ShopOverview : public jb::Layer {
 public:
  static jb::ScenePtr createScene();
  static std::shared_ptr<ShopOverview> create();
  bool init();
};
