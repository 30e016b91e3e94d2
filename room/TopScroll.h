#pragma once
// The main screen: a pan-and-zoom scroll view holding the room, the screen-fixed header and
// popups, and two full-screen tint layers.
#include <memory>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace jb {
class ScrollView;
class LayerColor;
}  // namespace jb

class TopScroll : public jb::Layer {
 public:
  static int roomlevel;        // room level 1..4 the screen was built for
  static bool tutorial5on;     // open in the fixed view of tutorial step 5
  static std::weak_ptr<jb::ScrollView> pScrollView;
  static std::weak_ptr<TopScroll> selfnode;
  static std::weak_ptr<jb::LayerColor> blacklayer;
  static std::weak_ptr<jb::LayerColor> whitelayercolor;
  static std::vector<std::weak_ptr<jb::Node>> displayspritearray;
  static std::vector<std::weak_ptr<jb::Node>> displaybuttonarray;
  static std::vector<std::weak_ptr<jb::Node>> displayParticlearray;

  static jb::ScenePtr createScene();
};
