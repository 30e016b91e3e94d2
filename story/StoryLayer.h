#pragma once
// The opening story, typed out chapter by chapter before the first game.
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class StoryLayer : public jb::Layer {
 public:
  static jb::ScenePtr createScene();
};
