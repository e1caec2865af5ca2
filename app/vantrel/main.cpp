#include "content/Content.h"
#include "content/ContentCheck.h"
#include "content/ui/AppIcon.h"
#include "engine/core/DataDir.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerSettings.h"
#include "engine/core/SqliteStore.h"
#include "engine/core/World.h"
#include "engine/net/WebClient.h"
#include "engine/run/InputScript.h"
#include "game/data/ContentDir.h"
#include "harness/HeadlessSession.h"

#ifdef VANTREL_HAS_DESKTOP
#include "desktop/DemoScene.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopServices.h"
#include "desktop/Png.h"
#include "desktop/Settings.h"
#endif

#include <CLI/CLI.hpp>

#include <locale.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A finite number from lo to hi; CLI11's own ranges let nan through.
CLI::Validator FiniteIn(double lo, double hi) {
    std::ostringstream range;
    range << lo << " to " << hi;
    return CLI::Validator(
        [lo, hi, text = range.str()](std::string& input) -> std::string {
            double value = 0.0;
            const char* end = input.data() + input.size();
            const auto [used, ec] = std::from_chars(input.data(), end, value);
            if (ec != std::errc() || used != end || !std::isfinite(value) || value < lo ||
                value > hi)
                return "must be a number from " + text + ", not '" + engine::log::Cut(input) + "'";
            return {};
        },
        "NUMBER " + range.str());
}

// The game's own start, in two steps that may run on a worker while the window opens. Each
// returns -1 to go on, or the process exit code with the reason said.
struct GameStart {
    vantrel::HeadlessArgs& args;
    bool headless;
    std::string dataDir, configDir, exportSave, importSave;
    uint32_t seed;
    bool demo;
    spdlog::level::level_enum consoleLevel;

    std::filesystem::path dir;
    std::unique_ptr<engine::DataDirLock> lock;
    std::unique_ptr<engine::World> world;
    std::ofstream recordFile;
    std::optional<engine::ScriptRecorder> recorder;

    // The command line and the tables, then the data folder, its lock and the log files (or
    // the saved state's export or import). Changes the logs' sinks: nothing else may write
    // to the logs while it runs.
    int Check() {
        // The checks read the tables (the board a script plays): in a world of their own, gone
        // before the game's world is made.
        auto checks = std::make_unique<engine::World>();
        std::string problem;
        if (!vantrel::CheckArgs(args, headless, problem)) {
            std::cerr << problem << "\n";
            return 2;
        }
        dir = engine::DataDir(dataDir);
        const bool moveSave = !exportSave.empty() || !importSave.empty();
        if (!exportSave.empty() && !importSave.empty()) {
            std::cerr << "--export-save and --import-save go one at a time\n";
            return 2;
        }
        // A table the game cannot use stops the start before anything is written: played on,
        // the board restore would drop the weapons it cannot build and the next save would
        // write them away.
        if (!moveSave) {
            engine::log::SetConsoleLevel(spdlog::level::off);
            const std::vector<std::string> broken = vantrel::content::CheckContent();
            engine::log::SetConsoleLevel(consoleLevel);
            if (!broken.empty()) {
                std::cerr << "Cannot start: the content in " << vantrel::ContentDir().string()
                          << " has a broken table (nothing was saved or changed):\n";
                for (const std::string& line : broken) std::cerr << "  " << line << "\n";
                return 1;
            }
        }
        checks.reset();
        if (!engine::PrepareDataDir(dir, problem)) {
            std::cerr << problem << "\n";
            return 1;
        }
        lock = engine::DataDirLock::Acquire(dir, problem);
        if (!lock) {
            std::cerr << problem << "\n";
            return 1;
        }
        if (moveSave) {
            // Under the lock, so no running game writes the save meanwhile.
            std::string storeProblem;
            if (!exportSave.empty()) {
                if (!engine::ExportStore(engine::DefaultStorePath(dir), exportSave,
                                         &storeProblem)) {
                    std::cerr << storeProblem << "\n";
                    return 1;
                }
                std::cout << "Saved state of " << dir.string() << " written to " << exportSave
                          << "\n";
                return 0;
            }
            if (!engine::ImportStore(engine::DefaultStorePath(dir), importSave, &storeProblem)) {
                std::cerr << storeProblem << "\n";
                return 1;
            }
            std::cout << "Saved state of " << dir.string() << " replaced by " << importSave
                      << "; the previous one is kept beside it as a backup\n";
            return 0;
        }
        if (!engine::log::OpenFiles(dir, &problem)) {
            std::cerr << "Cannot write the logs in " << dir.string() << ": " << problem << "\n";
            return 1;
        }
        return -1;
    }

    // The store, the world and its first scene; in a window with the desktop's sound and the
    // recording of the input.
    int Build() {
        engine::WorldOptions options;
        options.seed = seed;
        options.dataDir = dir;
        options.configDir = engine::ConfigDir(configDir);
        std::string problem;
        options.store = engine::OpenSqliteStore(engine::DefaultStorePath(dir), &problem);
        if (!options.store) {
            std::cerr << problem << "\n";
            return 1;
        }
        if (!vantrel::ApplyPrefs(args.prefs, options.store.get(), problem)) {
            std::cerr << problem << "\n";
            return 2;
        }
        world = std::make_unique<engine::World>(std::move(options));
        world->AddSystem<engine::PlayerSettings>(world->configDir() / "settings.json");
#ifdef VANTREL_HAS_DESKTOP
        if (!headless) {
            engine::desktop::InstallDesktopServices(*world);  // before any content plays
            if (!args.recordFile.empty()) {
                recordFile.open(args.recordFile, std::ios::trunc);
                if (!recordFile) {
                    std::cerr << "Cannot write the recording " << args.recordFile << "\n";
                    return 1;
                }
                recorder.emplace(recordFile);
            }
            if (demo) {
                engine::desktop::BuildDemoScene(*world);
                return -1;
            }
        }
#endif
        vantrel::StartTheGame(*world, args);
        return -1;
    }
};

#ifdef VANTREL_HAS_DESKTOP
// Numbers read under a C locale of this thread's own: SDL's video start on the main thread
// sets the process's locale to the environment's for a moment, and a table read meanwhile
// under a decimal comma would be misread.
class ThreadCLocale {
  public:
    ThreadCLocale() : c_(newlocale(LC_ALL_MASK, "C", nullptr)) {
        if (c_) previous_ = uselocale(c_);
    }
    ~ThreadCLocale() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    ThreadCLocale(const ThreadCLocale&) = delete;
    ThreadCLocale& operator=(const ThreadCLocale&) = delete;

  private:
    locale_t c_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

// Most of the window's start is the GL driver loading (on a thread of its own from SDL's video
// start on); the game's own start runs beside it on a worker. The checks (tables, data folder,
// logs) run while SDL's video starts, the world and first scene while the window and its renderer
// are made; the window stays hidden until the game is there, so a start that fails leaves nothing
// on screen.
int RunInWindow(GameStart& start, engine::desktop::DesktopOptions options) {
    engine::desktop::DesktopApp app(std::move(options));
    std::promise<int> checked;
    std::future<int> checkedCode = checked.get_future();
    std::promise<void> videoStarted;
    std::shared_future<void> videoReady = videoStarted.get_future().share();
    int built = -1;
    std::exception_ptr buildFailed;
    std::jthread worker([&] {
        int code = -1;
        try {
            const ThreadCLocale cLocale;
            code = start.Check();
        } catch (...) {
            checked.set_exception(std::current_exception());
            return;
        }
        checked.set_value(code);
        if (code >= 0) return;
        // SDL starts its subsystems one at a time, and the sound opens in here.
        videoReady.wait();
        try {
            built = start.Build();
            // Opened ahead, off the main thread, so its first request does not wait for it.
            // Not sooner: libraries load one at a time, and the GL driver's loading beside
            // SDL's video start is what the first frame waits for (the sound's library loads
            // in the build).
            if (built < 0) engine::CurlWebClient::LoadLibrary();
        } catch (...) {
            buildFailed = std::current_exception();
        }
    });
    std::string problem;
    int windowCode = 3;
    try {
        windowCode = app.StartVideo(problem);
    } catch (...) {
        videoStarted.set_value();
        throw;
    }
    videoStarted.set_value();
    // The window writes to the logs: not before the checks have set them up.
    if (const int code = checkedCode.get(); code >= 0) return code;
    if (windowCode == 0) windowCode = app.OpenWindow(problem);
    worker.join();
    if (buildFailed) std::rethrow_exception(buildFailed);
    if (built >= 0) return built;
    engine::World& world = *start.world;
    if (windowCode != 0) {
        std::cerr << problem << "\n";
        vantrel::SaveBeforeExit(world);
        return windowCode;
    }
    const int code = app.Run(world);
    vantrel::SaveBeforeExit(world);
    return code;
}
#endif
}  // namespace

int main(int argc, char** argv) {
#ifdef VANTREL_HAS_DESKTOP
    const auto startedAt = std::chrono::steady_clock::now();
#endif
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
    app.add_option("--clock", args.clockTicks, "Fixes the game's clock (ticks since 0001-01-01)")
        ->check(CLI::Range(int64_t{0}, vantrel::kMaxClockTicks));
    app.add_option("--frame-time", args.run.frameTimeSec, "Seconds per frame (headless)")
        ->check(FiniteIn(vantrel::kMinFrameTimeSec, vantrel::kMaxFrameTimeSec));
    app.add_option("--run-for", args.run.runForSec, "Game seconds to run (headless)")
        ->check(FiniteIn(0.0, vantrel::kMaxRunForSec));
    app.add_option("--speed", args.speed, "max, or a multiple of real time (headless)");
    app.add_option("--script", args.scriptFile, "JSON-lines input script (headless)")
        ->check(CLI::ExistingFile);
    app.add_flag("--autoplay", args.autoplay,
                 "The bot plays (after any --script has played), never starting an advert");
    app.add_flag("--autoplay-adverts", args.autoplayAdverts,
                 "The bot plays and also takes every advert the game offers");
    app.add_option("--record", args.recordFile, "Writes the run's pointer and key events here");
    app.add_option("--dump-state", args.dumpFile,
                   "Writes the state dump here at the end (- for stdout)");
    app.add_option("--dump-every", args.dumpEverySec,
                   "Also dumps every N game seconds (JSON lines)")
        ->check(FiniteIn(0.0, vantrel::kMaxRunForSec));
    std::vector<std::string> screenshotFiles;
    std::vector<double> screenshotTimes;
    double quitAfter = -1.0;
    bool demo = false;
    app.add_option("--screenshot", screenshotFiles, "PNG file of the window (repeatable)");
    app.add_option("--screenshot-at", screenshotTimes,
                   "Game seconds of each --screenshot, in the same order")
        ->check(FiniteIn(0.0, vantrel::kMaxRunForSec));
    app.add_option("--quit-after", quitAfter, "Game seconds before the window closes")
        ->check(FiniteIn(0.0, vantrel::kMaxRunForSec));
    int benchFrames = 0;
    app.add_option("--bench-frames", benchFrames, "Time this many frames, print them and quit")
        ->check(CLI::Range(0, 100000000));
    app.add_flag("--demo", demo, "Shows the renderer's demo scene instead of the game");
    std::string contentDir, exportSave, importSave;
    app.add_option("--content", contentDir,
                   "Folder of the tables and content to play with (also VANTREL_CONTENT_DIR)");
    app.add_option("--export-save", exportSave,
                   "Writes a copy of the saved state to FILE (for another machine) and quits");
    app.add_option("--import-save", importSave,
                   "Replaces the saved state with FILE, keeping the current one as a backup, "
                   "and quits");
    std::string configDir;
    app.add_option("--config-dir", configDir,
                   "Folder of settings.json and the other settings (also VANTREL_CONFIG_DIR)");
    bool verbose = false;
    app.add_flag("--verbose,-v", verbose,
                 "Also shows the development log on the console (warnings and errors always)");
    app.add_flag("--live-status", args.liveStatus,
                 "Headless: one status line, rewritten in place as the game goes");
    app.add_flag_callback(
        "--version",
        [] {
            std::cout << "vantrel " << VANTREL_VERSION << "\n";
            throw CLI::Success();
        },
        "Prints the version and exits");
    std::string iconFile;
    app.add_option("--write-icon", iconFile, "Writes the game's 256 x 256 icon (PNG) and exits");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version are "errors" that exit 0; a bad command line is exit 2 like
        // every other refused input.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    const spdlog::level::level_enum consoleLevel =
        verbose ? spdlog::level::trace : spdlog::level::warn;
    engine::log::SetConsoleLevel(consoleLevel);
#ifdef VANTREL_HAS_DESKTOP
    if (!iconFile.empty()) {
        constexpr int kIconSize = 256;
        std::string why;
        if (engine::desktop::WritePng(iconFile, kIconSize, kIconSize,
                                      vantrel::content::DrawAppIcon(kIconSize), why))
            return 0;
        std::cerr << "Cannot write the icon " << iconFile << ": " << why << "\n";
        return 1;
    }
#else
    if (!iconFile.empty()) {
        std::cerr << "This build has no desktop art: no icon\n";
        return 1;
    }
#endif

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
    // Before the arguments are checked: a script's slots are those of the board it will play.
    if (!contentDir.empty()) {
        if (!std::filesystem::is_directory(std::filesystem::path(contentDir) / "config")) {
            std::cerr << "--content " << contentDir
                      << ": not a content folder (it has no config folder with the tables)\n";
            return 2;
        }
        vantrel::SetContentDirOverride(contentDir);
    }
    const bool moveSave = !exportSave.empty() || !importSave.empty();
    GameStart start{args,       headless, dataDir, configDir,   exportSave,
                    importSave, seed,     demo,    consoleLevel};
#ifdef VANTREL_HAS_DESKTOP
    if (!headless && !moveSave) {
        engine::desktop::DesktopOptions desktop;
        desktop.startedAt = startedAt;
        desktop.settingsFile = engine::desktop::DefaultSettingsPath(engine::ConfigDir(configDir));
        for (size_t i = 0; i < screenshotFiles.size(); ++i)
            desktop.screenshots.push_back({screenshotFiles[i], screenshotTimes[i]});
        desktop.quitAfterSec = quitAfter;
        desktop.benchFrames = benchFrames;
        // Stamped with game time, so a headless replay at its fixed frame time plays each
        // event within one of its frames of where the window had it.
        if (!args.recordFile.empty())
            desktop.afterFrame = [&start](engine::World& w) { start.recorder->AfterInput(w); };
        return RunInWindow(start, std::move(desktop));
    }
#endif
    (void)quitAfter;
    (void)benchFrames;
    if (const int code = start.Check(); code >= 0) return code;
    if (const int code = start.Build(); code >= 0) return code;
    engine::World& world = *start.world;
    const int code = vantrel::RunHeadlessSession(world, args, std::cout);
    vantrel::SaveBeforeExit(world);
    return code;
}
