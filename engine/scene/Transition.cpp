/*
 * Draws one frame of a scene change by visiting the old and new scenes itself, mixed according to
 * progress(), which runs from 0 to 1. The two scenes are members, not children, so entering,
 * leaving and drawing do not reach them through the node tree. A missing scene is skipped, which
 * leaves the other one or just the colour cover.
 */
#include "engine/scene/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/View.h"

namespace jb {

std::shared_ptr<TransitionScene> TransitionScene::create(Kind kind, float duration, ScenePtr next, Color3B colour) {
  return std::make_shared<TransitionScene>(kind, duration, std::move(next), colour);
}

TransitionScene::TransitionScene(Kind kind, float duration, ScenePtr next, Color3B colour)
    : kind_(kind), duration_(std::max(duration, 0.0f)), in_(std::move(next)), colour_(colour) {}

// A zero duration counts as finished, which also avoids dividing by zero; the constructor turns
// negative durations into zero.
float TransitionScene::progress() const { return duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f; }

void TransitionScene::onEnter() {
  Scene::onEnter();
  if (in_ && !in_->isRunning()) in_->onEnter();
}

// Leaves in_ running, since it goes on as the running scene afterwards.
void TransitionScene::onExit() { Scene::onExit(); }

namespace {
void solidRect(RenderQueue& queue, const Rect& r, Color3B c, float alpha) {
  if (alpha <= 0) return;
  const Vec2 corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
  static const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  queue.addQuad(TextureCache::white().get(), corners, uv, {c.r, c.g, c.b, uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255)});
}
}  // namespace

void TransitionScene::visit(RenderQueue& queue, const Affine& parentToWorld, float parentOpacity) {
  const float t = progress();
  const Size size = View::shared().visibleSize();
  switch (kind_) {
    case Kind::Fade:
      if (t < 0.5f) {
        if (out_) out_->visit(queue, parentToWorld, parentOpacity);
        solidRect(queue, Rect({0, 0}, size), colour_, t * 2);
      } else {
        if (in_) in_->visit(queue, parentToWorld, parentOpacity);
        // The cover is opaque at t = 0.5, which hides the switch of scenes; at t = 0.75 it is half
        // gone.
        solidRect(queue, Rect({0, 0}, size), colour_, (1 - t) * 2);
      }
      break;
    case Kind::FadeTopRight: {
      if (in_) in_->visit(queue, parentToWorld, parentOpacity);
      if (!out_) break;
      // Each tile of the old scene shrinks away in turn along the diagonal.
      const int columns = 6, rows = 10;
      const float tw = size.width / columns, th = size.height / rows;
      for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
          float order = float(col + row) / float(columns + rows - 2);
          // Tiles overlap in time: the bottom-left one (order 0) shrinks from t = 0 to 0.625, the
          // top-right one (order 1) from 0.375 to 1.
          float local = std::clamp((t * 1.6f - order * 0.6f), 0.0f, 1.0f);
          float keep = 1.0f - local;
          if (keep <= 0) continue;
          Rect tile(col * tw + tw * (1 - keep) / 2, row * th + th * (1 - keep) / 2, tw * keep, th * keep);
          queue.pushClip(tile);
          // The whole old scene is visited for each remaining tile, up to 60 times a frame, and
          // the clip picks what shows.
          out_->visit(queue, parentToWorld, parentOpacity);
          queue.popClip();
        }
      }
      break;
    }
    case Kind::ProgressVertical: {
      if (out_) out_->visit(queue, parentToWorld, parentOpacity);
      if (!in_) break;
      queue.pushClip(Rect(0, 0, size.width, size.height * t));
      in_->visit(queue, parentToWorld, parentOpacity);
      queue.popClip();
      break;
    }
    case Kind::MoveInBottom: {
      if (out_) out_->visit(queue, parentToWorld, parentOpacity);
      if (!in_) break;
      Affine shifted = parentToWorld;
      // Starts one full height below and ends with no offset; at t = 0.25 three quarters of the
      // height remain.
      shifted.ty -= size.height * (1 - t);
      in_->visit(queue, shifted, parentOpacity);
      break;
    }
  }
}

}  // namespace jb
