#pragma once
// Scene changes that animate from the running scene to a new one. Touches are ignored while a
// transition plays; the new scene becomes the running scene when it ends.
#include "engine/scene/Scene.h"

namespace jb {

class TransitionScene : public Scene {
 public:
  enum class Kind {
    Fade,              // through a colour (black)
    FadeTopRight,      // the old scene falls away in tiles from the bottom-left to the top-right
    ProgressVertical,  // the new scene is wiped in from the bottom up
    MoveInBottom,      // the new scene slides in from below
  };
  static std::shared_ptr<TransitionScene> create(Kind kind, float duration, ScenePtr next,
                                                 Color3B colour = Color3B::black());
  TransitionScene(Kind kind, float duration, ScenePtr next, Color3B colour);

  void onEnter() override;
  void onExit() override;
  void visit(RenderQueue& queue, const Affine& parentToWorld, float parentOpacity) override;

  const ScenePtr& inScene() const { return in_; }
  float progress() const;
  Kind kind() const { return kind_; }

 private:
  friend class Director;
  void setOutScene(ScenePtr out) { out_ = std::move(out); }

  Kind kind_;
  float duration_;
  ScenePtr in_, out_;
  Color3B colour_;
  float elapsed_ = 0;
  bool finished_ = false;
};

// The four transitions the game uses, by name.
inline ScenePtr transitionFade(float duration, ScenePtr next) {
  return TransitionScene::create(TransitionScene::Kind::Fade, duration, std::move(next));
}
inline ScenePtr transitionFadeTR(float duration, ScenePtr next) {
  return TransitionScene::create(TransitionScene::Kind::FadeTopRight, duration, std::move(next));
}
inline ScenePtr transitionProgressVertical(float duration, ScenePtr next) {
  return TransitionScene::create(TransitionScene::Kind::ProgressVertical, duration, std::move(next));
}
inline ScenePtr transitionMoveInB(float duration, ScenePtr next) {
  return TransitionScene::create(TransitionScene::Kind::MoveInBottom, duration, std::move(next));
}

}  // namespace jb
