#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/AutoPlayer.h"
#include "game/services/HeadlessSession.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// The whole game played by the bot from an empty save at maximum speed: game seconds per
// wall second, and the process's peak memory.
void BM_AutoplayGameSecondsPerWallSecond(benchmark::State& state) {
    const double gameSeconds = static_cast<double>(state.range(0));
    engine::log::SetConsoleLevel(spdlog::level::off);
    double played = 0.0;
    for (auto _ : state) {
        engine::World world;
        vantrel::HeadlessArgs args;
        vantrel::StartTheGame(world, args);
        vantrel::AutoPlayer bot(vantrel::GameScriptHooks(world));
        const float frame = 1.0f / 45.0f;
        for (double t = 0.0; t < gameSeconds; t += frame) {
            bot.BeforeFrame(world);
            world.Step(frame);
        }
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

}  // namespace
