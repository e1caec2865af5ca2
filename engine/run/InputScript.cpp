/*
 * Plays scripted input into a world and records a world's input in the same form, one JSON object
 * per line. ParseInputScript checks the lines and sorts them by time. ScriptPlayer expands each
 * event once it is due into timed raw entries in pending_, and queues the due entries on the
 * world's input; BeforeFrame must therefore run before the world steps. ScriptRecorder writes out
 * the events of a frame that has run. Script points use a 720 x 1280 reference screen with y going
 * down, converted to and from screen pixels on the way.
 */
#include "engine/run/InputScript.h"

#include "engine/core/JsonText.h"
#include "engine/core/KeyNames.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kRefWidth = 720.0f;
constexpr float kRefHeight = 1280.0f;
constexpr double kStepSec = 0.1;  // between the parts of a tap or a drag

// Far beyond any screen, yet small enough that the float arithmetic on it stays finite.
constexpr double kMaxCoordinate = 1e6;

bool ReadPoint(const nlohmann::json& v, glm::vec2& p) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    const double x = v[0].get<double>(), y = v[1].get<double>();
    // The test is written as a negation so that a NaN, which fails both comparisons, is refused
    // too.
    if (!(std::abs(x) <= kMaxCoordinate && std::abs(y) <= kMaxCoordinate)) return false;
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// A slot number as a positive int; a huge or negative one would wrap in get<int>().
bool ReadSlot(const nlohmann::json& v, int& slot) {
    // The JSON parser stores non-negative integers as unsigned, so 3000000000 is held against the
    // int limit here before the cast. Negative numbers and fractions, even 2.0, are refused by the
    // other branch.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() < 1 || v.get<uint64_t>() > std::numeric_limits<int>::max())
            return false;
    } else if (!v.is_number_integer() || v.get<int64_t>() < 1) {
        return false;
    }
    slot = static_cast<int>(v.get<int64_t>());
    return true;
}

}  // namespace

// Flips y, since the screen's origin is at the bottom. Each axis scales on its own: on a 360 x 640
// screen the reference point (360, 320) becomes (180, 480).
glm::vec2 ReferenceToScreen(const World& world, glm::vec2 r) {
    const glm::ivec2 s = world.screenSize();
    return {r.x / kRefWidth * s.x, (kRefHeight - r.y) / kRefHeight * s.y};
}

// The inverse of ReferenceToScreen: on a 360 x 640 screen (180, 480) gives (360, 320) again.
glm::vec2 ScreenToReference(const World& world, glm::vec2 p) {
    const glm::ivec2 s = world.screenSize();
    return {p.x / s.x * kRefWidth, kRefHeight - p.y / s.y * kRefHeight};
}

// Appends to `out` and stops at the first bad line, with its number in `error`. Events of the
// lines before it then stay in `out`, not yet sorted, so check the result before using them.
bool ParseInputScript(std::istream& in, std::vector<ScriptEvent>& out, ScriptError& error) {
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message) {
        error = {number, message};
        return false;
    };
    while (std::getline(in, line)) {
        // Blank lines count as well, so the number in an error matches the line in the script.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json j;
        std::string why;
        if (!ParseJson(line, j, why)) return fail("not JSON: " + why);
        if (!j.is_object()) return fail("expected an object");
        if (!j.contains("t") || !j["t"].is_number()) return fail("missing number \"t\"");
        ScriptEvent e;
        e.line = number;
        e.t = j["t"].get<double>();
        if (e.t < 0) return fail("\"t\" is negative");
        // A line yields one event. If it holds several event keys, the first in the order of these
        // branches wins: press goes before move, and both before tap.
        if (j.contains("press") || j.contains("move") || j.contains("release")) {
            const char* key = j.contains("press")  ? "press"
                              : j.contains("move") ? "move"
                                                   : "release";
            e.kind = j.contains("press")  ? ScriptEvent::Kind::Press
                     : j.contains("move") ? ScriptEvent::Kind::Move
                                          : ScriptEvent::Kind::Release;
            if (!ReadPoint(j[key], e.point))
                return fail(std::string("\"") + key + "\" needs [x, y]");
        } else if (j.contains("tap")) {
            e.kind = ScriptEvent::Kind::Tap;
            const auto& v = j["tap"];
            if (!v.is_object() || !v.contains("slot") || !ReadSlot(v["slot"], e.slot))
                return fail("\"tap\" needs {\"slot\": N}, N a slot number from 1");
        } else if (j.contains("drag")) {
            e.kind = ScriptEvent::Kind::Drag;
            const auto& v = j["drag"];
            // Exactly one target must be given. Neither makes both flags false and both make them
            // true, so the single comparison toSlot == toWidget refuses either case.
            const bool toSlot = v.is_object() && v.contains("to");
            const bool toWidget =
                v.is_object() && v.contains("toWidget") && v["toWidget"].is_string();
            if (!v.is_object() || !v.contains("from") || !ReadSlot(v["from"], e.from) ||
                toSlot == toWidget || (toSlot && !ReadSlot(v["to"], e.to)))
                return fail(
                    "\"drag\" needs {\"from\": N, \"to\": M} or {\"from\": N, \"toWidget\": PATH}, "
                    "N and M slot numbers from 1");
            if (toWidget) e.text = v["toWidget"].get<std::string>();
        } else if (j.contains("scroll")) {
            e.kind = ScriptEvent::Kind::Scroll;
            if (!ReadPoint(j["scroll"], e.point) || !j.contains("by") || !j["by"].is_number())
                return fail("\"scroll\" needs [x, y] and \"by\": notches");
            e.wheel = j["by"].get<float>();
        } else if (j.contains("click")) {
            e.kind = ScriptEvent::Kind::Click;
            if (!j["click"].is_string()) return fail("\"click\" needs an object path");
            e.text = j["click"].get<std::string>();
        } else if (j.contains("key")) {
            e.kind = ScriptEvent::Kind::Key;
            if (!j["key"].is_string()) return fail("\"key\" needs a key name");
            e.text = j["key"].get<std::string>();
            // Checking the name at load time reports a misspelt key with its line, before anything
            // has been played.
            if (!IsKeyName(e.text)) return fail("unknown key name " + log::Quote(e.text));
        } else {
            return fail("no event: expected press, move, release, tap, drag, click, scroll or key");
        }
        out.push_back(std::move(e));
    }
    // BeforeFrame stops at the first event still in the future, so the list must be in time order.
    // The stable sort lets events with equal times play in script order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return true;
}

// The events must already be sorted by time, as ParseInputScript leaves them.
ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events, ScriptHooks hooks, bool reportMissing)
    : events_(std::move(events)), hooks_(std::move(hooks)), reportMissing_(reportMissing) {}

// Runs when the event is due, not at load, because slots and widgets are looked up through the
// hooks and their places depend on the state of the game at that moment. Later parts of a gesture
// get later times and wait in pending_: a tap at 2.0 presses at 2.0 and releases at 2.1.
void ScriptPlayer::Expand(World& world, const ScriptEvent& e) {
    using K = Input::EventKind;
    // An unset hook counts as a slot that was not found; the callers then queue nothing for the
    // gesture.
    auto slot = [&](int n) -> std::optional<glm::vec2> {
        auto p = hooks_.slotPoint ? hooks_.slotPoint(n) : std::nullopt;
        if (!p && reportMissing_)
            log::Error().error("Script at t={}: no slot {} on the board", e.t, n);
        return p;
    };
    switch (e.kind) {
        case ScriptEvent::Kind::Press:
        case ScriptEvent::Kind::Move:
        case ScriptEvent::Kind::Release: {
            const K k = e.kind == ScriptEvent::Kind::Press  ? K::Press
                        : e.kind == ScriptEvent::Kind::Move ? K::Move
                                                            : K::Release;
            pending_.push_back({e.t, static_cast<int>(k), ReferenceToScreen(world, e.point), {}});
            break;
        }
        case ScriptEvent::Kind::Scroll:
            pending_.push_back({e.t,
                                static_cast<int>(K::Scroll),
                                ReferenceToScreen(world, e.point),
                                {},
                                {},
                                e.wheel});
            break;
        case ScriptEvent::Kind::Key:
            // Both entries carry the same time and can go out in one frame; the stable sort in
            // BeforeFrame keeps the down before the up.
            pending_.push_back({e.t, static_cast<int>(K::KeyDown), {}, e.text});
            pending_.push_back({e.t, static_cast<int>(K::KeyUp), {}, e.text});
            break;
        case ScriptEvent::Kind::Tap:
            if (auto p = slot(e.slot)) {
                pending_.push_back({e.t, static_cast<int>(K::Press), *p, {}});
                pending_.push_back({e.t + kStepSec, static_cast<int>(K::Release), *p, {}});
            }
            break;
        case ScriptEvent::Kind::Drag: {
            auto a = slot(e.from);
            if (a && !e.text.empty()) {
                // The target may only show once the drag has begun (the sell area).
                pending_.push_back({e.t, static_cast<int>(K::Press), *a, {}, {}});
                // The entry carries the widget's path, which BeforeFrame looks up when the entry
                // is due. The start slot's point is the fallback if the widget is not found.
                pending_.push_back({e.t + kStepSec, static_cast<int>(K::Move), *a, {}, e.text});
                pending_.push_back(
                    {e.t + 2 * kStepSec, static_cast<int>(K::Release), *a, {}, e.text});
                break;
            }
            auto b = slot(e.to);
            // Both ends must exist before anything is queued, so a press is not left without its
            // release. A drag at 1.0 presses at 1.0, moves halfway at 1.1, reaches the target at
            // 1.2 and releases at 1.3.
            if (a && b) {
                pending_.push_back({e.t, static_cast<int>(K::Press), *a, {}});
                pending_.push_back(
                    {e.t + kStepSec, static_cast<int>(K::Move), (*a + *b) * 0.5f, {}});
                pending_.push_back({e.t + 2 * kStepSec, static_cast<int>(K::Move), *b, {}});
                pending_.push_back({e.t + 3 * kStepSec, static_cast<int>(K::Release), *b, {}});
            }
            break;
        }
        case ScriptEvent::Kind::Click: {
            auto p = hooks_.widgetPoint ? hooks_.widgetPoint(e.text) : std::nullopt;
            if (!p) {
                if (reportMissing_)
                    log::Error().error("Script at t={}: no widget \"{}\" to click", e.t, e.text);
                break;
            }
            // Press and release share the point found now, even if the widget moves in between.
            pending_.push_back({e.t, static_cast<int>(K::Press), *p, {}});
            pending_.push_back({e.t + kStepSec, static_cast<int>(K::Release), *p, {}});
            break;
        }
    }
}

void ScriptPlayer::BeforeFrame(World& world) {
    // The coming frame's input is due at the game time that frame ends on.
    const double now = world.time().time + 1e-6;
    while (next_ < events_.size() && events_[next_].t <= now) Expand(world, events_[next_++]);
    // Gestures can overlap, so new entries may belong before waiting ones: a tap at 1.0 releases
    // at 1.1, after a press scripted for 1.05. Entries held back from an earlier frame have older
    // times and come out first.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Raw& a, const Raw& b) { return a.t < b.t; });
    size_t used = 0;
    bool pointerThisFrame = false;
    for (; used < pending_.size() && pending_[used].t <= now; ++used) {
        const Raw& r = pending_[used];
        const auto kind = static_cast<Input::EventKind>(r.kind);
        const bool pointer = kind == Input::EventKind::Press || kind == Input::EventKind::Release;
        // One press or release per frame, so the game sees each of them.
        if (pointer && pointerThisFrame) break;
        pointerThisFrame |= pointer;
        glm::vec2 point = r.point;
        if (!r.widget.empty()) {
            auto p = hooks_.widgetPoint ? hooks_.widgetPoint(r.widget) : std::nullopt;
            // Only the release reports a missing widget: the move before it may come too early for
            // the target to show, and one message per drag is enough.
            if (!p && reportMissing_ && kind == Input::EventKind::Release)
                log::Error().error("Script at t={}: no widget \"{}\" to drag onto", r.t, r.widget);
            if (p) point = *p;
        }
        world.input().Queue({kind, point, r.key, r.wheel});
    }
    // Drops just the queued entries; those not due or held back stay for later frames.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(used));
}

// Call once after each frame has run, when the world's time has already advanced by deltaTime and
// FrameEvents holds that frame's input.
void ScriptRecorder::AfterInput(const World& world) {
    for (const Input::Event& e : world.input().FrameEvents()) {
        nlohmann::ordered_json j;
        // Input of a frame was queued before it ran: stamp it with the time the frame began.
        const double t = world.time().time - world.time().deltaTime;
        // Rounding to a microsecond raises the time by at most half of one, which stays within the
        // 1e-6 tolerance in BeforeFrame.
        j["t"] = std::round(t * 1e6) / 1e6;
        const glm::vec2 r = ScreenToReference(world, e.position);
        const nlohmann::json point = {std::round(r.x * 10.0f) / 10.0f,
                                      std::round(r.y * 10.0f) / 10.0f};
        switch (e.kind) {
            case Input::EventKind::Press:
                j["press"] = point;
                break;
            case Input::EventKind::Move:
                j["move"] = point;
                break;
            case Input::EventKind::Release:
                j["release"] = point;
                break;
            case Input::EventKind::KeyDown:
                j["key"] = e.key;
                break;
            case Input::EventKind::KeyUp:
                // A scripted key already expands to a down and an up, so writing the up too would
                // press the key twice. This continues the event loop, skipping the output below;
                // the time a key was held is not recorded.
                continue;
            case Input::EventKind::Scroll:
                j["scroll"] = point;
                j["by"] = e.wheel;
                break;
        }
        out_ << j.dump() << '\n';
    }
    // Flushing after each frame passes on the lines written so far, even if the run is cut short
    // later.
    out_.flush();
}

}  // namespace engine
