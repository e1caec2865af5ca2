#pragma once
// What the timed tasks show outside their own rows: how far the running task is (a bar in its
// row) and whether a finished task's reward waits (a badge on the TASKS button). Both read
// the saved task state, so they are right whether or not the task panel is open.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstdint>

namespace engine::ui {
class Image;
}

namespace vantrel {

// Share 0-1 of task `task` done at `nowTicks`; 0 when it is not the running task.
float TaskDoneShare(int task, int64_t nowTicks);
// The running task has run its time and its reward has not been taken.
bool TaskRewardWaiting(int64_t nowTicks);

// On the running marker of one task row (named after the task, 0-3): fills `fill`.
class TaskProgress : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> fill;
    int task = 0;

    TaskProgress() = default;
    TaskProgress(const TaskProgress& other) = default;
    void LateUpdate() override;
};

// What a copy of TaskBadge carries.
struct TaskBadgeSettings {
    engine::ObjectRef badge;
};

// On the TASKS button: shows `badge` while a reward waits, checked twice a second.
class TaskBadge : public engine::Component, public TaskBadgeSettings {
  public:
    TaskBadge() = default;
    void Start() override;
    void Check();
};

}  // namespace vantrel
