#pragma once
// Shared pieces of the button, scroll view and table view tests: solid pictures of known size,
// a touch counter below the controls, a booted scene, touches step by step, and a look at what
// was drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/TextureCache.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

// Failures show points and sizes as numbers rather than bytes.
namespace jb {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
}  // namespace jb

namespace uitest {

// Offsets built up from many finger moves carry float rounding; points are compared with this.
inline ::testing::AssertionResult vecNear(const char* actualExpr, const char* expectedExpr, const char*,
                                          jb::Vec2 actual, jb::Vec2 expected, float tolerance) {
  if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actualExpr << " is " << ::testing::PrintToString(actual) << ", "
                                       << expectedExpr << " is " << ::testing::PrintToString(expected);
}

// Registers a solid picture `name` of w x h design units (2 pixels per unit).
inline void solidPicture(const std::string& name, int w, int h, jb::Color4B c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w * 2, h * 2, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  jb::TextureCache::shared().add(name, std::make_shared<jb::Texture>(name, s));
}

// A full-screen layer under everything that claims every touch offered to it and counts them in
// `count`: what a control lets through reaches the screen below.
inline void addTouchCounter(jb::Scene& scene, int& count) {
  auto below = jb::Layer::create();
  auto l = jb::TouchListener::create();
  l->onTouchBegan = [&count](jb::Touch&) {
    ++count;
    return true;
  };
  below->addTouchListener(l);
  scene.addChild(below);
}

// Boots a scene built by `build` on the headless runner; the first frame has run.
class Booted : public ::testing::Test {
 protected:
  void boot(std::function<void(jb::Scene&)> build) {
    app_ = std::make_unique<jbtest::SceneApp>([build] {
      auto scene = jb::Scene::create();
      build(*scene);
      return scene;
    });
    game_ = std::make_unique<jbtest::Headless>(*app_);
    ASSERT_TRUE(game_->started());
    game_->frames(1);
  }
  jbtest::Headless& game() { return *game_; }
  void down(jb::Vec2 p) { game_->runner().touchDown(p); }
  void move(jb::Vec2 p) { game_->runner().touchMove(p); }
  void up(jb::Vec2 p) { game_->runner().touchUp(p); }
  void frames(int n) { game_->frames(n); }
  // A drag that comes to rest before the finger lifts, so nothing flings afterwards.
  void slowDrag(jb::Vec2 from, jb::Vec2 to, int steps = 10) {
    down(from);
    for (int i = 1; i <= steps; ++i) {
      frames(1);
      move(from + (to - from) * (float(i) / float(steps)));
    }
    frames(12);  // 0.2 s at rest
    up(to);
    frames(1);
  }
  // The frame's draw list.
  const jb::RenderQueue& drawList() {
    queue_.clear();
    jb::Director::shared().drawScene(queue_);
    return queue_;
  }

 private:
  std::unique_ptr<jbtest::SceneApp> app_;
  std::unique_ptr<jbtest::Headless> game_;
  jb::RenderQueue queue_;
};

// Bounds in frame pixels of the quads drawn with the picture `name`.
inline SDL_Rect drawnBounds(const jb::RenderQueue& q, const std::string& name, int* clipIndex = nullptr) {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const jb::RenderBatch& b : q.batches()) {
    if (!b.texture || b.texture->name() != name) continue;
    if (clipIndex) *clipIndex = b.clipIndex;
    for (int i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
      const SDL_FPoint p = q.vertices()[size_t(q.indices()[size_t(i)])].position;
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  if (maxX < minX) return {0, 0, 0, 0};
  return {int(std::lround(minX)), int(std::lround(minY)), int(std::lround(maxX - minX)), int(std::lround(maxY - minY))};
}

}  // namespace uitest

#define EXPECT_VEC_NEAR(actual, expected) EXPECT_PRED_FORMAT3(::uitest::vecNear, actual, expected, 0.01f)
#define EXPECT_VEC_NEAR_TOL(actual, expected, tolerance) \
  EXPECT_PRED_FORMAT3(::uitest::vecNear, actual, expected, tolerance)
