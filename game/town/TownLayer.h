#pragma once
// The town screen: one of the eight towns, with its walkers, genes, spray and golden perfume.
// Static members are shared with the other screens and outlive each town scene.
#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class TownLayer : public jb::Layer {
 public:
  static int stage;                // current town number 1..8
  static bool townswich;           // a town is the running scene
  static bool townDontBackGround;  // returning from the background does not rebuild the town
  // The town screen built last. Weak: a late video or share reward finds it empty once the town
  // has been left.
  static std::weak_ptr<TownLayer> townselfnode;

  static jb::ScenePtr createScene();

  // Rebuilds the town when the application returns from the background.
  static void comeBackBackground();
  // The fever's video was watched (flag false) or the town was shared (flag true). Acts on
  // townselfnode and does nothing while no town runs; RewardMailbox keeps a fever that arrives
  // then until a town runs again.
  static void feaverReward(bool flag);
};
