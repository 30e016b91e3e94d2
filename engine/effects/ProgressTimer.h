#pragma once
// A picture shown in part, by a percentage: a radial gauge (a pie swept clockwise from 12 o'clock,
// drawn as a triangle fan of the picture) or a bar.
//
// A bar is described, as in the common API, by a midpoint and a change rate in 0..1 picture
// space: the rate says which axes grow with the percentage (1, 0: horizontal only), the midpoint
// where growth starts from ((0, y): the left edge, (x, 0): the bottom, (0.5, 0.5): the centre
// outwards). A radial gauge sweeps around the midpoint.
//
// The timer takes the sprite's content size, picture part, flips and colour; its own opacity and
// colour multiply the sprite's. The sprite is not a child: it is drawn only through the timer.
#include <memory>

#include "engine/actions/Action.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Node.h"

namespace jb {

class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };

  static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);
  ProgressTimer();

  void setSprite(std::shared_ptr<Sprite> sprite);
  const std::shared_ptr<Sprite>& getSprite() const { return sprite_; }
  void setType(Type type) { type_ = type; }
  Type getType() const { return type_; }
  // Clamped to 0..100.
  void setPercentage(float percentage);
  float getPercentage() const { return percentage_; }
  void setMidpoint(Vec2 midpoint);
  Vec2 getMidpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 rate);
  Vec2 getBarChangeRate() const { return barChangeRate_; }
  // Radial gauges sweep anticlockwise when set.
  void setReverseDirection(bool reverse) { reverse_ = reverse; }
  bool isReverseDirection() const { return reverse_; }

  // The shown part of a bar in 0..1 picture space (y up).
  Rect barRect() const;

  void draw(RenderQueue& queue, const Affine& world, float opacity) override;
  const std::string& pictureName() const override;

 private:
  void drawBar(RenderQueue& queue, const Affine& world, Color4B colour);
  void drawRadial(RenderQueue& queue, const Affine& world, Color4B colour);
  // Texture coordinates of a point in 0..1 picture space.
  void uvAt(Vec2 p, float& u, float& v) const;

  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Radial;
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1, 1};
  bool reverse_ = false;
};

// Moves a progress timer's percentage from its current value to `percent`.
class ProgressTo : public ActionInterval {
 public:
  static std::shared_ptr<ProgressTo> create(float duration, float percent);
  ProgressTo(float duration, float percent) : ActionInterval(duration), to_(percent) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float from_ = 0, to_;
};

// Moves a progress timer's percentage from `from` to `to`.
class ProgressFromTo : public ActionInterval {
 public:
  static std::shared_ptr<ProgressFromTo> create(float duration, float from, float to);
  ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), from_(from), to_(to) {}
  void update(float t) override;

 private:
  float from_, to_;
};

}  // namespace jb
