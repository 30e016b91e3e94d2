// The engine's own cost per frame, apart from filling pixels (the platform's job):
//   - update + traversal + building the batched draw list for a busy screen (300 sprites and 20
//     TrueType labels), into a counting sink; also with one label changing its text every frame;
//   - the same frame drawn offscreen through SDL (the software renderer, and OpenGL on the
//     offscreen video driver where Mesa's EGL is there), against raw SDL calls for the same quads;
//   - stepping many running actions.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/actions/Action.h"
#include "engine/graphics/SdlRenderBackend.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/system/FileUtils.h"
#include "engine/text/Label.h"

using namespace jb;

namespace {

constexpr int kSprites = 300;
constexpr int kTextures = 20;
constexpr int kLabels = 20;
constexpr const char* kFont = "fonts/rounded-mplus-1c-heavy.ttf";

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
  // Labels as a screen shows them: counters, names, a wrapped explanation, above the pictures.
  const char* texts[] = {"123,456", "还有9次", "街上有许多美丽的女性，请她们将美貌分一点给我们吧！", "Lv.3", "点击罐头！"};
  for (int i = 0; i < kLabels; ++i) {
    const bool wrapped = i % 5 == 2;
    auto label = Label::createWithTTF(texts[i % 5], kFont, 12.0f + float(i % 4) * 3, wrapped ? Size{200, 0} : Size{},
                                      TextHAlignment::Center);
    label->setPosition(float(40 + i * 61 % 240), float(30 + i * 97 % 520));
    label->setTextColor(Color3B{Uint8(60 + i * 9), 40, Uint8(200 - i * 7)});
    label->setName("label" + std::to_string(i));
    scene->addChild(label, 3);
  }
  return scene;
}

struct BusyFrame {
  BusyFrame() {
    View::shared().setFrameSize(640, 1136);
    View::shared().setDesignResolution(320, 568);
    View::shared().setContentScaleFactor(2);
    FileUtils::shared().setContentRoot(JB_CONTENT_DIR);
    FileUtils::shared().setSearchPaths({});
    Director::shared().reset();
    textures = makeTextures();
    Director::shared().runWithScene(makeBusyScene(textures));
    Director::shared().mainLoopStep(1 / 60.0f);
    // Labels render their text once, when first drawn; a frame of the game draws them ready.
    RenderQueue warm;
    Director::shared().drawScene(warm);
  }
  ~BusyFrame() { Director::shared().reset(); }
  std::vector<TexturePtr> textures;
};

void BM_EngineFrame(benchmark::State& state) {
  BusyFrame frame;
  jbbench::runCountedFrames(state);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The same, with a counter label showing a new number every frame: the cost of laying out and
// rendering one small label's text again (the game's money counter while money pours in).
void BM_EngineFrameOneLabelChanging(benchmark::State& state) {
  BusyFrame frame;
  auto counter = std::dynamic_pointer_cast<Label>(Director::shared().getRunningScene()->getChildByName("label0"));
  RenderQueue queue;
  CountingRenderBackend sink;
  int money = 100000;
  for (auto _ : state) {
    counter->setString(std::to_string(++money));
    jbbench::stepAndDraw(queue, sink);
    benchmark::DoNotOptimize(queue.vertices().data());
  }
  state.counters["draw_calls"] = double(sink.drawCalls) / sink.frames;
}
BENCHMARK(BM_EngineFrameOneLabelChanging)->Unit(benchmark::kMicrosecond);

// Offscreen drawing. Arg 0: SDL's software renderer on a surface (no GPU, the same everywhere).
// Arg 1: SDL's "offscreen" video driver with its OpenGL renderer, skipped where it cannot start.
// The target is made before the frame in each of these, so that it goes last: the scene's
// pictures go before their renderer.
void BM_DrawFrameOffscreen(benchmark::State& state) {
  jbbench::Offscreen target(state.range(0) == 1);
  if (!target.ready(state)) return;
  BusyFrame frame;
  jbbench::runOffscreenFrames(state, target);
}
BENCHMARK(BM_DrawFrameOffscreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The baseline: the same quads submitted straight to SDL, one geometry call per run of one texture,
// with no scene graph, no actions and no draw list.
void BM_DrawFrameRawSdlBaseline(benchmark::State& state) {
  jbbench::Offscreen target(state.range(0) == 1);
  if (!target.ready(state)) return;
  BusyFrame frame;
  const jbbench::RawFrame raw(target.renderer);  // takes the exact geometry once
  jbbench::runRawFrames(state, target, raw);
}
BENCHMARK(BM_DrawFrameRawSdlBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both of the above in one loop, a frame of each in turn, so that a machine whose load changes
// from second to second (other builds, llvmpipe's threads) weighs on both alike. The ratio is the
// engine's frame time over the raw frame time; the target is at most 1.15.
void BM_DrawFrameEngineOverRaw(benchmark::State& state) {
  jbbench::Offscreen target(state.range(0) == 1);
  if (!target.ready(state)) return;
  BusyFrame frame;
  const jbbench::RawFrame raw(target.renderer);
  jbbench::runEngineOverRaw(state, target, raw);
}
BENCHMARK(BM_DrawFrameEngineOverRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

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
