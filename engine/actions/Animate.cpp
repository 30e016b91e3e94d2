/*
 * Plays a list of pictures on a sprite by turning the action's progress into a frame index and
 * swapping the texture when that index changes. Starting a run remembers the sprite's picture and
 * shows frame 0; stop() can put that picture back and lets go of the sprite, after which update()
 * does nothing. Textures are loaded together on first use and kept by the Animation, so Animates
 * sharing one also share them.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureCache.h"
#include "engine/system/Log.h"

namespace jb {
namespace {
// Progress arrives as a float fraction of the duration: a step that lands exactly on a frame's
// start may come out a hair short of it. Frames start this much early to absorb that.
constexpr double kSlackSeconds = 1e-4;
}  // namespace

std::shared_ptr<Animation> Animation::create(std::vector<std::string> files, float delayPerUnit, int loops) {
  return std::make_shared<Animation>(std::move(files), delayPerUnit, loops);
}

Animation::Animation(std::vector<std::string> files, float delayPerUnit, int loops) : files_(std::move(files)) {
  setDelayPerUnit(delayPerUnit);
  setLoops(loops);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
  files_.push_back(file);
  textures_.clear();
}

const TexturePtr& Animation::texture(size_t index) {
  if (textures_.size() != files_.size()) {
    textures_.clear();
    textures_.reserve(files_.size());
    for (const std::string& file : files_) textures_.push_back(TextureCache::shared().addImage(file));
  }
  return textures_.at(index);
}

std::shared_ptr<Animate> Animate::create(AnimationPtr animation) { return std::make_shared<Animate>(std::move(animation)); }

// The base is initialised first, so the duration is read before the move empties the argument.
Animate::Animate(AnimationPtr animation)
    : ActionInterval(animation ? animation->getDuration() * float(animation->getLoops()) : 0),
      animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  // -1 matches no frame, so show() sets the texture even when the last run ended on frame 0.
  shown_ = -1;
  if (!sprite_) {
    if (target) logWarningOnce("animate:not-a-sprite", "a frame animation was run on a node that is not a sprite");
    return;
  }
  originalTexture_ = sprite_->getTexture();
  originalRect_ = sprite_->getTextureRect();
  // The first frame is there from the moment the animation starts, not one frame later.
  update(0);
}

void Animate::stop() {
  if (sprite_ && animation_ && animation_->getRestoreOriginalFrame()) {
    sprite_->setTexture(originalTexture_);
    sprite_->setTextureRect(originalRect_);
  }
  sprite_ = nullptr;
  originalTexture_.reset();
  ActionInterval::stop();
}

void Animate::update(float t) {
  if (!sprite_ || !animation_) return;
  const int frames = int(animation_->getFrameCount());
  if (frames == 0 || animation_->getLoops() <= 0) return;
  // The last frame is the answer at t = 1, where the remainder below would wrap round to frame 0.
  int index = frames - 1;
  const double delay = animation_->getDelayPerUnit();
  if (t < 1.0f && duration_ > 0 && delay > 0) {
    // Four frames of 0.1 s played twice last 0.8 s; at t = 0.625, now is 0.5001, which is 0.1001
    // into the second round and gives frame 1.
    const double now = double(t) * double(duration_) + kSlackSeconds;
    const double inRound = std::fmod(now, double(frames) * delay);
    index = std::clamp(int(std::floor(inRound / delay)), 0, frames - 1);
  }
  show(index);
}

void Animate::show(int index) {
  if (index == shown_) return;
  shown_ = index;
  sprite_->setTexture(animation_->texture(size_t(index)));
}

}  // namespace jb
