/*
 * Reads and writes the timed-task state, checking stored values on the way in. Only the start
 * stamp is cached, with setter and getter sharing that cache; the other getters go to the store,
 * so they need no cache update after a write.
 */
#include "game/services/PrefsTask.h"

#include "game/data/SavedValue.h"
#include "game/data/WorldCache.h"

#include "engine/core/KeyValueStore.h"

#include <algorithm>

namespace vantrel {

namespace {

struct Cache {
    int64_t countTimeToTask = -1;  // -1: not read yet
};

WorldCache<Cache> g_cache("PrefsTask");

engine::KeyValueStore& Store() {
    return g_cache.Store();
}

Cache& Caches() {
    return g_cache.Get();
}

}  // namespace

int64_t PrefsTask::CountTimeToTask() {
    Cache& c = Caches();
    // 0 is a real value here, so -1 has to serve as the unread mark.
    if (c.countTimeToTask != -1) return c.countTimeToTask;
    // A bad stamp reads as 0: no task counts as running; the next task start writes a good one.
    const int64_t value = saved::Ticks(Store(), "CountTimeToTask", 0);
    c.countTimeToTask = value;
    return value;
}

void PrefsTask::SetCountTimeToTask(int64_t ticks) {
    Caches().countTimeToTask = ticks;
    // Saved as text because a 64-bit tick count does not fit the store's int.
    Store().SetString("CountTimeToTask", std::to_string(ticks));
}

int PrefsTask::TypeTask() {
    // The task number counts from zero: with four tasks, 0 to 3 is accepted.
    return saved::Int(Store(), "TypeTask", 0, 0, kTaskCount - 1);
}

void PrefsTask::SetTypeTask(int value) {
    Store().SetInt("TypeTask", value);
}

std::string PrefsTask::TypeTaskOver() {
    const std::string none(kTaskCount, '0');
    std::string value = saved::Text(Store(), "TypeTaskOver", none);
    // "0100" passes; "010" fails on length and "01x0" on its third character.
    const bool wellFormed =
        value.size() == kTaskCount &&
        std::all_of(value.begin(), value.end(), [](char ch) { return ch == '0' || ch == '1'; });
    if (wellFormed) return value;
    // At most 40 characters are quoted, which keeps a long damaged value out of the report.
    saved::ReportBad("TypeTaskOver", "the text '" + value.substr(0, 40) + "'", "not four 0/1 marks",
                     "'" + none + "'");
    return none;
}

void PrefsTask::SetTypeTaskOver(const std::string& value) {
    Store().SetString("TypeTaskOver", value);
}

bool PrefsTask::TaskPush() {
    return saved::Int(Store(), "TaskPush", 1, 0, 1) == 1;
}

void PrefsTask::SetTaskPush(bool on) {
    Store().SetInt("TaskPush", on ? 1 : 0);
}

}  // namespace vantrel
