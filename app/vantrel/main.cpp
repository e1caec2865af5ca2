#include "content/Content.h"
#include "engine/core/DataDir.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/run/InputScript.h"
#include "game/services/HeadlessSession.h"

#ifdef VANTREL_HAS_DESKTOP
#include "desktop/DemoScene.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopServices.h"
#endif

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App app{"Vantrel, an idle merge-defence game"};
    bool headless = false;
    std::string dataDir;
    uint32_t seed = 12345;
    vantrel::HeadlessArgs args;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--data-dir", dataDir, "Folder of the saved state and logs");
    app.add_option("--seed", seed, "Seed of the game's random numbers");
    app.add_option("--pref", args.prefs,
                   "KEY=VALUE written into the saved state before the start (VALUE: an int, "
                   "f:FLOAT or s:TEXT); repeatable");
    app.add_option("--clock", args.clockTicks, "Fixes the game's clock (ticks since 0001-01-01)");
    app.add_option("--frame-time", args.run.frameTimeSec, "Seconds per frame (headless)");
    app.add_option("--run-for", args.run.runForSec, "Game seconds to run (headless)");
    app.add_option("--speed", args.speed, "max, or a multiple of real time (headless)");
    app.add_option("--script", args.scriptFile, "JSON-lines input script (headless)");
    app.add_flag("--autoplay", args.autoplay, "The bot plays (after any --script has played)");
    app.add_option("--record", args.recordFile, "Writes the run's pointer and key events here");
    app.add_option("--dump-state", args.dumpFile,
                   "Writes the state dump here at the end (- for stdout)");
    app.add_option("--dump-every", args.dumpEverySec,
                   "Also dumps every N game seconds (JSON lines)");
    std::vector<std::string> screenshotFiles;
    std::vector<double> screenshotTimes;
    double quitAfter = -1.0;
    bool demo = false;
    app.add_option("--screenshot", screenshotFiles, "PNG file of the window (repeatable)");
    app.add_option("--screenshot-at", screenshotTimes,
                   "Game seconds of each --screenshot, in the same order");
    app.add_option("--quit-after", quitAfter, "Game seconds before the window closes");
    int benchFrames = 0;
    app.add_option("--bench-frames", benchFrames, "Time this many frames, print them and quit");
    app.add_flag("--demo", demo, "Shows the renderer's demo scene instead of the game");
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
    std::string problem;
    if (!vantrel::CheckArgs(args, headless, problem)) {
        std::cerr << problem << "\n";
        return 2;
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
    if (!vantrel::ApplyPrefs(args.prefs, options.store.get(), problem)) {
        std::cerr << problem << "\n";
        return 2;
    }
    engine::World world(std::move(options));
#ifdef VANTREL_HAS_DESKTOP
    if (!headless) engine::desktop::InstallDesktopServices(world);  // before any content plays
    if (!headless) {
        engine::desktop::DesktopOptions desktop;
        for (size_t i = 0; i < screenshotFiles.size(); ++i)
            desktop.screenshots.push_back({screenshotFiles[i], screenshotTimes[i]});
        desktop.quitAfterSec = quitAfter;
        desktop.benchFrames = benchFrames;
        std::ofstream recordFile;
        std::optional<engine::ScriptRecorder> recorder;
        if (!args.recordFile.empty()) {
            recordFile.open(args.recordFile, std::ios::trunc);
            if (!recordFile) {
                std::cerr << "Cannot write the recording " << args.recordFile << "\n";
                return 1;
            }
            recorder.emplace(recordFile);
            // Stamped with game time, so a headless replay at its fixed frame time plays each
            // event within one of its frames of where the window had it.
            desktop.afterFrame = [&recorder](engine::World& w) { recorder->AfterInput(w); };
        }
        if (demo) {
            engine::desktop::BuildDemoScene(world);
        } else {
            vantrel::StartTheGame(world, args);
        }
        return engine::desktop::DesktopApp(std::move(desktop)).Run(world);
    }
#endif
    (void)demo;
    vantrel::StartTheGame(world, args);
    return vantrel::RunHeadlessSession(world, args, std::cout);
}
