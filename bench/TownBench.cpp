// A town full of walkers, launched through the real game: the saved state holds a walker in every
// slot of town 1, and the town is opened as the room's menu opens it, so every slot is restored
// inside the walking area and walks, bounces and is drawn lower-in-front each frame.
//   - the engine cost of one frame (the town's per-frame step, the walk animations, and building
//     the batched draw list into a counting sink) with its draw calls, at the shipped capacity
//     (townsystem.csv GIRLSCAPA), at the largest capacity check-tables allows (100) and, as a
//     stress figure, at the 1000 slots the town holds at most (tables that check-tables refuses,
//     so they are put in place after the launch).
//   - the same for a fever frame: a golden perfume's fever kept going, its ten fast walkers in
//     (townsystem.csv GIRLSCAPA raised to 20, so that the fever's ten slots are the limit), its
//     darkening, turning halo and particles on screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "bench/BenchSupport.h"
#include "desktop/Runner.h"
#include "engine/graphics/RenderQueue.h"
#include "engine/graphics/SdlRenderBackend.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/FileUtils.h"
#include "game/app/GameApp.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveKeys.h"
#include "game/town/TownLayer.h"

using namespace jb;
namespace fs = std::filesystem;
namespace K = jarbloom::keys;

namespace {

// The content pack with townsystem.csv's GIRLSCAPA set to `capacity` (0: as shipped).
class TownContent {
 public:
  explicit TownContent(int capacity) {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("jarbloom-townbench-" + std::to_string(rd()));
    fs::create_directories(dir_ / "CSV");
    for (const auto& e : fs::directory_iterator(JB_CONTENT_DIR))
      if (e.path().filename() != "CSV") fs::create_symlink(e.path(), dir_ / e.path().filename());
    for (const auto& e : fs::directory_iterator(fs::path(JB_CONTENT_DIR) / "CSV"))
      fs::copy_file(e.path(), dir_ / "CSV" / e.path().filename());
    if (capacity <= 0) return;
    std::ifstream in(dir_ / "CSV" / "townsystem.csv");
    std::stringstream text;
    text << in.rdbuf();
    std::string csv = text.str();
    // Row 1 starts with GIRLSCAPA.
    const size_t row = csv.find('\n') + 1;
    const size_t comma = csv.find(',', row);
    csv.replace(row, comma - row, std::to_string(capacity));
    std::ofstream(dir_ / "CSV" / "townsystem.csv", std::ios::trunc) << csv;
  }
  ~TownContent() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
};

class FullTown {
 public:
  // fever: the town left empty, then a fever started and stepped until its ten walk.
  explicit FullTown(int capacity, bool fever = false) : content_(capacity) {
    std::random_device rd;
    save_ = fs::temp_directory_path() / ("jarbloom-townbench-save-" + std::to_string(rd()));
    fs::create_directories(save_);
    const RunnerOptions ro = jbbench::launchOptions(save_.string());
    const bool prepared = jbbench::prepareSave(app_, ro, [fever](KeyValueStore& s) {
      const int now = int(jbbench::kEpoch);
      s.setInt(K::key(K::pasttown), 1);
      s.setInt(K::key(K::saveTime, 1), now);
      s.setInt(K::key(K::previousTime), now);
      s.setBool(K::key(K::secondlunchstage, 1), true);
      s.setBool(K::key(K::townFirstLunch, 1), true);
      s.setBool(K::key(K::townendtutoreal), true);
      if (fever) return;
      for (int slot = 0; slot < TownWalkers::kSlots; ++slot) {
        s.setBool(K::key(K::girlsalive, slot, 1), true);
        s.setInt(K::key(K::girlsrandom, slot, 1), slot % 2);
      }
    });
    if (!prepared) return;
    runner_ = std::make_unique<Runner>(ro);
    if (!runner_->start(app_)) return;
    runner_->stepFrames(2);
    // The town's tables from here on.
    FileUtils::shared().setContentRoot(content_.path());
    GetCSVdata::clearCache();
    TownLayer::stage = 1;
    Director::shared().replaceScene(TownLayer::createScene());
    runner_->stepFrames(2);
    town_ = TownLayer::townselfnode.lock();
    if (fever && town_) {
      TownLayer::feaverReward(false);
      runner_->stepFrames(30);
      ok_ = town_->feverActive && town_->walkers.list.size() == size_t(TownWalkers::kFeverSlots);
      return;
    }
    ok_ = town_ && !town_->walkers.list.empty() && int(town_->walkers.list.size()) == town_->girlsCapacity;
  }
  ~FullTown() {
    town_.reset();
    runner_.reset();
    KeyValueStore::closeShared();
    std::error_code ec;
    fs::remove_all(save_, ec);
  }
  bool ready(benchmark::State& state) const {
    if (ok_) return true;
    state.SkipWithError("the full town did not build");
    return false;
  }
  size_t walkers() const { return town_ ? town_->walkers.list.size() : 0; }
  // The fever goes on for as long as the benchmark runs.
  void keepFever() const {
    if (town_->feverTimeLeft < 1) town_->feverTimeLeft = 15;
  }

 private:
  TownContent content_;
  GameApp app_;
  fs::path save_;
  std::unique_ptr<Runner> runner_;
  std::shared_ptr<TownLayer> town_;
  bool ok_ = false;
};

// Argument: the capacity (0: the shipped tables').
void BM_TownFrame(benchmark::State& state) {
  FullTown town(int(state.range(0)));
  if (!town.ready(state)) return;
  jbbench::runCountedFrames(state);
  state.counters["walkers"] = double(town.walkers());
}
BENCHMARK(BM_TownFrame)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TownFeverFrame(benchmark::State& state) {
  FullTown town(20, /*fever=*/true);
  if (!town.ready(state)) return;
  RenderQueue queue;
  CountingRenderBackend sink;
  for (auto _ : state) {
    town.keepFever();
    jbbench::stepAndDraw(queue, sink);
    benchmark::DoNotOptimize(queue.vertices().data());
  }
  state.counters["draw_calls"] = double(sink.drawCalls) / sink.frames;
  state.counters["quads"] = double(queue.quadCount());
  state.counters["walkers"] = double(town.walkers());
}
BENCHMARK(BM_TownFeverFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
