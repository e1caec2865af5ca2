#pragma once
// The game's own time stamps (offline earnings, check-in, tasks): 100 ns ticks of the local
// clock counted from 0001-01-01, the form the saved state keeps them in.
#include <cstdint>
#include <functional>

namespace vantrel {

int64_t NowTicks();
// Replaces the clock (a headless run with a fixed clock, tests); an empty function restores it.
void SetTicksSource(std::function<int64_t()> source);

inline constexpr int64_t kTicksPerSecond = 10'000'000;

}  // namespace vantrel
