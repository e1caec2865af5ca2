/*
 * Steps a world with a constant frame time until the requested game time is reached, pacing itself
 * against the wall clock and printing progress when asked, and returns the totals.
 */
#include "engine/run/HeadlessRunner.h"

#include "engine/core/World.h"

#include <chrono>
#include <thread>

namespace engine {

HeadlessSummary RunHeadless(World& world, const HeadlessOptions& options, std::ostream* out,
                            const std::function<void(World&)>& beforeFrame) {
    using Clock = std::chrono::steady_clock;
    HeadlessSummary s;
    const auto start = Clock::now();
    double nextProgress = options.progressEverySec;
    const double frame = options.frameTimeSec;
    // Half a frame of slack keeps rounding in the running sum from adding or dropping a frame: 1
    // second at 1/45 gives 45 frames.
    while (s.gameSeconds + frame * 0.5 < options.runForSec) {
        if (beforeFrame) beforeFrame(world);
        world.Step(options.frameTimeSec);
        ++s.frames;
        s.gameSeconds += frame;
        if (options.speed > 0.0) {
            const auto due =
                start + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(s.gameSeconds / options.speed));
            // Due times count from the start, so after a slow frame the next ones run without
            // sleeping until the lost time is made up.
            std::this_thread::sleep_until(due);
        }
        if (out && options.progressEverySec > 0.0 && s.gameSeconds >= nextProgress) {
            nextProgress += options.progressEverySec;
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            *out << "t=" << static_cast<long long>(s.gameSeconds) << "s frames=" << s.frames
                 << " scene=" << (world.ActiveScene().empty() ? "-" : world.ActiveScene())
                 << " objects=" << world.ObjectCount()
                 << " speed=" << static_cast<long long>(wall > 0 ? s.gameSeconds / wall : 0)
                 << "x\n";
        }
    }
    s.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return s;
}

}  // namespace engine
