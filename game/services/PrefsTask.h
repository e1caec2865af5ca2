#pragma once
// Saved state of the timed tasks. The start moment of the current task is read from the store
// once and then cached (the cache belongs to the world whose store it came from); the task
// number, the collected marks and the notification switch are read from the store every time.
#include <cstdint>
#include <string>

namespace vantrel {

class PrefsTask {
  public:
    PrefsTask() = delete;

    static constexpr int kTaskCount = 4;

    // Ticks of the moment the current task was started; 0 when none runs or it was collected.
    static int64_t CountTimeToTask();
    static void SetCountTimeToTask(int64_t ticks);
    static int TypeTask();
    static void SetTypeTask(int value);
    // Four characters, "1" for a task collected today. A stored value of another shape reads
    // as "0000" (and is reported) until the next write replaces it.
    static std::string TypeTaskOver();
    static void SetTypeTaskOver(const std::string& value);
    static bool TaskPush();  // on unless switched off
    static void SetTaskPush(bool on);
};

}  // namespace vantrel
