/*
 * Drives one headless run of the game from its command line options. CheckArgs validates them and
 * parses the script before any world is needed; ApplyPrefs then fills the store, StartTheGame
 * loads the scene, and RunHeadlessSession hands the frame loop a callback that prints progress,
 * records input, writes dumps and queues the next input. Scripts and the bot share the hooks from
 * GameScriptHooks, which turn slot numbers and widget paths into screen points. Failures before
 * the run surface as one line of text plus false, or as exit code 1.
 */
#include "harness/HeadlessSession.h"

#include "content/Content.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/notify/Notifier.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BoardSlots.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/GameFunc.h"
#include "harness/AutoPlayer.h"
#include "harness/StateDump.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace vantrel {
namespace {

constexpr double kProgressEverySec = 60.0;
constexpr double kLiveStatusEverySec = 1.0;
// Must be at least as long as the longest status line, since only shorter lines are padded to it
// before the carriage return rewrites them.
constexpr size_t kLiveStatusWidth = 72;

// Game time, level, best weapon level, gold and diamonds.
std::string StatusLine(const nlohmann::ordered_json& d, double gameSeconds) {
    // Adding 0.5 before the cast rounds to the nearest second: 3725.6 becomes 3726 and prints as
    // 1:02:06.
    const long long seconds = static_cast<long long>(gameSeconds + 0.5);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return std::string("[") + clock + "] level " + std::to_string(d["userLevel"].get<int>()) +
           ", best weapon " + std::to_string(d["userWeaponLevel"].get<int>()) + ", gold " +
           d["gold"]["text"].get<std::string>() + ", diamonds " +
           std::to_string(d["diamonds"].get<int>());
}

// The status and the live monsters and scene.
std::string ProgressLine(engine::World& world) {
    const nlohmann::ordered_json d = DumpState(world);
    return StatusLine(d, world.time().unscaledTime) + ", monsters " +
           std::to_string(d["monsters"].size()) + ", scene " + d["scene"].get<std::string>();
}

// Stream formatting keeps six significant digits and drops trailing zeros, so the float limit
// 0.001f reads 0.001 in a message and 1e6 reads 1e+06.
std::string FormatNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The slots an event names (a drag onto a widget names only its source).
std::vector<int> ScriptSlots(const engine::ScriptEvent& e) {
    using Kind = engine::ScriptEvent::Kind;
    if (e.kind == Kind::Tap) return {e.slot};
    if (e.kind == Kind::Drag)
        return e.text.empty() ? std::vector<int>{e.from, e.to} : std::vector<int>{e.from};
    return {};
}

// Succeeds only when the number uses up the whole text: "12x", an empty text, a leading plus sign
// and a value too large for int all fail.
bool ParseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool CheckArgs(HeadlessArgs& args, bool headless, std::string& problem) {
    // "max" leaves args.run.speed as the caller set it; any other text must parse as a number and
    // replaces it.
    if (args.speed != "max") {
        double speed = 0.0;
        const char* end = args.speed.data() + args.speed.size();
        const auto [used, ec] = std::from_chars(args.speed.data(), end, speed);
        // from_chars also accepts "nan" and "inf". A NaN compares false with both bounds and would
        // pass the range test, hence the separate isfinite.
        if (ec != std::errc() || used != end || !std::isfinite(speed) || speed < kMinSpeed ||
            speed > kMaxSpeed) {
            problem = "--speed must be 'max' or a positive number from " + FormatNumber(kMinSpeed) +
                      " to " + FormatNumber(kMaxSpeed) + " (a multiple of real time), not " +
                      engine::log::Quote(args.speed);
            return false;
        }
        args.run.speed = speed;
    }
    // The command line checks these too; callers that build the arguments themselves may not.
    if (!(args.run.frameTimeSec >= kMinFrameTimeSec && args.run.frameTimeSec <= kMaxFrameTimeSec)) {
        problem = "--frame-time must be from " + FormatNumber(kMinFrameTimeSec) + " to " +
                  FormatNumber(kMaxFrameTimeSec) + " seconds";
        return false;
    }
    // Written as a negated "inside the range" test, like its neighbours, because a NaN fails every
    // comparison and is therefore rejected; testing "below or above" would let it through.
    if (!(args.run.runForSec >= 0.0 && args.run.runForSec <= kMaxRunForSec)) {
        problem = "--run-for must be from 0 to " + FormatNumber(kMaxRunForSec) + " seconds";
        return false;
    }
    if (!(args.dumpEverySec >= 0.0 && args.dumpEverySec <= kMaxRunForSec)) {
        problem = "--dump-every must be from 0 to " + FormatNumber(kMaxRunForSec) + " seconds";
        return false;
    }
    if (!headless &&
        (!args.scriptFile.empty() || !args.dumpFile.empty() || args.dumpEverySec > 0)) {
        problem = "--script and --dump-state belong to --headless runs";
        return false;
    }
    // A null store makes this a dry run, so a malformed pref is reported here while nothing is
    // written.
    if (!ApplyPrefs(args.prefs, nullptr, problem)) return false;
    if (!args.scriptFile.empty()) {
        std::error_code ec;
        // On some platforms a folder opens as a stream and fails only when read, so it is caught
        // by name first. The error_code overload does not throw; a path that does not exist gives
        // false here and is reported by the open below.
        if (std::filesystem::is_directory(args.scriptFile, ec)) {
            problem = "The script " + args.scriptFile + " is a folder, not a file";
            return false;
        }
        std::ifstream in(args.scriptFile);
        if (!in) {
            problem = "Cannot read the script " + args.scriptFile;
            return false;
        }
        engine::ScriptError error;
        if (!engine::ParseInputScript(in, args.script, error)) {
            problem = args.scriptFile + ":" + std::to_string(error.line) + ": " + error.message;
            return false;
        }
        // Slots are checked up front because the slotPoint hook can only answer with an empty
        // point once the run is going. With 12 merge slots out of 17, the message offers 1-12 and
        // 13-17.
        const BoardLayout layout = BoardLayout::Current();
        for (const engine::ScriptEvent& e : args.script) {
            for (const int slot : ScriptSlots(e)) {
                if (layout.Find(slot)) continue;
                const int merge = layout.MergeSlots();
                problem = args.scriptFile + ":" + std::to_string(e.line) + ": no slot " +
                          std::to_string(slot) + " on the board (merge slots 1-" +
                          std::to_string(merge) + ", firing positions " +
                          std::to_string(merge + 1) + "-" + std::to_string(layout.Slots()) + ")";
                return false;
            }
        }
    }
    return true;
}

// Stops at the first bad entry, and with a real store the entries before it have already been
// written. Checking the whole list with a null store first, as CheckArgs does, avoids a
// half-applied list.
bool ApplyPrefs(const std::vector<std::string>& prefs, engine::KeyValueStore* store,
                std::string& problem) {
    for (const std::string& p : prefs) {
        // The first '=' splits the entry, so "a=b=c" gives key "a" and value "b=c". An empty key
        // is refused; an empty value gets past this test but then fails as an int.
        const size_t eq = p.find('=');
        if (eq == std::string::npos || eq == 0) {
            problem = "--pref needs KEY=VALUE, not '" + engine::log::Cut(p) + "'";
            return false;
        }
        const std::string key = p.substr(0, eq);
        const std::string value = p.substr(eq + 1);
        // The text after "s:" is taken as it stands and may be empty. The prefix is what keeps
        // "s:12" a string, where a bare "12" is stored as an int.
        if (value.rfind("s:", 0) == 0) {
            if (store) store->SetString(key, value.substr(2));
        } else if (value.rfind("f:", 0) == 0) {
            try {
                size_t used = 0;
                const float f = std::stof(value.substr(2), &used);
                // stof stops quietly at the first character it cannot use: for "f:1.5x" it uses 3
                // of the 4 characters. Throwing here sends that case, and nan or infinity, to the
                // same message as stof's own exceptions.
                if (used != value.size() - 2 || !std::isfinite(f)) throw std::invalid_argument("");
                if (store) store->SetFloat(key, f);
            } catch (const std::exception&) {
                problem = "--pref " + engine::log::Cut(key) + ": '" +
                          engine::log::Cut(value.substr(2)) + "' is not a finite float";
                return false;
            }
        } else {
            int i = 0;
            if (!ParseInt(value, i)) {
                problem = "--pref " + engine::log::Cut(key) + ": '" + engine::log::Cut(value) +
                          "' is not an int (use f: or s:)";
                return false;
            }
            if (store) store->SetInt(key, i);
        }
    }
    return true;
}

void StartTheGame(engine::World& world, const HeadlessArgs& args) {
    // The clock is fixed before the content and the start scene, so whatever they read from it
    // during start-up is already the fixed time.
    if (args.clockTicks) GameFunc::SetFixedNowTicks(world, *args.clockTicks);
    content::RegisterContent(world);
    content::StartGame(world);
}

// Both hooks keep a reference to the world, which must outlive them. They look up the board,
// camera and widget at each call instead of holding pointers, so they keep working after a scene
// change, and they return an empty point when the target is not there.
engine::ScriptHooks GameScriptHooks(engine::World& world) {
    engine::ScriptHooks hooks;
    hooks.slotPoint = [&world](int slot) -> std::optional<glm::vec2> {
        CombineController* board = CombineController::instance.Get();
        engine::Camera* camera = engine::Camera::Main(world);
        if (!board || !camera) return std::nullopt;
        const WeaponsPlatform* s = SlotNumbered(*board, BoardLayout::Current(), slot);
        if (!s) return std::nullopt;
        const glm::vec3 p = camera->WorldToScreenPoint(s->transform().position());
        return glm::vec2(p.x, p.y);
    };
    hooks.widgetPoint = [&world](const std::string& path) -> std::optional<glm::vec2> {
        engine::GameObject* widget = world.Find(path);
        if (!widget || !widget->activeInHierarchy()) return std::nullopt;
        // Called for its side effect, with the answer dropped: the rectangle read below has to
        // come from an up-to-date layout.
        if (auto* events = engine::ui::EventSystem::Current())
            events->IsPointerOverUI();  // lays out
        const auto* rect = widget->GetComponent<engine::ui::RectTransform>();
        if (!rect) return std::nullopt;
        return rect->screenRect().center();
    };
    return hooks;
}

// Does nothing when no board exists. RunHeadlessSession does not call it, so the caller does that
// before tearing the world down.
void SaveBeforeExit(engine::World& world) {
    (void)world;
    if (CombineController* board = CombineController::instance.Get()) board->UpdateBoxWeaponState();
}

int RunHeadlessSession(engine::World& world, const HeadlessArgs& args, std::ostream& out) {
    // With the dump on stdout, progress goes to stderr so stdout stays one JSON document.
    std::ostream& progress = args.dumpFile == "-" ? std::cerr : out;
    std::unique_ptr<std::ofstream> dumpFile;
    // Points at either the caller's stream or the file owned by dumpFile, and stays null when no
    // dump was asked for.
    std::ostream* dump = nullptr;
    if (args.dumpFile == "-") {
        dump = &out;
    } else if (!args.dumpFile.empty()) {
        dumpFile = std::make_unique<std::ofstream>(args.dumpFile, std::ios::trunc);
        if (!*dumpFile) {
            std::cerr << "Cannot write the state dump " << args.dumpFile << "\n";
            return 1;
        }
        dump = dumpFile.get();
    }
    // Declared before the recorder that writes to it, so it is destroyed after the recorder.
    std::unique_ptr<std::ofstream> recordFile;
    std::unique_ptr<engine::ScriptRecorder> recorder;
    if (!args.recordFile.empty()) {
        recordFile = std::make_unique<std::ofstream>(args.recordFile, std::ios::trunc);
        if (!*recordFile) {
            std::cerr << "Cannot write the recording " << args.recordFile << "\n";
            return 1;
        }
        recorder = std::make_unique<engine::ScriptRecorder>(*recordFile);
    }
    // Headless runs record their notifications instead of showing them on the desktop.
    if (!world.GetSystem<engine::NotificationSystem>())
        world.AddSystem<engine::NotificationSystem>(std::make_unique<engine::RecordingNotifier>());
    engine::ScriptPlayer player(args.script, GameScriptHooks(world));
    std::optional<AutoPlayer> bot;
    // The adverts flag is enough to start the bot; it does not need autoplay as well.
    if (args.autoplay || args.autoplayAdverts)
        bot.emplace(GameScriptHooks(world), args.autoplayAdverts ? AutoPlayer::Profile::Adverts
                                                                 : AutoPlayer::Profile::NoAdverts);
    double nextDump = args.dumpEverySec;
    // Live status is due on the very first frame, while the plain progress line waits out its
    // first minute.
    double nextProgress = args.liveStatus ? 0.0 : kProgressEverySec;
    bool first = true;
    engine::HeadlessOptions run = args.run;
    run.progressEverySec = 0.0;  // the game's own line below says more
    // The callback runs ahead of each frame. Its order matters: the recorder must read the last
    // frame's input, and the dump must show the state that frame left, before new input is queued.
    const auto summary = engine::RunHeadless(world, run, &progress, [&](engine::World& w) {
        // The small tolerance lets a sum of frame times such as 59.9999999 count as 60. The due
        // time moves on by a fixed step, not from the current time, so late frames do not make the
        // schedule drift.
        if (w.time().unscaledTime + 1e-6 >= nextProgress) {
            if (args.liveStatus) {
                nextProgress += kLiveStatusEverySec;
                // Padded, so a shorter line wipes out the end of a longer one.
                std::string line = StatusLine(DumpState(w), w.time().unscaledTime);
                if (line.size() < kLiveStatusWidth) line.resize(kLiveStatusWidth, ' ');
                progress << "\r" << line << std::flush;
            } else {
                nextProgress += kProgressEverySec;
                progress << ProgressLine(w) << "\n";
            }
        }
        // The previous frame's input is still readable here.
        if (recorder && !first) recorder->AfterInput(w);
        // The first call has no finished frame behind it, so there is no input to record yet.
        first = false;
        if (dump && args.dumpEverySec > 0 && w.time().time + 1e-6 >= nextDump) {
            nextDump += args.dumpEverySec;
            *dump << DumpState(w).dump() << "\n";
        }
        // The script has priority: the bot gets its turn only once the player reports it is
        // finished, so a script can set up a situation and leave the rest to autoplay.
        player.BeforeFrame(w);
        if (bot && player.finished()) bot->BeforeFrame(w);
    });
    // The callback only sees input one frame late, so the last frame's input is picked up here.
    if (recorder) recorder->AfterInput(world);
    if (args.liveStatus) progress << "\n";
    // A final dump is written in either mode. With an interval it stays compact, keeping one
    // object on each line; otherwise it is the sole document and is indented for reading.
    if (dump) {
        *dump << (args.dumpEverySec > 0 ? DumpState(world).dump() : DumpState(world).dump(2))
              << "\n";
        dump->flush();
    }
    progress << "done: " << summary.frames << " frames, " << summary.gameSeconds
             << " game seconds in " << summary.wallSeconds << " s (" << summary.speedup()
             << "x), errors=" << engine::log::ErrorCount() << "\n";
    // Logged errors appear in the line above but do not change the exit code.
    return 0;
}

}  // namespace vantrel
