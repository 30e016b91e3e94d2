#pragma once
// The main screen: a pan-and-zoom scroll view holding the room, the screen-fixed header and
// popups, and two full-screen tint layers.
#include <memory>
#include <vector>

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
  // The reveal display's pieces, so that closing it can remove them.
  static std::vector<std::shared_ptr<jb::Node>> displayspritearray;
  static std::vector<std::shared_ptr<jb::Node>> displaybuttonarray;
  static std::vector<std::shared_ptr<jb::Node>> displayParticlearray;
  // True while the room shows the default view in place of a saved one it could not show, and
  // the player has not moved it since: the saved values are then left as they are.
  static bool showingReplacedView;

  static jb::ScenePtr createScene();
  static std::shared_ptr<TopScroll> create();
  bool init();

  // The view is stored when the room is left or the application goes to the background, not on
  // every change: a flush per frame of panning would be wasted work.
  void scrollViewDidScroll(jb::ScrollView*) override { showingReplacedView = false; }
  void scrollViewDidZoom(jb::ScrollView*) override { showingReplacedView = false; }

  // Whether a saved view (the room's position and zoom) can be shown: finite, a zoom the scroll
  // view allows, and the room covering the view as the scroll view's own limits keep it. A damaged
  // or hand-edited save can hold anything, and would otherwise show a black room on every launch.
  static bool isShowableView(jb::Vec2 position, float scale, jb::Size viewSize, jb::Size roomSize,
                             float minZoom);

  // Forwards touches to the room layer; off until the room has been up for 0.1 s.
  std::shared_ptr<jb::TouchListener> touchListener;
  jb::Size visibleSize;
  std::shared_ptr<jb::ScrollView> scrollView;
  std::weak_ptr<RoomLayer> room;

 private:
  void forwardTouchesTo(const std::shared_ptr<RoomLayer>& roomLayer);
  bool restoreView(RoomLayer& roomLayer, jb::Size roomSize);
};
