#include "engine/core/DataDir.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/run/HeadlessRunner.h"

#ifdef VANTREL_HAS_DESKTOP
#include "desktop/DemoScene.h"
#include "desktop/DesktopApp.h"
#endif

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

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
    std::vector<std::string> screenshotFiles;
    std::vector<double> screenshotTimes;
    double quitAfter = -1.0;
    app.add_option("--screenshot", screenshotFiles, "PNG file of the window (repeatable)");
    app.add_option("--screenshot-at", screenshotTimes,
                   "Game seconds of each --screenshot, in the same order");
    app.add_option("--quit-after", quitAfter, "Game seconds before the window closes");
    CLI11_PARSE(app, argc, argv);

    if (screenshotFiles.size() != screenshotTimes.size()) {
        std::cerr << "each --screenshot needs its --screenshot-at\n";
        return 2;
    }
#ifdef VANTREL_HAS_DESKTOP
    if (!headless) {
        // Before anything is opened or written: without a display there is nothing to do.
        if (const std::string why = engine::desktop::NoDisplayReason(); !why.empty()) {
            std::cerr << why << "\n";
            return 3;
        }
    }
#else
    if (!headless) std::cout << "This build has no window: running the headless game.\n";
    headless = true;
#endif
    if (headless && !screenshotFiles.empty()) {
        std::cerr << "--screenshot needs the window; leave out --headless\n";
        return 2;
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
#ifdef VANTREL_HAS_DESKTOP
    if (!headless) {
        engine::desktop::DesktopOptions desktop;
        for (size_t i = 0; i < screenshotFiles.size(); ++i)
            desktop.screenshots.push_back({screenshotFiles[i], screenshotTimes[i]});
        desktop.quitAfterSec = quitAfter;
        // The game's scenes are not built yet; the demo shows that the window draws.
        engine::desktop::BuildDemoScene(world);
        return engine::desktop::DesktopApp(std::move(desktop)).Run(world);
    }
#endif
    const auto summary = engine::RunHeadless(world, run, &std::cout);
    std::cout << "done: " << summary.frames << " frames, " << summary.gameSeconds
              << " game seconds in " << summary.wallSeconds << " s (" << summary.speedup()
              << "x), errors=" << engine::log::ErrorCount() << "\n";
    return 0;
}
