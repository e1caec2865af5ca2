#pragma once
// Runs a world's frame loop without a window: fixed frame time, as fast as it can or at a
// given multiple of real time, for an amount of game time.
#include <functional>
#include <ostream>

namespace engine {

class World;

struct HeadlessOptions {
    float frameTimeSec = 1.0f / 45.0f;
    double runForSec = 60.0;  // game seconds (scaled time does not count: unscaled time does)
    double speed = 0.0;       // multiple of real time; 0 = as fast as possible
    double progressEverySec = 10.0;  // game seconds between progress lines; 0 = none
};

struct HeadlessSummary {
    long long frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double speedup() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0; }
};

// `beforeFrame` runs before each frame (scripted input, dumps); `out` gets the progress lines.
HeadlessSummary RunHeadless(World& world, const HeadlessOptions& options, std::ostream* out,
                            const std::function<void(World&)>& beforeFrame = {});

}  // namespace engine
