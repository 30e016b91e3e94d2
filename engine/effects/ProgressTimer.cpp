/*
 * Draws the shown part of a sprite's picture, either as one quad or as a triangle fan, and
 * animates how much is shown. Shapes are worked out in a 0..1 picture space with y up; only at the
 * end are points scaled by the content size, moved by the world transform and given texture
 * coordinates by uvAt. draw checks the sprite, texture and size first, and the drawing helpers
 * rely on those checks. The two actions change nothing but the percentage, through setPercentage,
 * so its clamping covers them too.
 */
#include "engine/effects/ProgressTimer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/graphics/RenderQueue.h"
#include "engine/platform/View.h"

namespace jb {
namespace {
const std::string kNoPicture;

Vec2 clamp01(Vec2 p) { return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)}; }

// Clockwise angle from straight up, in [0, 2 pi), of `p` seen from `centre`.
float clockwiseAngle(Vec2 centre, Vec2 p) {
  // The arguments of atan2 are swapped (x first), which puts zero at straight up and makes the
  // angle grow to the right. From (0.5, 0.5), the point (1, 0.5) gives pi/2, while (0, 0.5) gives
  // -pi/2 and is lifted to 3 pi/2 below.
  float a = std::atan2(p.x - centre.x, p.y - centre.y);
  if (a < 0) a += 2 * std::numbers::pi_v<float>;
  return a;
}

// Where the ray from `from` in direction `dir` leaves the unit square.
Vec2 exitPoint(Vec2 from, Vec2 dir) {
  // Finds the smallest step that reaches a side the ray is heading for. Components close to zero
  // are skipped, as dividing by them would give huge or undefined steps. From (0.5, 0.5) along (1,
  // 0) only the right side counts: t = 0.5, giving (1, 0.5).
  float t = std::numeric_limits<float>::max();
  if (dir.x > 1e-6f) t = std::min(t, (1 - from.x) / dir.x);
  if (dir.x < -1e-6f) t = std::min(t, -from.x / dir.x);
  if (dir.y > 1e-6f) t = std::min(t, (1 - from.y) / dir.y);
  if (dir.y < -1e-6f) t = std::min(t, -from.y / dir.y);
  if (t == std::numeric_limits<float>::max()) t = 0;
  return clamp01(from + dir * t);
}

}  // namespace

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
  auto timer = std::make_shared<ProgressTimer>();
  timer->setSprite(std::move(sprite));
  return timer;
}

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

void ProgressTimer::setSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  // The size is taken once, here, whereas texture, flips and colour are read from the sprite at
  // each draw. A null sprite leaves an empty size.
  setContentSize(sprite_ ? sprite_->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float percentage) {
  // NaN needs its own test because std::clamp would pass it through: both of its comparisons are
  // false.
  percentage_ = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 100.0f);
}

// exitPoint needs a start inside the unit square; from outside, its steps could come out negative.
void ProgressTimer::setMidpoint(Vec2 midpoint) { midpoint_ = clamp01(midpoint); }

void ProgressTimer::setBarChangeRate(Vec2 rate) { barChangeRate_ = clamp01(rate); }

const std::string& ProgressTimer::pictureName() const { return sprite_ ? sprite_->pictureName() : kNoPicture; }

Rect ProgressTimer::barRect() const {
  const float alpha = percentage_ / 100.0f;
  // An axis that does not change is shown whole; one that does shows `alpha` of itself, spread
  // around the midpoint and pushed back inside the picture where it would stick out.
  float lo[2], hi[2];
  const float mid[2] = {midpoint_.x, midpoint_.y}, rate[2] = {barChangeRate_.x, barChangeRate_.y};
  for (int axis = 0; axis < 2; ++axis) {
    // With midpoint x 0, rate x 1 and 25 percent, half is 0.125, so the span -0.125..0.125 is
    // pushed right to 0..0.25. With rate 0, half is 0.5 and the span always ends up as 0..1,
    // whatever the midpoint.
    const float half = ((1 - rate[axis]) + alpha * rate[axis]) / 2;
    lo[axis] = mid[axis] - half;
    hi[axis] = mid[axis] + half;
    if (lo[axis] < 0) {
      hi[axis] -= lo[axis];
      lo[axis] = 0;
    }
    if (hi[axis] > 1) {
      lo[axis] -= hi[axis] - 1;
      hi[axis] = 1;
    }
    lo[axis] = std::max(0.0f, lo[axis]);
  }
  return Rect(lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]);
}

void ProgressTimer::uvAt(Vec2 p, float& u, float& v) const {
  const Texture* texture = sprite_->getTexture().get();
  const Size tex = texture->contentSize();
  const Rect& r = sprite_->getTextureRect();
  const float x = sprite_->isFlippedX() ? 1 - p.x : p.x;
  const float y = sprite_->isFlippedY() ? 1 - p.y : p.y;
  u = tex.width > 0 ? (r.minX() + x * r.size.width) / tex.width : x;
  // Picture space has y up but the texture rectangle is measured downwards, so y = 1 maps to the
  // rectangle's minY.
  v = tex.height > 0 ? (r.minY() + (1 - y) * r.size.height) / tex.height : 1 - y;
}

void ProgressTimer::draw(RenderQueue& queue, const Affine& world, float opacity) {
  if (!sprite_ || !sprite_->getTexture() || opacity <= 0 || percentage_ <= 0) return;
  const Size s = getContentSize();
  if (s.width <= 0 || s.height <= 0) return;
  const Color3B own = getColor(), pic = sprite_->getColor();
  // Multiplies two 0..255 channels with rounding, in int so the product cannot overflow; 255
  // leaves the other value unchanged.
  auto mul = [](uint8_t a, uint8_t b) { return uint8_t((a * b + 127) / 255); };
  const Color4B colour{mul(own.r, pic.r), mul(own.g, pic.g), mul(own.b, pic.b),
                       uint8_t(std::lround(opacity * sprite_->getOpacity()))};
  if (type_ == Type::Bar)
    drawBar(queue, world, colour);
  else
    drawRadial(queue, world, colour);
}

void ProgressTimer::drawBar(RenderQueue& queue, const Affine& world, Color4B colour) {
  const Rect r = barRect();
  if (r.size.width <= 0 || r.size.height <= 0) return;
  const Size s = getContentSize();
  const Vec2 p[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
  Vec2 corners[4];
  float uv[4][2];
  for (int i = 0; i < 4; ++i) {
    corners[i] = world.apply({p[i].x * s.width, p[i].y * s.height});
    uvAt(p[i], uv[i][0], uv[i][1]);
  }
  queue.addQuad(sprite_->getTexture().get(), corners, uv, colour);
}

void ProgressTimer::drawRadial(RenderQueue& queue, const Affine& world, Color4B colour) {
  const float twoPi = 2 * std::numbers::pi_v<float>;
  const float sweep = twoPi * percentage_ / 100.0f;
  const Vec2 m = midpoint_;
  // The fan's rim: 12 o'clock, the picture corners the sweep passes, and where the sweep ends.
  struct RimPoint {
    float angle;
    Vec2 p;
  };
  std::vector<RimPoint> rim;
  // At 25 percent around the centre the rim is (0.5, 1), the corner (1, 1) at 45 degrees and the
  // end point (1, 0.5). With the midpoint that makes four vertices and two triangles.
  rim.push_back({0, {m.x, 1}});
  const Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
  for (Vec2 c : corners) {
    float a = clockwiseAngle(m, c);
    if (reverse_) a = a > 0 ? twoPi - a : 0;  // measured anticlockwise instead
    // A corner at angle 0 lies straight above the midpoint or on it, so the starting rim point
    // already covers it.
    if (a > 0 && a < sweep) rim.push_back({a, c});
  }
  // A reversed sweep collects the corners in falling order of angle; unsorted, neighbouring rim
  // points would not form adjacent triangles.
  std::sort(rim.begin(), rim.end(), [](const RimPoint& a, const RimPoint& b) { return a.angle < b.angle; });
  const float end = reverse_ ? -sweep : sweep;
  // Angles run from straight up, hence (sin, cos); a negative end mirrors x for the anticlockwise
  // sweep.
  rim.push_back({sweep, exitPoint(m, {std::sin(end), std::cos(end)})});

  const View& view = View::shared();
  const Size s = getContentSize();
  const SDL_Color c{colour.r, colour.g, colour.b, colour.a};
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(rim.size() + 1);
  auto vertex = [&](Vec2 p) {
    SDL_Vertex v;
    // Vertices are converted to frame coordinates here, while drawBar hands its corners to addQuad
    // without that step.
    const Vec2 frame = view.designToFrame(world.apply({p.x * s.width, p.y * s.height}));
    v.position = {frame.x, frame.y};
    v.color = c;
    uvAt(p, v.tex_coord.x, v.tex_coord.y);
    vertices.push_back(v);
  };
  vertex(m);
  for (const RimPoint& r : rim) vertex(r.p);
  std::vector<int> indices;
  // Each triangle joins the midpoint (index 0) to two neighbouring rim points: four vertices give
  // 0, 1, 2 and 0, 2, 3.
  for (int i = 1; i + 1 < int(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  queue.addTriangles(sprite_->getTexture().get(), vertices.data(), int(vertices.size()), indices.data(),
                     int(indices.size()));
}

std::shared_ptr<ProgressTo> ProgressTo::create(float duration, float percent) {
  return std::make_shared<ProgressTo>(duration, percent);
}

void ProgressTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  auto* timer = dynamic_cast<ProgressTimer*>(target);
  // Read at the start rather than at creation, so the action continues from whatever the timer
  // shows by then. On a target of another type, update does nothing.
  from_ = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float duration, float from, float to) {
  return std::make_shared<ProgressFromTo>(duration, from, to);
}

void ProgressFromTo::update(float t) {
  // The starting value is fixed at construction, so the timer jumps to it at t = 0; from 20 to 80,
  // t = 0.5 gives 50.
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace jb
