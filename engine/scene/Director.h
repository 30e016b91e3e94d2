#pragma once
// Runs the show: the running scene, scene changes with transitions, the frame step (main-thread
// work, scheduler, actions), drawing into a draw list and touch delivery.
#include <memory>

#include "engine/actions/Action.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace jb {

class RenderQueue;

class Director {
 public:
  static Director& shared();

  Scheduler& getScheduler() { return *scheduler_; }
  ActionManager& getActionManager() { return *actions_; }
  TouchDispatcher& getTouchDispatcher() { return touches_; }

  // The first scene, or a new one: the switch happens at the start of the next frame step.
  void runWithScene(ScenePtr scene);
  void replaceScene(ScenePtr scene);
  ScenePtr getRunningScene() const { return running_; }
  // True from replaceScene until the switch (and while a transition plays).
  bool isSceneChanging() const;

  // One frame of game logic, dt seconds long. Does nothing while the frame loop is stopped.
  void mainLoopStep(float dt);
  // Appends the running scene (and the overlay) to `queue`.
  void drawScene(RenderQueue& queue);
  // Appends the scene the next step switches to (else the running one), and the overlay: what
  // the next frame will draw, as far as it can be told before that step.
  void drawNextScene(RenderQueue& queue);

  // The frame loop (stopped while the application is in the background).
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // Asks the host loop to end the program.
  void end() { ending_ = true; }
  bool isEnding() const { return ending_; }

  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  Size getWinSize() const { return getVisibleSize(); }

  // Nodes drawn over every scene and asked for touches first (the desktop host's advert cards).
  void setOverlay(NodePtr overlay);
  const NodePtr& getOverlay() const { return overlay_; }

  // Touches in design coordinates.
  void touchBegan(Vec2 location);
  void touchMoved(Vec2 location);
  void touchEnded(Vec2 location);
  void touchCancelled();
  // Mouse wheel / pinch.
  void zoomAt(Vec2 location, float factor);

  double getTotalTime() const { return totalTime_; }
  uint64_t getFrameCount() const { return frames_; }

  // Drops the scene, the overlay and all scheduled work (between tests, or at exit).
  void reset();

 private:
  Director();
  void switchScene();
  void finishTransition();

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actions_;
  TouchDispatcher touches_;
  ScenePtr running_;
  ScenePtr next_;
  NodePtr overlay_;
  bool animating_ = true;
  bool ending_ = false;
  double totalTime_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace jb
