// One script as testers write them: parsed, and when it parses, the slot checks of a run.
#include "FuzzSupport.h"
#include "engine/run/InputScript.h"
#include "harness/HeadlessSession.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantrel_fuzz::QuietLogs();
    const auto file = vantrel_fuzz::WriteFile("script.jsonl", vantrel_fuzz::AsText(data, size));
    std::istringstream in{std::string(vantrel_fuzz::AsText(data, size))};
    std::vector<engine::ScriptEvent> events;
    engine::ScriptError error;
    engine::ParseInputScript(in, events, error);
    // The same text through the command line's checks.
    vantrel::HeadlessArgs args;
    args.scriptFile = file.string();
    std::string problem;
    vantrel::CheckArgs(args, true, problem);
    return 0;
}
