#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "harness/AutoPlayer.h"
#include "harness/HeadlessSession.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 45.0f;

// A data folder of its own, as the game run has: the store is the SQLite file, whose writes
// and WAL are part of what an hour of play costs.
struct DataDir {
    std::filesystem::path path;
    DataDir() {
        std::string name =
            (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
        if (mkdtemp(name.data())) path = name;
    }
    ~DataDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

engine::WorldOptions FileBacked(const DataDir& dir) {
    engine::WorldOptions options;
    options.dataDir = dir.path;
    if (!dir.path.empty()) options.store = engine::OpenSqliteStore(dir.path / "save.db");
    return options;
}

struct Game {
    DataDir dir;
    engine::World world{FileBacked(dir)};
    std::unique_ptr<vantrel::AutoPlayer> bot;
    double played = 0.0;

    Game() {
        vantrel::HeadlessArgs args;
        vantrel::StartTheGame(world, args);
        bot = std::make_unique<vantrel::AutoPlayer>(vantrel::GameScriptHooks(world));
    }
    void Play(double seconds) {
        const double until = played + seconds;
        for (; played < until; played += kFrame) {
            bot->BeforeFrame(world);
            world.Step(kFrame);
        }
    }
};

double ResidentMb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The whole game played by the bot from an empty save at maximum speed: game seconds per
// wall second, and the process's peak memory. 600 s is the cheap opening; 3600 s is the
// game hour the speed goal is about.
void BM_AutoplayGameSecondsPerWallSecond(benchmark::State& state) {
    const double gameSeconds = static_cast<double>(state.range(0));
    engine::log::SetConsoleLevel(spdlog::level::off);
    double played = 0.0;
    for (auto _ : state) {
        Game game;
        game.Play(gameSeconds);
        played += gameSeconds;
    }
    engine::log::SetConsoleLevel(spdlog::level::info);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_AutoplayGameSecondsPerWallSecond)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_AutoplayGameSecondsPerWallSecond)
    ->Arg(3600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The late game: the last ten minutes of the first hour, where missiles and high levels
// make the frames dearest. The first 50 minutes are played untimed.
void BM_AutoplayLateGame(benchmark::State& state) {
    engine::log::SetConsoleLevel(spdlog::level::off);
    double played = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        game.Play(3000.0);
        state.ResumeTiming();
        game.Play(600.0);
        played += 600.0;
    }
    engine::log::SetConsoleLevel(spdlog::level::info);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayLateGame)->Unit(benchmark::kMillisecond)->Iterations(1);

// Memory over a long session: resident size after 10, 60 and 300 game minutes (nothing
// may grow with play time: tweens, records, pools, the store's WAL and its mapped index),
// and the WAL file's size at the end. The first hour also brings in what progress adds for
// good (unlocked soldiers, higher weapons' models, busier waves), so the growth after it
// tells that apart from growth with time.
void BM_AutoplayResidentAfter300Minutes(benchmark::State& state) {
    engine::log::SetConsoleLevel(spdlog::level::off);
    double at10 = 0.0, at60 = 0.0, at300 = 0.0, walMb = 0.0;
    for (auto _ : state) {
        Game game;
        game.Play(600.0);
        at10 = ResidentMb();
        game.Play(3600.0 - 600.0);
        at60 = ResidentMb();
        game.Play(18000.0 - 3600.0);
        at300 = ResidentMb();
        std::error_code ec;
        const auto wal = std::filesystem::file_size(game.dir.path / "save.db-wal", ec);
        walMb = ec ? 0.0 : static_cast<double>(wal) / 1048576.0;
    }
    state.counters["wal_300min_mb"] = walMb;
    engine::log::SetConsoleLevel(spdlog::level::info);
    state.counters["rss_10min_mb"] = at10;
    state.counters["rss_60min_mb"] = at60;
    state.counters["rss_300min_mb"] = at300;
    state.counters["growth_mb"] = at300 - at10;
    state.counters["growth_after_60min_mb"] = at300 - at60;
}
BENCHMARK(BM_AutoplayResidentAfter300Minutes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
