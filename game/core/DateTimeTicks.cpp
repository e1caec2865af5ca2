#include "game/core/DateTimeTicks.h"

#include "engine/core/World.h"

#include <chrono>
#include <ctime>

namespace vantrel {

namespace {

// A world service, so each world (the game, a test) keeps its own clock and loses it with itself.
struct TicksSource {
    std::function<int64_t()> source;
};

// Seconds from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochOffsetSec = 62'135'596'800;

int64_t SystemTicks() {
    const auto now = std::chrono::system_clock::now();
    const int64_t unixTicks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return unixTicks + (kEpochOffsetSec + local.tm_gmtoff) * kTicksPerSecond;
}

}  // namespace

int64_t NowTicks() {
    const engine::World* world = engine::World::Current();
    const TicksSource* clock = world ? world->Find<TicksSource>() : nullptr;
    return clock && clock->source ? clock->source() : SystemTicks();
}

void SetTicksSource(engine::World& world, std::function<int64_t()> source) {
    world.Get<TicksSource>().source = std::move(source);
}

}  // namespace vantrel
