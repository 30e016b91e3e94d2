#pragma once
// Frame animations: an Animation is a list of picture files shown one after another, each for
// the same delay, a number of times over; Animate plays it on a Sprite by swapping the sprite's
// texture. Frame k of a round shows from k * delay until (k + 1) * delay, measured in game time,
// so the picture on screen does not depend on the frame rate or on uneven frame steps.
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/graphics/Texture.h"

namespace jb {

class Sprite;

class Animation {
 public:
  // `loops` rounds of all frames; 0 (or less) plays nothing.
  static std::shared_ptr<Animation> create(std::vector<std::string> files, float delayPerUnit, int loops = 1);
  Animation(std::vector<std::string> files, float delayPerUnit, int loops);

  void addSpriteFrameWithFile(const std::string& file);
  const std::vector<std::string>& getFrames() const { return files_; }
  size_t getFrameCount() const { return files_.size(); }
  float getDelayPerUnit() const { return delay_; }
  void setDelayPerUnit(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
  int getLoops() const { return loops_; }
  void setLoops(int loops) { loops_ = loops > 0 ? loops : 0; }
  // One round: frames x delay.
  float getDuration() const { return float(files_.size()) * delay_; }
  // When set, the sprite gets back the picture it had before the animation once the animation
  // ends or is stopped; otherwise it keeps the last frame shown.
  void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
  bool getRestoreOriginalFrame() const { return restore_; }

  // The frame's picture through the texture cache (a placeholder for a missing file), loaded the
  // first time any frame is asked for so that playing never waits on the disk.
  const TexturePtr& texture(size_t index);

 private:
  std::vector<std::string> files_;
  std::vector<TexturePtr> textures_;
  float delay_ = 0;
  int loops_ = 1;
  bool restore_ = false;
};
using AnimationPtr = std::shared_ptr<Animation>;

// Plays an Animation on the target Sprite. Duration = frames x delay x loops (the animation's
// values when the action is made). On a target that is not a Sprite it only takes its time.
class Animate : public ActionInterval {
 public:
  static std::shared_ptr<Animate> create(AnimationPtr animation);
  explicit Animate(AnimationPtr animation);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

  const AnimationPtr& getAnimation() const { return animation_; }
  // The frame on the sprite now; -1 before the first one is shown.
  int getCurrentFrameIndex() const { return shown_; }

 private:
  void show(int index);

  AnimationPtr animation_;
  Sprite* sprite_ = nullptr;
  TexturePtr originalTexture_;
  Rect originalRect_;
  int shown_ = -1;
};

}  // namespace jb
