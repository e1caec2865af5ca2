// Key-value store latency on a real file. Each write is timed on its own so the median, the
// 99th percentile and the worst one show up as counters (the mean hides the checkpoint
// spikes, which the worst one shows).
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

class BenchDir {
  public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantrel-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& nanos) {
    if (nanos.empty()) return;
    std::sort(nanos.begin(), nanos.end());
    state.counters["median_us"] = nanos[nanos.size() / 2] / 1000.0;
    state.counters["p99_us"] = nanos[nanos.size() * 99 / 100] / 1000.0;
    state.counters["max_us"] = nanos.back() / 1000.0;
}

// Runs `op(store, i)` once per iteration on a fresh store file, timing each call.
void TimedWrites(benchmark::State& state,
                 const std::function<void(engine::KeyValueStore&, int)>& op) {
    engine::log::SetConsoleLevel(spdlog::level::off);
    BenchDir dir;
    auto store = engine::OpenSqliteStore(dir.path() / "save.db");
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<double> nanos;
    nanos.reserve(1 << 20);
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        op(*store, i++);
        const auto end = std::chrono::steady_clock::now();
        nanos.push_back(std::chrono::duration<double, std::nano>(end - start).count());
    }
    ReportPercentiles(state, nanos);
}

// The board saves the same few keys over and over, so writes cycle through 64 keys.
void BM_StoreSetInt(benchmark::State& state) {
    TimedWrites(state, [](engine::KeyValueStore& store, int i) {
        store.SetInt("BoxWeaponLevel" + std::to_string(i % 64), i);
    });
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreSetString(benchmark::State& state) {
    TimedWrites(state, [](engine::KeyValueStore& store, int i) {
        store.SetString("WeaponGold" + std::to_string(i % 64), std::to_string(i) + "@3");
    });
}
BENCHMARK(BM_StoreSetString);

// The board save: 17 slots. Arg 0 writes each slot in its own commit (as the game did), arg 1
// the whole board in one batch. Every other save changes one slot (a merge); the rest repeat
// what the store holds already.
void BM_StoreBoardSave(benchmark::State& state) {
    const bool batched = state.range(0) == 1;
    TimedWrites(state, [batched](engine::KeyValueStore& store, int i) {
        auto save = [&] {
            for (int slot = 1; slot <= 17; ++slot)
                store.SetInt("BoxWeaponLevel" + std::to_string(slot),
                             slot == 3 ? (i / 2) % 30 : slot);
        };
        if (!batched) return save();
        engine::StoreBatch batch(store);
        save();
    });
}
BENCHMARK(BM_StoreBoardSave)->Arg(0)->Arg(1);

// The same value again: what the once-per-second board save mostly is.
void BM_StoreSetUnchanged(benchmark::State& state) {
    TimedWrites(state, [](engine::KeyValueStore& store, int) { store.SetInt("UserZS", 500); });
}
BENCHMARK(BM_StoreSetUnchanged);

void BM_StoreGetInt(benchmark::State& state) {
    engine::log::SetConsoleLevel(spdlog::level::off);
    BenchDir dir;
    auto store = engine::OpenSqliteStore(dir.path() / "save.db");
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) {
        keys.push_back("Key" + std::to_string(i));
        store->SetInt(keys.back(), i);
    }
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(keys[i++ % keys.size()]));
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreOpen200Keys(benchmark::State& state) {
    engine::log::SetConsoleLevel(spdlog::level::off);
    BenchDir dir;
    const auto file = dir.path() / "save.db";
    {
        auto store = engine::OpenSqliteStore(file);
        for (int i = 0; i < 200; ++i) store->SetString("Key" + std::to_string(i), "v");
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::OpenSqliteStore(file));
}
BENCHMARK(BM_StoreOpen200Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
