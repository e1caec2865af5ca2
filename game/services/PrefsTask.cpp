#include "game/services/PrefsTask.h"

#include "game/data/WorldCache.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>

namespace vantrel {

namespace {

struct Cache {
    int64_t countTimeToTask = -1;  // -1: not read yet
};

WorldCache<Cache> g_cache("PrefsTask", "vantrel/prefs-task-cache");

engine::KeyValueStore& Store() {
    return g_cache.Store();
}

Cache& Caches() {
    return g_cache.Get();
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
