#include "game/services/PrefsTask.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <stdexcept>

namespace vantrel {

namespace {

struct Cache {
    int64_t countTimeToTask = -1;  // -1: not read yet
};

// Parked among the world's resources so a new world (another store) starts afresh.
std::weak_ptr<Cache> g_owned;
Cache* g_cache = nullptr;

engine::World& CurrentWorld() {
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("PrefsTask needs a current world (its store)");
    return *world;
}

engine::KeyValueStore& Store() {
    return CurrentWorld().store();
}

Cache& Caches() {
    if (g_owned.expired()) {
        auto cache = std::make_shared<Cache>();
        CurrentWorld().resources().Register<Cache>("vantrel/prefs-task-cache", cache);
        g_owned = cache;
        g_cache = cache.get();
    }
    return *g_cache;
}

}  // namespace

int64_t PrefsTask::CountTimeToTask() {
    Cache& c = Caches();
    if (c.countTimeToTask != -1) return c.countTimeToTask;
    const std::string text = Store().GetString("CountTimeToTask", "0");
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0) {
        // Left in the store as it is; the next task start writes a good one.
        engine::log::Error().error(
            "saved value 'CountTimeToTask' is not a tick count: '{}'; "
            "no task counts as running",
            text);
        value = 0;
    }
    c.countTimeToTask = value;
    return value;
}

void PrefsTask::SetCountTimeToTask(int64_t ticks) {
    Caches().countTimeToTask = ticks;
    Store().SetString("CountTimeToTask", std::to_string(ticks));
}

int PrefsTask::TypeTask() {
    return Store().GetInt("TypeTask", 0);
}

void PrefsTask::SetTypeTask(int value) {
    Store().SetInt("TypeTask", value);
}

std::string PrefsTask::TypeTaskOver() {
    std::string value = Store().GetString("TypeTaskOver", "0000");
    const bool wellFormed =
        value.size() == kTaskCount &&
        std::all_of(value.begin(), value.end(), [](char ch) { return ch == '0' || ch == '1'; });
    if (wellFormed) return value;
    engine::log::Error().error("saved value 'TypeTaskOver' is not four 0/1 marks: '{}'", value);
    return std::string(kTaskCount, '0');
}

void PrefsTask::SetTypeTaskOver(const std::string& value) {
    Store().SetString("TypeTaskOver", value);
}

bool PrefsTask::TaskPush() {
    return Store().GetInt("TaskPush", 1) == 1;
}

void PrefsTask::SetTaskPush(bool on) {
    Store().SetInt("TaskPush", on ? 1 : 0);
}

}  // namespace vantrel
