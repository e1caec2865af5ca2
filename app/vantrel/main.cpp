#include "engine/core/DataDir.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/run/HeadlessRunner.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Vantrel, an idle merge-defence game"};
    bool headless = false;
    std::string dataDir;
    uint32_t seed = 12345;
    engine::HeadlessOptions run;
    std::string speed = "max";
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--data-dir", dataDir, "Folder of the saved state and logs");
    app.add_option("--seed", seed, "Seed of the game's random numbers");
    app.add_option("--frame-time", run.frameTimeSec, "Seconds per frame (headless)");
    app.add_option("--run-for", run.runForSec, "Game seconds to run (headless)");
    app.add_option("--speed", speed, "max, or a multiple of real time (headless)");
    CLI11_PARSE(app, argc, argv);

    if (!headless) {
        std::cout << "The desktop window is not built yet: running the headless game.\n";
    }
    if (speed != "max") {
        try {
            run.speed = std::stod(speed);
        } catch (const std::exception&) {
            std::cerr << "--speed must be 'max' or a number, not '" << speed << "'\n";
            return 2;
        }
    }
    if (!dataDir.empty()) engine::SetDataDirOverride(dataDir);
    const auto dir = engine::DataDir();
    engine::log::OpenFiles(dir);

    engine::WorldOptions options;
    options.seed = seed;
    options.dataDir = dir;
    options.store = engine::OpenSqliteStore(engine::DefaultStorePath());
    if (!options.store) {
        std::cerr << "Cannot open the saved state in " << dir.string() << "\n";
        return 1;
    }
    engine::World world(std::move(options));
    const auto summary = engine::RunHeadless(world, run, &std::cout);
    std::cout << "done: " << summary.frames << " frames, " << summary.gameSeconds
              << " game seconds in " << summary.wallSeconds << " s (" << summary.speedup()
              << "x), errors=" << engine::log::ErrorCount() << "\n";
    return 0;
}
