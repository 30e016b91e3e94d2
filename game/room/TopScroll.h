#pragma once
// The main screen: a pan-and-zoom scroll view holding the room, the screen-fixed header and
// popups, and two full-screen tint layers.
#include <memory>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"

namespace jb {
class LayerColor;
class TouchListener;
}  // namespace jb
class RoomLayer;

class TopScroll : public jb::Layer, public jb::ScrollViewDelegate {
 public:
  static int roomlevel;        // room level 1..4 the screen was built for
  static bool tutorial5on;     // open in the fixed view of tutorial step 5
  static std::weak_ptr<jb::ScrollView> pScrollView;
  static std::weak_ptr<TopScroll> selfnode;
  static std::weak_ptr<jb::LayerColor> blacklayer;
  static std::weak_ptr<jb::LayerColor> whitelayercolor;

  static jb::ScenePtr createScene();
  static std::shared_ptr<TopScroll> create();
  bool init();

  // The view is stored when the room is left or the application goes to the background, not on
  // every change: a flush per frame of panning would be wasted work.
  void scrollViewDidScroll(jb::ScrollView*) override {}
  void scrollViewDidZoom(jb::ScrollView*) override {}

  // Forwards touches to the room layer; off until the room has been up for 0.1 s.
  std::shared_ptr<jb::TouchListener> touchListener;
  jb::Size visibleSize;
  std::shared_ptr<jb::ScrollView> scrollView;
  std::weak_ptr<RoomLayer> room;
};
