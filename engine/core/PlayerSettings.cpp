/*
 * Keeps the player's choices in memory and mirrors them to a shared settings file. The constructor
 * loads them field by field over the defaults, Set brings new ones into range and marks them
 * unwritten, and Write saves only when that mark is set. Save goes through UpdateJsonObject, so
 * sections belonging to other owners survive. Clock times are minutes after midnight in memory and
 * "HH:MM" text in the file.
 */
#include "engine/core/PlayerSettings.h"

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

using nlohmann::json;

constexpr int kMinutesPerDay = 24 * 60;

void Bad(const std::filesystem::path& file, const std::string& field, const std::string& why) {
    log::Error().error("{}: field '{}' {}; using the default", file.string(), field, why);
}

// An absent key is normal and leaves `out` silently at its default; only a value of the wrong type
// is logged. ReadVolume and ReadClock follow the same rule.
void ReadBool(const json& obj, const char* key, const std::filesystem::path& file, bool& out) {
    if (!obj.contains(key)) return;
    if (obj[key].is_boolean())
        out = obj[key].get<bool>();
    else
        Bad(file, std::string("player.") + key, "must be true or false");
}

void ReadVolume(const json& obj, const char* key, const std::filesystem::path& file, float& out) {
    if (!obj.contains(key)) return;
    const json& v = obj[key];
    // The type test must come first, because get<double>() throws on a string or an object. The
    // range is checked on the double, before it is narrowed to float.
    if (v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0)
        out = v.get<float>();
    else
        Bad(file, std::string("player.") + key, "must be a number from 0 to 1, not " + v.dump());
}

// Expects 0 to 1439, which Set ensures by wrapping, so that ParseClock accepts the text again. 485
// gives h = 8 and m = 5, hence "08:05".
std::string ClockText(int minute) {
    const int h = minute / 60, m = minute % 60;
    return (h < 10 ? "0" : "") + std::to_string(h) + (m < 10 ? ":0" : ":") + std::to_string(m);
}

// "HH:MM" on a 24-hour clock.
bool ParseClock(const json& v, int& minute) {
    if (!v.is_string()) return false;
    const std::string t = v.get<std::string>();
    if (t.size() != 5 || t[2] != ':') return false;
    for (size_t i : {0u, 1u, 3u, 4u})
        if (t[i] < '0' || t[i] > '9') return false;
    const int h = (t[0] - '0') * 10 + (t[1] - '0'), m = (t[3] - '0') * 10 + (t[4] - '0');
    if (h > 23 || m > 59) return false;
    // "22:30" becomes 22 * 60 + 30 = 1350. `minute` is assigned only here, after all checks have
    // passed.
    minute = h * 60 + m;
    return true;
}

void ReadClock(const json& obj, const char* key, const std::filesystem::path& file, int& out) {
    if (!obj.contains(key)) return;
    int minute = 0;
    if (ParseClock(obj[key], minute))
        out = minute;
    else
        Bad(file, std::string("player.") + key, "must be a time \"HH:MM\", not " + obj[key].dump());
}

}  // namespace

PlayerSettings::PlayerSettings(std::filesystem::path file) : file_(std::move(file)) {
    if (!file_.empty()) choices_ = Load(file_);
}

// The instance added here has no file, so settings meant to persist must be added to the world
// before anything calls this.
PlayerSettings& PlayerSettings::Of(World& world) {
    if (PlayerSettings* s = world.GetSystem<PlayerSettings>()) return *s;
    return world.AddSystem<PlayerSettings>();
}

bool PlayerSettings::Set(const PlayerChoices& choices, bool write) {
    if (!(choices == choices_)) {
        choices_ = choices;
        // % keeps the sign of a negative number, so a day is added and the remainder taken again:
        // -30 becomes 1410 (23:30), and 1500 becomes 60 (01:00).
        choices_.quietFromMinute =
            ((choices_.quietFromMinute % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
        choices_.quietToMinute =
            ((choices_.quietToMinute % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
        choices_.musicVolume = std::clamp(choices_.musicVolume, 0.0f, 1.0f);
        choices_.effectsVolume = std::clamp(choices_.effectsVolume, 0.0f, 1.0f);
        ++revision_;
        unwritten_ = true;
    }
    // With write false the change waits behind unwritten_, so a whole slider drag can end in a
    // single file write.
    return write ? Write() : true;
}

bool PlayerSettings::Write() {
    if (!unwritten_) return true;
    unwritten_ = false;
    // Without a file there is nothing to save, and that counts as success.
    return file_.empty() || Save(file_, choices_);
}

PlayerChoices PlayerSettings::Load(const std::filesystem::path& file) {
    PlayerChoices c;
    const auto doc = ReadJsonObject(file);
    if (!doc) return c;
    // Each test guards the next: indexing a const json with a key it lacks is not allowed, and
    // get<bool>() throws on another type. A bad value here keeps the default without a log line.
    if (doc->contains("window") && (*doc)["window"].is_object() &&
        (*doc)["window"].contains("fullscreen") && (*doc)["window"]["fullscreen"].is_boolean())
        c.fullscreen = (*doc)["window"]["fullscreen"].get<bool>();
    if (!doc->contains("player")) return c;
    const json& p = (*doc)["player"];
    if (!p.is_object()) {
        Bad(file, "player", "must be an object");
        return c;
    }
    ReadVolume(p, "musicVolume", file, c.musicVolume);
    ReadBool(p, "musicMuted", file, c.musicMuted);
    ReadVolume(p, "effectsVolume", file, c.effectsVolume);
    ReadBool(p, "effectsMuted", file, c.effectsMuted);
    ReadBool(p, "notifications", file, c.notifications);
    ReadBool(p, "quietHours", file, c.quietHours);
    ReadClock(p, "quietFrom", file, c.quietFromMinute);
    ReadClock(p, "quietTo", file, c.quietToMinute);
    ReadBool(p, "keepPlayingHidden", file, c.keepPlayingHidden);
    return c;
}

bool PlayerSettings::Save(const std::filesystem::path& file, const PlayerChoices& c) {
    return UpdateJsonObject(file, [&c](json& doc) {
        // The "player" section is replaced as a whole, so keys in it that are not listed here are
        // dropped.
        doc["player"] = json{{"musicVolume", c.musicVolume},
                             {"musicMuted", c.musicMuted},
                             {"effectsVolume", c.effectsVolume},
                             {"effectsMuted", c.effectsMuted},
                             {"notifications", c.notifications},
                             {"quietHours", c.quietHours},
                             {"quietFrom", ClockText(c.quietFromMinute)},
                             {"quietTo", ClockText(c.quietToMinute)},
                             {"keepPlayingHidden", c.keepPlayingHidden}};
        // Indexing a missing "window" inserts null, which fails is_object() and becomes an empty
        // object. An existing section keeps its other keys, and only "fullscreen" is overwritten.
        if (!doc["window"].is_object()) doc["window"] = json::object();
        doc["window"]["fullscreen"] = c.fullscreen;
    });
}

}  // namespace engine
