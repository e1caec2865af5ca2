// Gold arithmetic runs every second per firing soldier and the HUD redraws the amount often;
// the balancing run should feel instant to a designer.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/EconomySimulator.h"
#include "game/core/GoldCount.h"
#include "game/data/GameAllData.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using vantrel::GoldCount;

void BM_GoldCountAdd(benchmark::State& state) {
    GoldCount total(123456.0f, 5);
    const GoldCount income(987.0f, 4);
    for (auto _ : state) {
        // The sum feeds the next addition, so the operands keep changing and the work cannot be
        // folded into one result.
        total = total + income;
        benchmark::DoNotOptimize(total);
        // Restarts from the opening amount once the unit passes 20, which keeps a long run from
        // climbing without limit.
        if (total.unit > 20) total = GoldCount(123456.0f, 5);
    }
}
BENCHMARK(BM_GoldCountAdd);

void BM_GoldCountCompare(benchmark::State& state) {
    GoldCount gold(4999.0f, 7);
    // The two amounts have different units, 7 and 8, so the comparison cannot rest on the numbers
    // alone: 4999 is the larger number but has the smaller unit.
    const GoldCount price(5.0f, 8);
    for (auto _ : state) {
        benchmark::DoNotOptimize(gold.CompareGoldCount(price));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GoldCountCompare);

void BM_GoldCountShowStringReusedBuilder(benchmark::State& state) {
    std::string builder;
    builder.reserve(32);
    GoldCount gold(123456.7f, 12);
    // Taken after reserve, which may itself move the buffer and would make the check below fail.
    const char* before = builder.data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(gold.ToShowString(builder).data());
        // Changes the amount between calls, so the formatter is not given one constant value.
        gold.number += 1.0f;
    }
    // The builder never reallocates: the same buffer serves every call.
    if (builder.data() != before) state.SkipWithError("the builder reallocated");
}
BENCHMARK(BM_GoldCountShowStringReusedBuilder);

void BM_EconomySimulatorToLevel30(benchmark::State& state) {
    engine::log::SetConsoleLevel(spdlog::level::off);
    engine::World world;
    auto& data = vantrel::GameAllData::Instance();
    const auto& weapons = data.GetZuanShiGouMaiData();
    const auto& progress = data.GetZuanShiQiangData();
    for (auto _ : state) {
        // Each pass builds a new simulator from the same arguments, so no state carries over.
        // Construction and Start are timed along with Run; fetching the two tables is not.
        vantrel::EconomySimulator sim(weapons, progress, 12345);
        sim.Start();
        benchmark::DoNotOptimize(sim.Run());
    }
    engine::log::SetConsoleLevel(spdlog::level::trace);
}
BENCHMARK(BM_EconomySimulatorToLevel30)->Unit(benchmark::kMillisecond);

}  // namespace
