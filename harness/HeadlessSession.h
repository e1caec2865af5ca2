#pragma once
// What `vantrel --headless` does beyond the frame loop: saved values before the start, a
// fixed clock, scripted input, recording, and state dumps.
#include "engine/run/HeadlessRunner.h"
#include "engine/run/InputScript.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
class World;
}  // namespace engine

namespace vantrel {

// What a command line may ask for: a frame shorter than a millisecond or a speed near 0 would
// never finish, and nan or infinity are no time at all.
constexpr float kMinFrameTimeSec = 0.001f;
constexpr float kMaxFrameTimeSec = 1.0f;
constexpr double kMaxRunForSec = 1e9;
constexpr double kMinSpeed = 0.01;
constexpr double kMaxSpeed = 1e6;
// The last tick of the year 9999, where the game's calendar ends.
constexpr int64_t kMaxClockTicks = 3155378975999999999;

struct HeadlessArgs {
    std::vector<std::string> prefs;  // KEY=VALUE
    std::optional<int64_t> clockTicks;
    engine::HeadlessOptions run;
    std::string speed = "max";
    std::string scriptFile;
    std::string recordFile;
    std::string dumpFile;
    double dumpEverySec = 0.0;
    std::vector<engine::ScriptEvent> script;  // parsed from scriptFile by CheckArgs
    bool autoplay = false;
    bool autoplayAdverts = false;  // the bot also takes every advert offer
    bool liveStatus = false;       // one status line rewritten in place instead of a line a minute
};

// Checks the options that do not need the world and reads the script, so a malformed line
// (or a slot the board layout does not have) stops the run before it starts; false with the
// problem in one line.
bool CheckArgs(HeadlessArgs& args, bool headless, std::string& problem);
// Writes each --pref into the store (only checks them when store is null): VALUE is an int,
// "f:" + a float or "s:" + a text.
bool ApplyPrefs(const std::vector<std::string>& prefs, engine::KeyValueStore* store,
                std::string& problem);
// Registers the content, fixes the clock if asked and loads the start scene.
void StartTheGame(engine::World& world, const HeadlessArgs& args);
// What a clean exit (window closed, run over) keeps that the frames have not: the board as it
// stands now.
void SaveBeforeExit(engine::World& world);
// Runs the game; returns the process exit code.
int RunHeadlessSession(engine::World& world, const HeadlessArgs& args, std::ostream& out);
// The hooks that let scripts name board slots and UI widgets.
engine::ScriptHooks GameScriptHooks(engine::World& world);

}  // namespace vantrel
