// Costs of the saved-game store on a real file: the first-run seeding (about 1,500 keys written and
// flushed at once), the single set-and-flush that every game action does, and opening a full store.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;
using jb::KeyValueStore;

namespace {

constexpr int kSeedKeys = 1500;

// A scratch directory removed when the benchmark ends.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "jb-storebench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Keys shaped like the game's: mostly integers, some booleans, floats and texts.
std::vector<std::string> seedKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kSeedKeys; ++i) keys.push_back("needgenecount" + std::to_string(i));
  return keys;
}

void writeSeed(KeyValueStore& store, const std::vector<std::string>& keys, int round) {
  for (int i = 0; i < kSeedKeys; ++i) {
    switch (i % 4) {
      case 0: store.setInt(keys[i], round + i); break;
      case 1: store.setBool(keys[i], (round + i) % 2 == 0); break;
      case 2: store.setFloat(keys[i], float(round) * 0.5f + float(i)); break;
      default: store.setString(keys[i], "girl " + std::to_string(round + i)); break;
    }
  }
}

void BM_Seed1500KeysOneFlush(benchmark::State& state) {
  ScratchDir dir;
  KeyValueStore store(dir.path);
  auto keys = seedKeys();
  int round = 0;
  for (auto _ : state) {
    writeSeed(store, keys, ++round);  // fresh values each time, so every key is really written
    if (!store.flush()) state.SkipWithError("flush failed");
  }
  state.SetItemsProcessed(state.iterations() * kSeedKeys);
}
BENCHMARK(BM_Seed1500KeysOneFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

// One write and its flush in a store already holding the seeded keys, timed one by one so that
// the tail shows: a WAL checkpoint now and then makes some flushes much slower than the median.
void BM_SetAndFlushLatency(benchmark::State& state) {
  ScratchDir dir;
  KeyValueStore store(dir.path);
  auto keys = seedKeys();
  writeSeed(store, keys, 0);
  store.flush();
  std::vector<double> samples;
  samples.reserve(100000);
  int32_t money = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    store.setInt("AmountMoney", ++money);
    if (!store.flush()) state.SkipWithError("flush failed");
    auto end = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(samples.begin(), samples.end());
  auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = samples.back();
}
BENCHMARK(BM_SetAndFlushLatency)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// Opening a store of the seeded size: read every row and check the whole file's integrity.
void BM_OpenSeededStore(benchmark::State& state) {
  ScratchDir dir;
  {
    KeyValueStore store(dir.path);
    writeSeed(store, seedKeys(), 0);
  }
  for (auto _ : state) {
    KeyValueStore store(dir.path);
    benchmark::DoNotOptimize(store.getInt("needgenecount0"));
  }
}
BENCHMARK(BM_OpenSeededStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the check at open costs on a seeded store: the full check against the quick one.
void checkCost(benchmark::State& state, const char* pragma) {
  ScratchDir dir;
  {
    KeyValueStore store(dir.path);
    writeSeed(store, seedKeys(), 0);
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(KeyValueStore::fileIn(dir.path).c_str(), &db) != SQLITE_OK) state.SkipWithError("open failed");
  for (auto _ : state) {
    if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("check failed");
  }
  sqlite3_close(db);
}
void BM_IntegrityCheck(benchmark::State& state) { checkCost(state, "PRAGMA integrity_check"); }
void BM_QuickCheck(benchmark::State& state) { checkCost(state, "PRAGMA quick_check"); }
BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
