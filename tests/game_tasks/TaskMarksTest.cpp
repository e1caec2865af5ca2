// The running task's bar and the TASKS button's badge read the saved task state.
#include "engine/core/World.h"
#include "game/core/DateTimeTicks.h"
#include "game/services/PrefsTask.h"
#include "game/ui/PushSprite.h"
#include "game/ui/TaskMarks.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(TaskMarks, BarFillsWithTheRunningTaskAndTheBadgeWaitsForItsReward) {
    engine::World world;
    const int64_t start = 1'000'000 * kTicksPerSecond;
    const int64_t task1 = PushSprite::TaskTime[1] * kTicksPerSecond;
    struct Case {
        int64_t started;  // 0: no task runs
        int running;
        int64_t now;
        float share0, share1;
        bool waiting;
    };
    const Case cases[] = {
        {0, 1, start, 0.0f, 0.0f, false},
        {start, 1, start + task1 / 4, 0.0f, 0.25f, false},
        {start, 1, start + task1, 0.0f, 1.0f, false},  // done at the end of the second after
        {start, 1, start + task1 + kTicksPerSecond, 0.0f, 1.0f, true},
        {start, 1, start - task1 / 2, 0.0f, 0.5f,
         false},  // a clock set back counts as the panel does
    };
    for (const Case& c : cases) {
        PrefsTask::SetCountTimeToTask(c.started);
        PrefsTask::SetTypeTask(c.running);
        EXPECT_FLOAT_EQ(TaskDoneShare(0, c.now), c.share0);
        EXPECT_FLOAT_EQ(TaskDoneShare(1, c.now), c.share1);
        EXPECT_EQ(TaskRewardWaiting(c.now), c.waiting) << c.now - c.started;
    }
}

}  // namespace
}  // namespace vantrel
