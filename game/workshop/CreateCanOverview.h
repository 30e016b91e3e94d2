#pragma once
// The can workshop: girl types made into cans from genes and money by stirring.
#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class CreateCanOverview : public jb::Layer {
 public:
  // Opened from the room (true, set by every room build) or from the town (false, set by every
  // town build): where closing the workshop leads.
  static bool room;

  static jb::ScenePtr createScene();
  static std::shared_ptr<CreateCanOverview> create();
  bool init();
};
