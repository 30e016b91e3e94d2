// The engine's own cost per frame, apart from filling pixels (the platform's job):
//   - update + traversal + building the batched draw list for a busy screen, into a counting sink;
//   - the same frame drawn offscreen through SDL, against raw SDL calls for the same quads;
//   - stepping many running actions.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/graphics/SdlRenderBackend.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

using namespace jb;

namespace {

constexpr int kSprites = 300;
constexpr int kTextures = 20;

std::vector<TexturePtr> makeTextures() {
  std::vector<TexturePtr> textures;
  for (int i = 0; i < kTextures; ++i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 150, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(40 + i * 10), Uint8(200 - i * 5), 180, 200));
    textures.push_back(std::make_shared<Texture>("bench" + std::to_string(i), s));
  }
  return textures;
}

// A screen like the room at its busiest: sprites with mixed transforms, grouped by picture the way
// a real screen adds them (several of one kind after another), each with a running action.
ScenePtr makeBusyScene(const std::vector<TexturePtr>& textures) {
  auto scene = Scene::create();
  scene->addChild(LayerColor::create({240, 220, 230, 255}));
  for (int i = 0; i < kSprites; ++i) {
    auto sprite = Sprite::createWithTexture(textures[size_t((i / 15) % kTextures)]);
    sprite->setPosition(float(i * 37 % 320), float(i * 53 % 568));
    sprite->setRotation(float(i % 7) * 12.0f);
    sprite->setScale(0.6f + float(i % 5) * 0.1f);
    sprite->setOpacity(Uint8(155 + i % 100));
    sprite->runAction(RepeatForever::create(Sequence::create(MoveBy::create(1.0f, {4, 0}), MoveBy::create(1.0f, {-4, 0}))));
    scene->addChild(sprite, i % 3);
  }
  return scene;
}

struct BusyFrame {
  BusyFrame() {
    View::shared().setFrameSize(640, 1136);
    View::shared().setDesignResolution(320, 568);
    Director::shared().reset();
    textures = makeTextures();
    Director::shared().runWithScene(makeBusyScene(textures));
    Director::shared().mainLoopStep(1 / 60.0f);
  }
  ~BusyFrame() { Director::shared().reset(); }
  std::vector<TexturePtr> textures;
};

void BM_EngineFrame(benchmark::State& state) {
  BusyFrame frame;
  RenderQueue queue;
  CountingRenderBackend sink;
  for (auto _ : state) {
    Director::shared().mainLoopStep(1 / 60.0f);
    queue.clear();
    Director::shared().drawScene(queue);
    sink.submit(queue);
    benchmark::DoNotOptimize(queue.vertices().data());
  }
  state.counters["draw_calls"] = double(sink.drawCalls) / sink.frames;
  state.counters["quads"] = double(queue.quadCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Offscreen drawing: SDL's software renderer on a surface, so the number does not depend on a GPU.
struct Offscreen {
  Offscreen() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~Offscreen() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

void BM_DrawFrameOffscreen(benchmark::State& state) {
  BusyFrame frame;
  Offscreen target;
  RenderQueue queue;
  SdlRenderBackend backend(target.renderer);
  for (auto _ : state) {
    Director::shared().mainLoopStep(1 / 60.0f);
    SDL_RenderClear(target.renderer);
    queue.clear();
    Director::shared().drawScene(queue);
    backend.submit(queue);
    SDL_RenderFlush(target.renderer);
  }
  state.counters["draw_calls"] = backend.lastDrawCalls();
}
BENCHMARK(BM_DrawFrameOffscreen)->Unit(benchmark::kMillisecond);

// The baseline: the same quads submitted straight to SDL, one geometry call per run of one texture,
// with no scene graph, no actions and no draw list.
void BM_DrawFrameRawSdlBaseline(benchmark::State& state) {
  BusyFrame frame;
  Offscreen target;
  RenderQueue queue;
  Director::shared().drawScene(queue);  // take the exact geometry once
  for (auto& t : frame.textures) t->gpuTexture(target.renderer);
  Texture* background = queue.batches().front().texture;
  background->gpuTexture(target.renderer);
  const auto vertices = queue.vertices();
  const auto indices = queue.indices();
  const auto batches = queue.batches();
  for (auto _ : state) {
    SDL_RenderClear(target.renderer);
    for (const auto& b : batches)
      SDL_RenderGeometry(target.renderer, b.texture->gpuTexture(target.renderer), vertices.data(), int(vertices.size()),
                         indices.data() + b.firstIndex, b.indexCount);
    SDL_RenderFlush(target.renderer);
  }
}
BENCHMARK(BM_DrawFrameRawSdlBaseline)->Unit(benchmark::kMillisecond);

void BM_StepActions(benchmark::State& state) {
  const int count = int(state.range(0));
  Director::shared().reset();
  auto scene = Scene::create();
  Director::shared().runWithScene(scene);
  Director::shared().mainLoopStep(0);
  for (int i = 0; i < count; ++i) {
    auto node = Node::create();
    node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {1, 0}), RotateBy::create(0.5f, 10))));
    scene->addChild(node);
  }
  auto& actions = Director::shared().getActionManager();
  for (auto _ : state) actions.update(1 / 60.0f);
  // items_per_second inverted is the time per action.
  state.SetItemsProcessed(int64_t(count) * int64_t(state.iterations()));
  Director::shared().reset();
}
BENCHMARK(BM_StepActions)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
