// The first launch's seeding of the saved state: its 740 table lookups, the walker-count lookups
// made at every step, about 900 writes and the one flush, with each data table parsed once per
// launch (the game's reader) against reading and parsing the file again for every lookup.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/app/GameApp.h"
#include "game/data/GetCSVdata.h"
#include "engine/store/KeyValueStore.h"
#include "engine/system/FileUtils.h"

namespace fs = std::filesystem;

namespace {

struct ScratchDir {
  fs::path path;
  explicit ScratchDir(const fs::path& under = fs::temp_directory_path()) {
    std::string pattern = (under / "jb-seedbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void useShippedTables() {
  jb::FileUtils::shared().setContentRoot(JB_CONTENT_DIR);
  jb::FileUtils::shared().setSearchPaths({});
}

// Whole seeding into a real store file. The cached run starts each iteration with an empty cache,
// as a launch does, so it pays for parsing its three tables once. Second argument 1: the store
// lives in memory-backed /dev/shm, which takes the disk's sync out of the flush.
void BM_FirstRunSeeding(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  const bool inMemory = state.range(1) != 0 && fs::is_directory("/dev/shm");
  useShippedTables();
  ScratchDir dir(inMemory ? fs::path("/dev/shm") : fs::temp_directory_path());
  jb::KeyValueStore::openShared(dir.path);
  GetCSVdata::setCacheEnabled(cached);
  for (auto _ : state) {
    GetCSVdata::clearCache();
    GameApp::seedFirstRun(1700000000);
  }
  GetCSVdata::setCacheEnabled(true);
  jb::KeyValueStore::closeShared();
  state.SetLabel(std::string(cached ? "parsed once per file" : "re-read and re-parsed per lookup") +
                 (inMemory ? ", store in /dev/shm" : ", store on disk"));
}
BENCHMARK(BM_FirstRunSeeding)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The lookups alone, as the seeding makes them (girlssystem 29 x 14, townsystem 29 x 7 plus the
// walker count 8 x (GIRLSCAPA + 1), towngirlssystem 16 x 10).
void BM_SeedingLookups(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  useShippedTables();
  GetCSVdata::setCacheEnabled(cached);
  for (auto _ : state) {
    GetCSVdata::clearCache();
    long sum = 0;
    for (int t = 1; t <= 8; ++t)
      for (int j = 0; j < GetCSVdata::townsystem(1, "GIRLSCAPA"); ++j) sum += j;
    for (int g = 1; g <= 29; ++g) {
      sum += long(GetCSVdata::girlsname(g, "GIRLSNAME").size());
      for (int k = 1; k <= 4; ++k) {
        sum += GetCSVdata::needgene(g, "NEEDDNA" + std::to_string(k));
        sum += GetCSVdata::needgene(g, "NEEDDNACOUNT" + std::to_string(k));
      }
      for (int t = 2; t <= 8; ++t) sum += GetCSVdata::newTownsUnlock(g, "TOWN" + std::to_string(t));
      sum += GetCSVdata::needmoney(g, "NEEDMONEY") + GetCSVdata::eyecount(g, "EYECOUNT") +
             GetCSVdata::eyecount(g, "MOUTHCOUNT");
      sum += long(GetCSVdata::canExplain(g, "GIRLSCANEXPLAIN").size());
    }
    for (int a = 1; a <= 16; ++a)
      for (int b = 1; b <= 10; ++b) sum += GetCSVdata::getgirlsgene(a, "GETDNA" + std::to_string(b));
    benchmark::DoNotOptimize(sum);
  }
  GetCSVdata::setCacheEnabled(true);
  state.SetLabel(cached ? "parsed once per file" : "re-read and re-parsed per lookup");
}
BENCHMARK(BM_SeedingLookups)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
