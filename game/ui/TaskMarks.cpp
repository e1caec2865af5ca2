/*
 * Works out, from the saved start time and task number, how full a row's bar is and whether the
 * badge shows. Both components poll rather than wait for an event: the bar on each LateUpdate, the
 * badge at Start and then every half second. Each changes its widget only when the value differs.
 */
#include "game/ui/TaskMarks.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/DateTimeTicks.h"
#include "game/services/PrefsTask.h"
#include "game/ui/PushSprite.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Seconds the running task has run, or a negative value when none runs.
double RunningSeconds(int task, int64_t nowTicks) {
    const int64_t started = PrefsTask::CountTimeToTask();
    // The negative result keeps "not running" apart from a task started at this very tick, which
    // gives 0.
    if (started == 0 || PrefsTask::TypeTask() != task) return -1.0;
    // As the panel counts it: a clock set back still counts the distance.
    return std::fabs(static_cast<double>(nowTicks - started)) /
           static_cast<double>(kTicksPerSecond);
}

}  // namespace

float TaskDoneShare(int task, int64_t nowTicks) {
    if (task < 0 || task >= PrefsTask::kTaskCount) return 0.0f;
    const double ran = RunningSeconds(task, nowTicks);
    if (ran < 0.0) return 0.0f;
    const double total = PushSprite::TaskTime[static_cast<size_t>(task)];
    // With a TaskTime of 600, 150 s run gives 0.25; past the full time the share stays at 1.
    return static_cast<float>(std::clamp(ran / total, 0.0, 1.0));
}

bool TaskRewardWaiting(int64_t nowTicks) {
    const int task = PrefsTask::TypeTask();
    // The saved number is checked before it indexes TaskTime.
    if (task < 0 || task >= PrefsTask::kTaskCount) return false;
    const double ran = RunningSeconds(task, nowTicks);
    // The -1 for "no start saved" fails this test too, so it needs no branch of its own.
    return ran > PushSprite::TaskTime[static_cast<size_t>(task)];
}

void TaskProgress::LateUpdate() {
    if (engine::ui::Image* image = fill.Get()) {
        const float share = TaskDoneShare(task, NowTicks());
        if (std::fabs(image->fillAmount() - share) > 1e-4f) image->SetFillAmount(share);
    }
}

void TaskBadge::Start() {
    Check();
    InvokeRepeating("CheckTaskBadge", 0.5f, 0.5f, [this] { Check(); });
}

void TaskBadge::Check() {
    engine::GameObject* mark = badge.Get();
    if (!mark) return;
    const bool waiting = TaskRewardWaiting(NowTicks());
    if (mark->activeSelf() != waiting) mark->SetActive(waiting);
}

}  // namespace vantrel
