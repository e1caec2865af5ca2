#pragma once
// The game's own time stamps (offline earnings, check-in, tasks): 100 ns ticks of the local
// clock counted from 0001-01-01, the form the saved state keeps them in.
#include <cstdint>
#include <functional>

namespace engine {
class World;
}

namespace vantrel {

// The current world's clock; the real local clock when it has none set, or with no world.
int64_t NowTicks();
// Replaces a world's clock (a headless run with a fixed clock, tests) for as long as the world
// lives; an empty function gives it the real clock back.
void SetTicksSource(engine::World& world, std::function<int64_t()> source);

inline constexpr int64_t kTicksPerSecond = 10'000'000;

}  // namespace vantrel
