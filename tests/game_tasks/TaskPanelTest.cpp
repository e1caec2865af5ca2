// The timed-task panel on the panel manager and counters, with the game's clock under the
// test's control and the notifications recorded.
#include "content/Content.h"
#include "content/ui/HudContent.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/notify/Notifier.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/DateTimeTicks.h"
#include "game/data/Prefs.h"
#include "game/services/NotificationManger.h"
#include "game/services/PrefsTask.h"
#include "game/ui/PushSprite.h"
#include "game/ui/SpritesManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {
namespace {

constexpr float kFrame = 1.0f / 45.0f;
// A short name for one second of the game's clock, which counts in ticks.
constexpr int64_t kSecond = kTicksPerSecond;

// Local ticks of a calendar moment.
int64_t TicksAt(int year, unsigned month, unsigned day, int hour = 12) {
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    constexpr int64_t kDaysTo1970 = 719'162;
    // The calendar type counts days from 1970, while ticks count from the start of year 1, so the
    // days between the two are added: 2 January 1970 becomes 1 + 719,162.
    const int64_t days = date.time_since_epoch().count() + kDaysTo1970;
    return (days * 86'400 + hour * 3'600) * kSecond;
}

// 10:00 on 3 May 2024. The day-change test picks its dates around this one, so moving it means
// changing those cases as well.
const int64_t kStart = TicksAt(2024, 5, 3, 10);

// The panel manager, counters and the notification scheduler; the game's clock moves with the
// frames run.
class TaskWorld {
  public:
    // The hook runs when the world already exists but before any panel is built. Saved values
    // written there reach this world's store and are found by the panels as they start.
    explicit TaskWorld(const std::function<void()>& prefs = {},
                       std::unique_ptr<engine::KeyValueStore> store = nullptr)
        : world(MakeOptions(std::move(store))) {
        // The clock reads the member through this object, so a TaskWorld has to stay where it was
        // built.
        SetTicksSource(world, [this] { return now; });
        auto recording = std::make_unique<engine::RecordingNotifier>();
        // Borrowed for the checks; the world owns the recorder from the next line on.
        notes = recording.get();
        world.AddSystem<engine::NotificationSystem>(std::move(recording));
        content::RegisterContent(world);
        Prefs::SetGuide(3);
        if (prefs) prefs();
        content::BuildPanelManager(world, true);
        content::BuildCounters(world);
        world.CreateObject("Notifications")->AddComponent<NotificationManger>();
        Run(0.5f);
    }

    void Run(float seconds, float step = kFrame) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) {
            // The clock moves before the step, so code in a frame sees the time at that frame's
            // end. Fractions of a tick are cut off. Long waits use a coarser step, 0.25 s, to keep
            // the number of frames small.
            now += static_cast<int64_t>(step * kSecond);
            world.Step(step);
        }
    }

    PushSprite* Open() {
        SpritesManager::instance.Get()->PushSprite();
        // The panel needs a frame to start before its rows show the saved state. That frame also
        // moves the clock, which tests with exact times have to allow for.
        Run(kFrame);
        return Panel();
    }
    PushSprite* Panel() {
        std::vector<PushSprite*> found;
        SpritesManager::instance.Get()->gameObject().GetComponentsInChildren(found, true);
        // A closed panel may still be attached until its destruction is carried out, so it is
        // passed over. Null means that none is open.
        for (PushSprite* p : found)
            if (!p->gameObject().destroyRequested()) return p;
        return nullptr;
    }
    void Close(PushSprite& panel) {
        // Goes through the panel's own close button, so whatever closing does in the game happens
        // here too. The frame lets the removal finish.
        Press(panel.closeButton.Get()->gameObject());
        Run(kFrame);
    }
    static engine::GameObject& Part(PushSprite& panel, int task, const std::string& name) {
        // Rows are indexed by task number, and a number out of range throws. The part's name must
        // exist in the row, because the result is dereferenced unchecked.
        return *panel.temps.at(static_cast<size_t>(task)).Get()->Find(name);
    }
    static bool Shown(PushSprite& panel, int task, const std::string& name) {
        return Part(panel, task, name).activeSelf();
    }
    static std::string Time(PushSprite& panel, int task) {
        return Part(panel, task, "time").GetComponent<engine::ui::Text>()->text();
    }
    static bool GoClickable(PushSprite& panel, int task) {
        // Tells only whether the start button accepts a press, not whether it is visible.
        return Part(panel, task, "go").GetComponent<engine::ui::Button>()->interactable();
    }
    static bool Press(engine::GameObject& obj) {
        return engine::ui::EventSystem::Current()->Click(obj);
    }
    // Starts (or collects) a task with its row button and lets the frame run.
    void PressRow(PushSprite& panel, int task, const std::string& button) {
        // A failed assertion here leaves only this helper; the calling test carries on and reports
        // its own failures after it.
        ASSERT_TRUE(Press(Part(panel, task, button))) << button << " of task " << task;
        Run(kFrame);
    }

    // Declared ahead of the world so that it is ready before the world is built and still there
    // while the world is torn down, as the clock reads it.
    int64_t now = kStart;
    engine::World world;
    engine::RecordingNotifier* notes = nullptr;

  private:
    // Static because it runs in the initializer list, before the world it makes options for
    // exists.
    static engine::WorldOptions MakeOptions(std::unique_ptr<engine::KeyValueStore> store) {
        engine::WorldOptions options;
        options.store = std::move(store);
        return options;
    }
};

TEST(TaskPanel, StartingATaskSchedulesTheNotificationFiveSecondsBeforeItsEnd) {
    TaskWorld g;
    PushSprite* panel = g.Open();
    ASSERT_NE(panel, nullptr);
    g.PressRow(*panel, 2, "go");

    // Task 2 lasts three hours, 10,800 s, and the label shows all of it in the first frame.
    EXPECT_EQ(TaskWorld::Time(*panel, 2), "03:00:00");
    EXPECT_TRUE(TaskWorld::Shown(*panel, 2, "in"));
    // One running task blocks the start buttons of all four rows, its own included.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(TaskWorld::GoClickable(*panel, i)) << i;
    EXPECT_TRUE(panel->actions[2].Get()->activeSelf());
    EXPECT_EQ(PrefsTask::TypeTask(), 2);
    // The press happens first and the frame after it moves the clock, so the saved start lies one
    // frame behind the present time.
    EXPECT_EQ(PrefsTask::CountTimeToTask(), g.now - static_cast<int64_t>(kFrame * kSecond));

    ASSERT_EQ(g.notes->scheduled().size(), 1u);
    const auto& request = g.notes->scheduled()[0];
    // 10,800 - 5 = 10,795.
    EXPECT_DOUBLE_EQ(request.afterSec, 10795.0);
    const engine::Notification& n = request.notification;
    EXPECT_EQ(n.id, 3);
    EXPECT_EQ(n.title, "Tips!");
    EXPECT_EQ(n.text, "Mission accomplished!");
    EXPECT_EQ(n.color, (engine::NotificationColor{255, 68, 68, 255}));
    EXPECT_TRUE(n.sound && n.vibrate && n.lights);
    EXPECT_EQ(n.smallIcon, "notify_icon_small");
    EXPECT_EQ(n.timing, engine::NotificationTiming::Exact);
}

TEST(TaskPanel, ReopeningRestoresTheRunningTaskFromTheSavedState) {
    struct Case {
        int64_t elapsedSec;
        bool running;
        std::string label;
    };
    // Task 0 takes 300 s. After 100 s there are 200 left, or 3 min 20 s. At exactly 300 s it still
    // counts as running with nothing left, and only at 301 s is it finished and the label back at
    // the task's full length.
    for (const Case& c :
         {Case{100, true, "00:03:20"}, Case{300, true, "00:00:00"}, Case{301, false, "05:00"}}) {
        SCOPED_TRACE(c.elapsedSec);
        TaskWorld g;
        PushSprite* panel = g.Open();
        g.PressRow(*panel, 0, "go");
        g.Close(*panel);
        // Open() runs one frame before the panel starts.
        g.now = PrefsTask::CountTimeToTask() + c.elapsedSec * kSecond -
                static_cast<int64_t>(kFrame * kSecond);
        panel = g.Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(TaskWorld::Shown(*panel, 0, "in"), c.running);
        EXPECT_EQ(TaskWorld::Shown(*panel, 0, "get"), !c.running);
        // The countdown handle exists only while a task runs, so a finished one must not leave a
        // countdown behind.
        EXPECT_EQ(panel->countBuffTimemin != nullptr, c.running);
        EXPECT_EQ(TaskWorld::Time(*panel, 0), c.label);
        // Holds in the finished case too: until the reward is collected no other task can start.
        EXPECT_FALSE(TaskWorld::GoClickable(*panel, 1));
    }
}

TEST(TaskPanel, ATaskFinishesOnTheOpenPanelAndPaysThroughTheFlightOnce) {
    // A balance other than zero shows that the reward of 3 is added and does not replace what was
    // there.
    TaskWorld g([] { Prefs::SetUserZS(7); });
    PushSprite* panel = g.Open();
    g.PressRow(*panel, 0, "go");
    // 290 of the 300 s have passed, which leaves the ten seconds on the label. The 11 s that
    // follow go beyond 301, where the task turns into a reward.
    g.Run(290.0f, 0.25f);
    EXPECT_TRUE(TaskWorld::Shown(*panel, 0, "in"));
    EXPECT_EQ(TaskWorld::Time(*panel, 0), "00:00:10");
    g.Run(11.0f, 0.25f);
    ASSERT_TRUE(TaskWorld::Shown(*panel, 0, "get"));
    EXPECT_FALSE(TaskWorld::Shown(*panel, 0, "in"));
    EXPECT_EQ(TaskWorld::Time(*panel, 0), "05:00");

    g.PressRow(*panel, 0, "get");
    EXPECT_EQ(Prefs::UserZS(), 7);  // still flying
    EXPECT_FALSE(TaskWorld::Shown(*panel, 0, "get"));
    // The button is hidden while the diamonds fly, so a second press finds nothing and the reward
    // cannot be taken twice.
    EXPECT_FALSE(TaskWorld::Press(TaskWorld::Part(*panel, 0, "get")));
    g.Run(1.2f);
    EXPECT_EQ(Prefs::UserZS(), 10);
    // More time passes to show that nothing is paid a second time.
    g.Run(10.0f, 0.25f);
    EXPECT_EQ(Prefs::UserZS(), 10);
    // A start time of 0 means that no task is running.
    EXPECT_EQ(PrefsTask::CountTimeToTask(), 0);
    // One digit for each task in row order, with 1 for a collected one; here the first row.
    EXPECT_EQ(PrefsTask::TypeTaskOver(), "1000");
    EXPECT_TRUE(TaskWorld::Shown(*panel, 0, "done"));
    EXPECT_FALSE(panel->actions[0].Get()->activeSelf());
}

TEST(TaskPanel, CollectingMarksTheTaskDoneAndFreesEveryStartButton) {
    TaskWorld g([] {
        Prefs::SetUserZS(0);
        PrefsTask::SetTypeTask(1);
        // Started 601 s before the panel opens, one second past the 600 s that task 1 takes, so
        // the reward is waiting from the first frame.
        PrefsTask::SetCountTimeToTask(kStart - 601 * kSecond);
    });
    PushSprite* panel = g.Open();
    EXPECT_TRUE(TaskWorld::Shown(*panel, 1, "get"));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(TaskWorld::GoClickable(*panel, i));
    g.PressRow(*panel, 1, "get");
    g.Run(1.2f);
    EXPECT_EQ(Prefs::UserZS(), 5);
    EXPECT_EQ(PrefsTask::TypeTaskOver(), "0100");
    EXPECT_TRUE(TaskWorld::Shown(*panel, 1, "done"));
    // Collecting is what releases the buttons; the finished task alone did not, as the loop above
    // shows.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(TaskWorld::GoClickable(*panel, i)) << i;

    // The marks are shown again when the panel reopens the same day.
    g.Close(*panel);
    panel = g.Open();
    EXPECT_TRUE(TaskWorld::Shown(*panel, 1, "done"));
    EXPECT_FALSE(TaskWorld::Shown(*panel, 0, "done"));
}

TEST(TaskPanel, TheNotificationToggleIsSavedAndSurvivesARestart) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vantrel_tasks_toggle_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // Both blocks open the same save file. The braces end the first game and release its store
        // before the second one opens it, as a restart would.
        TaskWorld g({}, engine::OpenSqliteStore(dir / "save.db"));
        PushSprite* panel = g.Open();
        ASSERT_TRUE(panel->togglePush.Get()->isOn());
        ASSERT_TRUE(TaskWorld::Press(panel->togglePush.Get()->gameObject()));
        // The fallback of -1 sets a saved 0 apart from a value that was never written.
        EXPECT_EQ(g.world.store().GetInt("TaskPush", -1), 0);
        g.PressRow(*panel, 0, "go");
        // With the toggle off the task still starts but leaves no notification behind.
        EXPECT_TRUE(g.notes->scheduled().empty());
    }
    {
        TaskWorld g({}, engine::OpenSqliteStore(dir / "save.db"));
        PushSprite* panel = g.Open();
        EXPECT_FALSE(panel->togglePush.Get()->isOn());
        ASSERT_TRUE(TaskWorld::Press(panel->togglePush.Get()->gameObject()));
        EXPECT_EQ(g.world.store().GetInt("TaskPush", -1), 1);
        // The running task came back too; collect it and start another with the toggle on.
        g.now = PrefsTask::CountTimeToTask() + 301 * kSecond;
        g.Close(*panel);
        panel = g.Open();
        g.PressRow(*panel, 0, "get");
        g.PressRow(*panel, 1, "go");
        // The recorder is new in this run, so the one entry belongs to task 1: 600 - 5 = 595.
        ASSERT_EQ(g.notes->scheduled().size(), 1u);
        EXPECT_DOUBLE_EQ(g.notes->scheduled()[0].afterSec, 595.0);
    }
    std::filesystem::remove_all(dir);
}

TEST(TaskPanel, ANewCalendarDayClearsTheCollectedMarks) {
    struct Case {
        const char* what;
        // The saved moment of the last visit, which is compared with today's date.
        int64_t lastStamp;
        bool cleared;
    };
    // Today is the 3rd (10:00).
    for (const Case& c : {Case{"the day before", TicksAt(2024, 5, 2, 23), true},
                          Case{"earlier today", TicksAt(2024, 5, 3, 0), false},
                          Case{"the 3rd of the month before", TicksAt(2024, 4, 3, 10), true},
                          Case{"never", 0, true}}) {
        // The cases show that the full date decides. 23:00 the day before is only 11 h back yet
        // clears the marks, midnight today does not, and the same day number a month earlier does.
        // A stamp of 0 counts as another day.
        SCOPED_TRACE(c.what);
        TaskWorld g([&] {
            Prefs::SetCheckInOldLoginTime(c.lastStamp);
            PrefsTask::SetTypeTaskOver("1010");
        });
        PushSprite* panel = g.Open();
        EXPECT_EQ(PrefsTask::TypeTaskOver(), c.cleared ? "0000" : "1010");
        EXPECT_EQ(TaskWorld::Shown(*panel, 0, "done"), !c.cleared);
        // The stamp is rewritten together with the clearing, so a second opening on the same day
        // keeps the marks.
        EXPECT_EQ(Prefs::CheckInOldLoginTime() != c.lastStamp, c.cleared);
    }
}

TEST(TaskPanel, BadSavedTaskStateIsReportedAndTheTasksStayUsable) {
    engine::log::Capture capture;
    TaskWorld g([] {
        // Stamped with today, so that the daily clearing does not overwrite the damaged marks
        // before they are read.
        Prefs::SetCheckInOldLoginTime(kStart);
        // Written straight into the store, because the usual setter takes a number and could not
        // produce this text.
        engine::World::Current()->store().SetString("CountTimeToTask", "soon");
        engine::World::Current()->store().SetString("TypeTaskOver", "11");
    });
    PushSprite* panel = g.Open();
    EXPECT_TRUE(capture.HasError("'CountTimeToTask'"));
    EXPECT_TRUE(capture.HasError("'TypeTaskOver'"));
    EXPECT_EQ(g.world.store().GetString("CountTimeToTask"), "soon");  // kept for a look
    // An unreadable start time counts as no running task, so none of the rows stays locked.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(TaskWorld::GoClickable(*panel, i));
    g.PressRow(*panel, 3, "go");
    EXPECT_EQ(TaskWorld::Time(*panel, 3), "08:00:00");
}

TEST(TaskPanel, TheHudsTaskButtonOpensItInTheRunningGame) {
    engine::World world;
    // The clock stands still here, as this test needs only the way from the button to the panel.
    // It starts the game itself and does not use the smaller set-up above.
    SetTicksSource(world, [] { return kStart; });
    content::RegisterContent(world);
    Prefs::SetGuide(3);
    content::StartGame(world);
    // About 0.67 s, which gives the main screen and the notification component time to come up
    // before they are looked for.
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    ASSERT_NE(NotificationManger::instance.Get(), nullptr);
    engine::GameObject* button = world.Find("task");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(TaskWorld::Press(*button));
    world.Step(kFrame);
    // The whole list is compared, so the press must open this panel and nothing besides it.
    EXPECT_EQ(SpritesManager::instance.Get()->OpenPanels(),
              std::vector<std::string>{"UI/PushSprite"});
}

}  // namespace
}  // namespace vantrel
