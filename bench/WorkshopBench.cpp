// The can workshop while the player stirs: the list scrolled to its middle (its rows built, the
// scroll bar placed), the gene strip, the dim layer and the can, with one finger move over the can
// per frame. Measured: the engine cost of one frame (the move, the game step, the draw list into a
// counting sink). The can would be made at the 126th counted move; the shakes are set back (not
// timed) before that, so every timed frame is a stirring one.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchSupport.h"
#include "bench/BusyRoom.h"
#include "engine/graphics/SdlRenderBackend.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "game/workshop/CreateCanOverview.h"

using namespace jb;

namespace {

std::shared_ptr<CreateCanOverview> runningWorkshop() {
  auto scene = Director::shared().getRunningScene();
  if (!scene) return nullptr;
  for (auto& child : scene->getChildren())
    if (auto found = std::dynamic_pointer_cast<CreateCanOverview>(child)) return found;
  return nullptr;
}

void BM_WorkshopFrameStirring(benchmark::State& state) {
  jbbench::BusyRoom room;
  if (!room.ready(state)) return;
  Director::shared().replaceScene(CreateCanOverview::createScene());
  room.runner().stepFrames(2);
  auto workshop = runningWorkshop();
  if (!workshop || !workshop->list) {
    state.SkipWithError("the workshop did not open");
    return;
  }
  // The list scrolled to its middle.
  TableView& list = *workshop->list;
  list.setContentOffset({0, list.minContainerOffset().y / 2});
  room.runner().stepFrames(2);
  const int middleType = 15;
  list.setContentOffset({0, list.minContainerOffset().y + float(middleType - 1) * workshop->row(1)->cell->getContentSize().height});
  room.runner().stepFrames(2);

  // The first type is paid for by the first-run money and genes: its create button starts a
  // stirring (scrolled back up to it, then down again).
  list.setContentOffset({0, list.minContainerOffset().y});
  room.runner().stepFrames(1);
  const auto* first = workshop->row(1);
  if (!first || !first->create || !first->create->isTouchEnabled()) {
    state.SkipWithError("the first type cannot be made");
    return;
  }
  room.runner().tap(Runner::centreOf(*first->create));
  list.setContentOffset({0, list.minContainerOffset().y / 2});
  room.runner().stepFrames(1);
  auto* can = workshop->stirring.pieces.byTag(1);
  if (!can) {
    state.SkipWithError("no stirring");
    return;
  }
  const Vec2 c = can->getPosition();
  const float reach = can->getContentSize().width / 2 - 10;
  room.runner().touchDown(c);
  room.runner().stepFrames(1);

  RenderQueue queue;
  CountingRenderBackend sink;
  long moves = 0;
  for (auto _ : state) {
    room.runner().touchMove(c + Vec2(moves++ % 2 ? reach : -reach, 0));
    jbbench::stepAndDraw(queue, sink);
    benchmark::DoNotOptimize(queue.vertices().data());
    if (workshop->stirring.shakeCount >= StirringState::kShakesPerCan - 1) {
      state.PauseTiming();
      workshop->stirring.shakeCount = 0;
      state.ResumeTiming();
    }
  }
  room.runner().touchUp(c);
  state.counters["stirring"] = workshop->stirring.isOpen() ? 1 : 0;
  state.counters["rows_built"] = double(list.visibleCells().size());
  state.counters["quads"] = double(queue.quadCount());
  state.counters["actions"] = double(Director::shared().getActionManager().totalActions());
}
BENCHMARK(BM_WorkshopFrameStirring)->Unit(benchmark::kMicrosecond);

}  // namespace
