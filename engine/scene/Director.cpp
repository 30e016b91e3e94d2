/*
 * Holds the scene on screen and carries out changes to it. A requested scene waits in next_ until
 * mainLoopStep picks it up, before the clock, scheduler and actions advance; the same step then
 * ends a transition whose time has run out. A transition is itself the running scene while it
 * plays, so several methods test running_ with a dynamic_cast. The overlay lives outside any
 * scene: it is drawn last, asked for touches first, and survives scene changes.
 */
#include "engine/scene/Director.h"

#include "engine/graphics/RenderQueue.h"
#include "engine/platform/View.h"
#include "engine/scene/Transition.h"
#include "engine/system/GameClock.h"
#include "engine/system/MainThreadQueue.h"

namespace jb {

Director& Director::shared() {
  static Director instance;
  return instance;
}

Director::Director() : scheduler_(std::make_unique<Scheduler>()), actions_(std::make_unique<ActionManager>()) {}

void Director::runWithScene(ScenePtr scene) { replaceScene(std::move(scene)); }

void Director::replaceScene(ScenePtr scene) {
  // Null is ignored. A second request before the next step replaces the first, whose scene is then
  // never entered.
  if (scene) next_ = std::move(scene);
}

bool Director::isSceneChanging() const {
  return next_ != nullptr || dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
}

void Director::switchScene() {
  // next_ is emptied before any hook runs, so a replaceScene called from onEnter or onExit is kept
  // for the following step.
  ScenePtr next = std::move(next_);
  next_.reset();
  touches_.touchCancelled();
  if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
    // The old scene keeps running (drawn, not touched) until the transition ends.
    if (dynamic_cast<TransitionScene*>(running_.get())) {
      // A change during a transition: the transition's new scene becomes the old one.
      finishTransition();
    }
    transition->setOutScene(running_);
    running_ = next;
    running_->onEnter();
    return;
  }
  if (dynamic_cast<TransitionScene*>(running_.get())) finishTransition();
  ScenePtr old = running_;
  running_ = next;
  // The old scene exits before the new one enters. Replacing a scene with itself therefore makes
  // it leave and enter again.
  if (old && old->isRunning()) old->onExit();
  if (!running_->isRunning()) running_->onEnter();
  running_->onEnterTransitionDidFinish();
}

void Director::mainLoopStep(float dt) {
  // While stopped, a pending scene and posted main-thread work wait too.
  if (!animating_) return;
  // Drained before the next_ test, so a replaceScene made by posted work takes effect in this same
  // step.
  MainThreadQueue::drain();
  if (next_) switchScene();
  clock::advanceGameTime(dt);
  totalTime_ += dt;
  ++frames_;
  scheduler_->update(dt);
  actions_->update(dt);
  // A transition that has run its time hands over to its new scene right away.
  if (auto* transition = dynamic_cast<TransitionScene*>(running_.get())) {
    // The step that starts a transition counts towards its time. With elapsed_ at 0, duration_ 0.5
    // and dt 0.2, it reaches 0.2, 0.4, 0.6 and ends on the third step.
    transition->elapsed_ += dt;
    if (transition->elapsed_ >= transition->duration_) finishTransition();
  }
}

void Director::finishTransition() {
  // This shared pointer keeps the transition alive after running_ is reassigned below.
  auto transition = std::dynamic_pointer_cast<TransitionScene>(running_);
  if (!transition) return;
  ScenePtr in = transition->in_;
  ScenePtr out = std::move(transition->out_);
  transition->finished_ = true;
  if (out && out->isRunning()) out->onExit();
  transition->onExit();
  running_ = in;
  if (running_) running_->onEnterTransitionDidFinish();
}

void Director::drawScene(RenderQueue& queue) {
  if (running_) running_->visit(queue, Affine::identity(), 1.0f);
  if (overlay_) overlay_->visit(queue, Affine::identity(), 1.0f);
}

void Director::drawNextScene(RenderQueue& queue) {
  if (const ScenePtr& scene = next_ ? next_ : running_) scene->visit(queue, Affine::identity(), 1.0f);
  if (overlay_) overlay_->visit(queue, Affine::identity(), 1.0f);
}

Size Director::getVisibleSize() const { return View::shared().visibleSize(); }
Vec2 Director::getVisibleOrigin() const { return View::shared().visibleOrigin(); }

void Director::setOverlay(NodePtr overlay) {
  if (overlay_ && overlay_->isRunning()) overlay_->onExit();
  overlay_ = std::move(overlay);
  if (overlay_) overlay_->onEnter();
}

void Director::touchBegan(Vec2 location) {
  // The overlay (full-screen host cards) goes first; a touch it claims never reaches the scene.
  if (overlay_) {
    touches_.touchBegan(overlay_.get(), location);
    if (touches_.claimedCount() > 0) return;
  }
  // During a change the touch is passed on without a root node, so neither scene is offered it.
  if (!running_ || dynamic_cast<TransitionScene*>(running_.get()) || next_) {
    touches_.touchBegan(nullptr, location);
    return;
  }
  touches_.touchBegan(running_.get(), location);
}

void Director::zoomAt(Vec2 location, float factor) {
  if (overlay_ && touches_.zoom(overlay_.get(), location, factor)) return;
  if (running_ && !isSceneChanging()) touches_.zoom(running_.get(), location, factor);
}

void Director::touchMoved(Vec2 location) { touches_.touchMoved(location); }
void Director::touchEnded(Vec2 location) { touches_.touchEnded(location); }
void Director::touchCancelled() { touches_.touchCancelled(); }

void Director::reset() {
  // Touches and nodes are wound up before the scheduler is replaced, because Node::onExit
  // unschedules through it.
  touches_.touchCancelled();
  if (running_ && running_->isRunning()) running_->onExit();
  running_.reset();
  next_.reset();
  if (overlay_ && overlay_->isRunning()) overlay_->onExit();
  overlay_.reset();
  scheduler_ = std::make_unique<Scheduler>();
  actions_ = std::make_unique<ActionManager>();
  MainThreadQueue::clear();
  animating_ = true;
  ending_ = false;
  totalTime_ = 0;
  frames_ = 0;
}

}  // namespace jb
