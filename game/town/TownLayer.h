#pragma once
// The town screen. Its static members are shared with the other screens and outlive each town
// scene. The walkers, genes, spray and golden perfume come with the town's own features; until
// then no way into a town exists (nothing sets townswich but a town being built), so the bare
// layer below is never shown to a player.
#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace jarbloom {
class ScreenLifecycle;
}

class TownLayer : public jb::Layer {
 public:
  static int stage;                // current town number 1..8
  static bool townswich;           // a town is the running scene
  static bool townDontBackGround;  // returning from the background does not rebuild the town
  // The town screen built last. Weak: a late video or share reward finds it empty once the town
  // has been left.
  static std::weak_ptr<TownLayer> townselfnode;

  static jb::ScenePtr createScene();
  static std::shared_ptr<TownLayer> create();
  bool init();

  // How the application shell and the host's rewards reach the town (game/app/ScreenLifecycle.h).
  static jarbloom::ScreenLifecycle& lifecycle();
  // Rebuilds the town when the application returns from the background.
  static void comeBackBackground();
  // The fever's video was watched (flag false) or the town was shared (flag true). Acts on
  // townselfnode and does nothing while no town runs; RewardMailbox keeps a fever that arrives
  // then until a town runs again.
  static void feaverReward(bool flag);
};
