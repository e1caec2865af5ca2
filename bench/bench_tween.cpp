/*
 * Times one world step while many endless tweens run, first as single tweens and then as two-step
 * sequences. Each benchmark builds its own world, gives each object one tween or sequence, steps
 * once before timing, and then measures world.Step with a fixed step of a 60th of a second. The
 * item count is iterations times objects, so the reported rate is per object.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// One frame with N running tweens, each on its own object: moves, scales, yaw turns and jumps.
void BM_RunningTweens(benchmark::State& state) {
    log::SetConsoleLevel(spdlog::level::off);
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Transform& t = world.CreateObject("o")->transform();
        const float f = static_cast<float>(i);
        // An even mix: 10,000 objects give 2,500 of each kind.
        switch (i % 4) {
            case 0:
                tween::Move(t, {f, 1, 2}, 5.0f).SetLoops(-1, tween::LoopType::Yoyo);
                break;
            case 1:
                tween::Scale(t, 2.0f, 3.0f).SetLoops(-1, tween::LoopType::Yoyo);
                break;
            case 2:
                tween::LocalRotate(t, {0, 720, 0}, 4.0f, tween::RotateMode::FastBeyond360)
                    .SetLoops(-1);
                break;
            default:
                tween::Jump(t, {f, 0, 3}, 5.0f, 1, 0.7f).SetLoops(-1);
                break;
        }
    }
    // One step before timing keeps the work of the first frame out of the measured loop.
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["tweens"] = static_cast<double>(tween::TweenSystem::Of(world).ActiveCount());
}
BENCHMARK(BM_RunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame with the tweens inside two-step sequences (the coin and icon flights).
void BM_RunningSequences(benchmark::State& state) {
    log::SetConsoleLevel(spdlog::level::off);
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Transform& t = world.CreateObject("o")->transform();
        // One pass takes 0.3 + 0.4 = 0.7 s, or 42 steps, so a long run crosses both tweens and the
        // loop restart many times.
        tween::MakeSequence()
            .Append(tween::LocalMoveBy(t, {1, 2, 0}, 0.3f).SetEase(tween::Ease::OutBack))
            .Append(tween::Move(t, {0, 10, 0}, 0.4f).SetEase(tween::Ease::InQuad))
            .SetLoops(-1);
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RunningSequences)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
