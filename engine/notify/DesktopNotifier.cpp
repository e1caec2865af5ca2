/*
 * Keeps a list of notifications with absolute due times and mirrors it to a JSON file, so that it
 * survives a restart. The constructor loads the file; Schedule(), Cancel() and Poll() change the
 * list in memory and then call Save(), which rewrites the whole file. Poll() has to be called
 * regularly, as nothing is shown between calls. ToJson() and FromJson() define the file format and
 * must agree on names and types.
 */
#include "engine/notify/DesktopNotifier.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

using nlohmann::json;

// Every field written here is required by FromJson(). A newly added one would make files saved
// earlier count as bad unless reading allows for its absence.
json ToJson(const DesktopNotifier::Pending& p) {
    const Notification& n = p.notification;
    return {{"id", n.id},
            {"due", p.dueSec},
            {"title", n.title},
            {"text", n.text},
            {"color", {n.color.r, n.color.g, n.color.b, n.color.a}},
            {"sound", n.sound},
            {"vibrate", n.vibrate},
            {"lights", n.lights},
            {"icon", n.smallIcon},
            {"timing", n.timing == NotificationTiming::Exact ? "exact" : "inexact"}};
}

// Turns a missing or mistyped field into a runtime_error, the type Load() catches to put the entry
// number in front, as in: entry 2: field "due" is missing.
template <class T>
T Field(const json& entry, const char* name) {
    if (!entry.contains(name))
        throw std::runtime_error(std::string("field \"") + name + "\" is missing");
    try {
        return entry.at(name).get<T>();
    } catch (const json::exception&) {
        throw std::runtime_error(std::string("field \"") + name + "\" has the wrong type");
    }
}

DesktopNotifier::Pending FromJson(const json& entry) {
    if (!entry.is_object()) throw std::runtime_error("not an object");
    DesktopNotifier::Pending p;
    Notification& n = p.notification;
    n.id = Field<int>(entry, "id");
    p.dueSec = Field<double>(entry, "due");
    n.title = Field<std::string>(entry, "title");
    n.text = Field<std::string>(entry, "text");
    // Read as int so that 256 or -1 is rejected; read straight into bytes, such values would wrap
    // unnoticed.
    const auto color = Field<std::vector<int>>(entry, "color");
    if (color.size() != 4 ||
        std::any_of(color.begin(), color.end(), [](int c) { return c < 0 || c > 255; }))
        throw std::runtime_error("field \"color\" needs four values 0-255");
    n.color = {static_cast<uint8_t>(color[0]), static_cast<uint8_t>(color[1]),
               static_cast<uint8_t>(color[2]), static_cast<uint8_t>(color[3])};
    n.sound = Field<bool>(entry, "sound");
    n.vibrate = Field<bool>(entry, "vibrate");
    n.lights = Field<bool>(entry, "lights");
    n.smallIcon = Field<std::string>(entry, "icon");
    const auto timing = Field<std::string>(entry, "timing");
    if (timing != "exact" && timing != "inexact")
        throw std::runtime_error("field \"timing\" is neither \"exact\" nor \"inexact\"");
    n.timing = timing == "exact" ? NotificationTiming::Exact : NotificationTiming::Inexact;
    return p;
}

}  // namespace

// Due times are compared with the clock again in later runs, so a clock passed in must keep
// counting across restarts. Load() uses file_ and clock_, hence its place in the body.
DesktopNotifier::DesktopNotifier(std::filesystem::path pendingFile, NotificationClock clock,
                                 std::unique_ptr<NotificationDisplay> display)
    : file_(std::move(pendingFile)),
      clock_(clock ? std::move(clock) : NotificationClock(SystemClockSeconds)),
      display_(std::move(display)) {
    Load();
}

// An id is pending at most once: scheduling it again replaces the earlier entry, text and time
// included.
void DesktopNotifier::Schedule(const Notification& notification, double afterSec) {
    std::erase_if(pending_, [&](const Pending& p) { return p.notification.id == notification.id; });
    // At clock 100 a delay of 30 is stored as 130, and a delay of -5 as 100, which is due at the
    // next Poll().
    pending_.push_back({notification, clock_() + std::max(afterSec, 0.0)});
    Save();
}

void DesktopNotifier::Cancel(int id) {
    const auto removed =
        std::erase_if(pending_, [id](const Pending& p) { return p.notification.id == id; });
    if (removed > 0) Save();
}

void DesktopNotifier::Poll() {
    if (pending_.empty()) return;
    const double now = clock_();
    // Due entries are copied out and removed before the first Show(), so the list and the file are
    // already up to date while the display runs. One that could not be shown is not tried again.
    std::vector<Notification> due;
    std::erase_if(pending_, [&](const Pending& p) {
        if (p.dueSec > now) return false;
        due.push_back(p.notification);
        return true;
    });
    if (due.empty()) return;
    Save();
    for (const Notification& n : due)
        if (display_) display_->Show(n);
}

void DesktopNotifier::Load() {
    if (file_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    // Filled first and merged only after the whole file has been read, so one bad entry means that
    // none are kept.
    std::vector<Pending> loaded;
    try {
        const json doc = json::parse(text.str());
        if (!doc.is_object() || !doc.contains("pending") || !doc["pending"].is_array())
            throw std::runtime_error("needs an object with the array \"pending\"");
        const json& list = doc["pending"];
        for (size_t i = 0; i < list.size(); ++i) {
            try {
                loaded.push_back(FromJson(list[i]));
            } catch (const std::runtime_error& e) {
                throw std::runtime_error("entry " + std::to_string(i) + ": " + e.what());
            }
        }
    } catch (const std::exception& e) {
        // Kept for a look rather than overwritten by the next save.
        std::filesystem::path aside = file_;
        aside += ".bad";
        std::filesystem::rename(file_, aside, ec);
        log::Error().error("pending notifications {}: {}; moved aside to {}, none kept",
                           file_.filename().string(), e.what(), aside.filename().string());
        return;
    }
    // With the clock at 100, an entry due at 90 or 100 is dropped and one due at 150 is kept.
    const double now = clock_();
    bool dropped = false;
    for (Pending& p : loaded) {
        if (p.dueSec <= now) {
            log::Dev().info(
                "notification {} (\"{}\") came due while the game was closed; dropped, "
                "not shown late",
                p.notification.id, p.notification.title);
            dropped = true;
            continue;
        }
        pending_.push_back(std::move(p));
    }
    // Brings the file in line with the shortened list, or removes it when nothing is left.
    if (dropped) Save();
}

void DesktopNotifier::Save() const {
    if (file_.empty()) return;
    std::error_code ec;
    // No file means nothing is pending, which is how Load() reads a missing one.
    if (pending_.empty()) {
        std::filesystem::remove(file_, ec);
        return;
    }
    json list = json::array();
    for (const Pending& p : pending_) list.push_back(ToJson(p));
    // Written beside and renamed over, so a kill mid-write leaves the old file whole.
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    {
        // The inner block closes the stream, so its buffered text is written out before the
        // rename.
        std::ofstream out(tmp, std::ios::trunc);
        out << json{{"pending", list}}.dump(2) << "\n";
        if (!out) {
            log::Error().error("pending notifications: cannot write {}", tmp.string());
            return;
        }
    }
    std::filesystem::rename(tmp, file_, ec);
    if (ec)
        log::Error().error("pending notifications: cannot replace {}: {}", file_.string(),
                           ec.message());
}

}  // namespace engine
