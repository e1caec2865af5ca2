// The desktop notification scheduler: delivery while the game runs, the pending file across
// runs, and the notification service missing.
#include "engine/core/Log.h"
#include "engine/core/PlayerSettings.h"
#include "engine/core/World.h"
#include "engine/notify/DesktopNotifier.h"
#include "engine/notify/Notifier.h"
#include "game/core/DateTimeTicks.h"
#include "game/core/GameFunc.h"
#include "game/services/NotificationManger.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Stands in for the desktop and reports every notification as shown. The list lives outside
// because the notifier owns its display and takes it along when it is destroyed.
struct ShownLog : engine::NotificationDisplay {
    explicit ShownLog(std::vector<engine::Notification>* out) : shown(out) {}
    bool Show(const engine::Notification& n) override {
        shown->push_back(n);
        return true;
    }
    std::vector<engine::Notification>* shown;
};

// Plays several runs of the game against one directory and one hand-moved clock. Each launched
// notifier reads the clock through the fixture, so advancing it also affects those already
// running.
class DesktopNotifierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart, and the removal below
        // clears anything left under a reused id.
        dir = fs::temp_directory_path() / ("vantrel_notify_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A run of the game: the notifier as the last run left its file.
    std::unique_ptr<engine::DesktopNotifier> Launch() {
        // Successive notifiers share the file, the clock and the list of shown notifications, so a
        // test can follow one notification from run to run.
        return std::make_unique<engine::DesktopNotifier>(
            file(), [this] { return clock; }, std::make_unique<ShownLog>(&shown));
    }
    fs::path file() const { return dir / engine::DesktopNotifier::kFileName; }

    fs::path dir;
    double clock = 1'000.0;
    std::vector<engine::Notification> shown;
};

TEST_F(DesktopNotifierTest, ShowsANotificationWhenItComesDueAndNotBefore) {
    auto notifier = Launch();
    // Due at 1000 + 295 = 1295. The first poll comes at 1294.9 and the next at 1295.1.
    notifier->Schedule(NotificationManger::TaskNotificationContent(), 295.0);
    ASSERT_TRUE(fs::exists(file()));
    clock += 294.9;
    notifier->Poll();
    EXPECT_TRUE(shown.empty());
    clock += 0.2;
    notifier->Poll();
    // A second poll at the same moment must not show it again.
    notifier->Poll();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Tips!");
    EXPECT_EQ(shown[0].text, "Mission accomplished!");
    // Once nothing is pending the file is gone, so a later run has nothing to pick up.
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(DesktopNotifierTest, ANewScheduleOrACancelReplacesThePendingOne) {
    auto notifier = Launch();
    engine::Notification other = NotificationManger::TaskNotificationContent();
    other.id = 4;
    // Schedules replace each other by id: number 3 moves from 1010 to 1050 while number 4 keeps
    // 1010 until it is cancelled. At 1020 nothing may appear, and at 1060 only number 3 does.
    notifier->Schedule(NotificationManger::TaskNotificationContent(), 10.0);
    notifier->Schedule(other, 10.0);
    notifier->Schedule(NotificationManger::TaskNotificationContent(), 50.0);
    notifier->Cancel(4);
    clock += 20.0;
    notifier->Poll();
    EXPECT_TRUE(shown.empty());
    clock += 40.0;
    notifier->Poll();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 3);
}

TEST_F(DesktopNotifierTest, APendingNotificationOutlivesTheRunButIsNeverShownLate) {
    struct Case {
        // How long the game stays closed after scheduling, and whether the notification is still
        // ahead at the next launch.
        double closedForSec;
        bool keptForLater;
    };
    // With a delay of 295 s, a break of 100 s leaves it pending, while after 400 s its moment has
    // passed and it is dropped. The clock is not set back between the cases, which does no harm as
    // delays count from the time of scheduling.
    for (const Case& c : {Case{100.0, true}, Case{400.0, false}}) {
        SCOPED_TRACE(c.closedForSec);
        shown.clear();
        // The notifier is a temporary and ends with this statement, which plays the game being
        // closed. Only the file carries the notification on.
        Launch()->Schedule(NotificationManger::TaskNotificationContent(), 295.0);
        clock += c.closedForSec;
        engine::log::Capture capture;
        auto next = Launch();
        next->Poll();
        EXPECT_TRUE(shown.empty());
        // A dropped notification leaves a line in the developer log naming its id, and a kept one
        // leaves none.
        EXPECT_EQ(capture.HasDev("notification 3"), !c.keptForLater);
        EXPECT_EQ(next->pending().size(), c.keptForLater ? 1u : 0u);
        EXPECT_EQ(fs::exists(file()), c.keptForLater);
        // This passes the due time of the kept one, and shows that the dropped one does not come
        // back later either.
        clock += 300.0;
        next->Poll();
        EXPECT_EQ(shown.size(), c.keptForLater ? 1u : 0u);
        if (c.keptForLater) {
            const engine::Notification& n = shown.at(0);
            // These fields went through the file and back, so a field missing from the saved form
            // would show up here.
            EXPECT_EQ(n.color, (engine::NotificationColor{255, 68, 68, 255}));
            EXPECT_EQ(n.smallIcon, "notify_icon_small");
            EXPECT_EQ(n.timing, engine::NotificationTiming::Exact);
        }
    }
}

TEST_F(DesktopNotifierTest, ABadPendingFileIsReportedAndKeptAside) {
    // The due time is text where a number belongs. The stream is a temporary, so the file is
    // written and closed before the notifier reads it.
    std::ofstream(file()) << R"({"pending":[{"id":3,"due":"later"}]})";
    engine::log::Capture capture;
    auto notifier = Launch();
    EXPECT_TRUE(notifier->pending().empty());
    // The messages must name both the entry and the field, so that the damaged spot can be found
    // in the file.
    EXPECT_TRUE(capture.HasError("entry 0"));
    EXPECT_TRUE(capture.HasError("\"due\""));
    EXPECT_TRUE(fs::exists(dir / "notifications.json.bad"));
    // Still works for this run.
    notifier->Schedule(NotificationManger::TaskNotificationContent(), 1.0);
    clock += 2.0;
    notifier->Poll();
    EXPECT_EQ(shown.size(), 1u);
}

TEST(LibnotifyDisplay, WithoutASessionBusSaysSoOnceAndShowsNothing) {
    const char* was = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The text is copied because the pointer from getenv may no longer be valid once the variable
    // is removed.
    const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    engine::log::Capture capture;
    {
        // The clock stands at 0 and the delays are 0, so each poll finds its notification due and
        // tries to show it. Two attempts with a single log line prove that the notice is not
        // repeated.
        engine::DesktopNotifier notifier(
            {}, [] { return 0.0; }, std::make_unique<engine::LibnotifyDisplay>());
        notifier.Schedule(NotificationManger::TaskNotificationContent(), 0.0);
        notifier.Poll();
        notifier.Schedule(NotificationManger::TaskNotificationContent(), 0.0);
        notifier.Poll();
    }
    // Restored only if it was set before, and after the notifier is gone, so later tests in this
    // process see the environment they started with.
    if (saved) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
    int lines = 0;
    for (const std::string& line : capture.DevLines())
        if (line.find("no session bus") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST(NotificationSystem, AWorldWithoutADataDirectoryRecordsItsNotifications) {
    engine::World world;
    engine::log::Capture capture;
    world.CreateObject("Notifications")->AddComponent<NotificationManger>();
    world.Step(0.02f);
    EXPECT_TRUE(capture.HasDev("NotificationTest"));
    NotificationManger::instance.Get()->TaskNotification(295);
    // No notification system was added by hand, so the cast checks that the world came with the
    // recording kind; any other gives null.
    auto* recording = dynamic_cast<engine::RecordingNotifier*>(
        &world.GetSystem<engine::NotificationSystem>()->notifier());
    ASSERT_NE(recording, nullptr);
    ASSERT_NE(recording->Pending(3), nullptr);
    // The component passes the seconds on unchanged; taking five off for the early notice is left
    // to its caller.
    EXPECT_DOUBLE_EQ(recording->Pending(3)->afterSec, 295.0);
}

TEST(NotificationSystem, ThePlayersSettingsSilenceOrMoveATaskNotification) {
    // 21:50 on 2026-12-24; a task ending in 30 min would land at 22:20.
    const int64_t now = 639336672000000000 + (21 * 60 + 50) * 60 * kTicksPerSecond;
    // Without quiet hours the delay stays at 30 min. With them it moves to 08:00, which is 10 h 10
    // min or 36,600 s after 21:50. With notifications off nothing may be pending.
    const struct {
        bool notifications, quietHours;
        std::optional<double> afterSec;
    } cases[] = {{true, false, 1800.0}, {true, true, (10 * 60 + 10) * 60.0}, {false, true, {}}};
    for (const auto& c : cases) {
        engine::World world;
        GameFunc::SetFixedNowTicks(world, now);
        engine::PlayerChoices choices;
        choices.notifications = c.notifications;
        choices.quietHours = c.quietHours;  // 22:00 to 08:00 by default
        // The clock and the choices are in place before the component exists, so its first step
        // already sees them.
        engine::PlayerSettings::Of(world).Set(choices);
        world.CreateObject("Notifications")->AddComponent<NotificationManger>();
        world.Step(0.02f);
        NotificationManger::instance.Get()->TaskNotification(1800);
        auto* recording = dynamic_cast<engine::RecordingNotifier*>(
            &world.GetSystem<engine::NotificationSystem>()->notifier());
        ASSERT_NE(recording, nullptr);
        const auto* pending = recording->Pending(3);
        EXPECT_EQ(pending != nullptr, c.afterSec.has_value());
        if (pending && c.afterSec) {
            EXPECT_DOUBLE_EQ(pending->afterSec, *c.afterSec);
        }
    }
}

TEST(NotificationSystem, AHeadlessRecordStaysBoundedOverGameWeeksAndKnowsWhatIsPending) {
    // Sixty game days of a player who starts a task every hour and, every third hour, one the
    // game takes back; another id comes and goes now and then.
    engine::World world;
    engine::PlayerChoices choices;
    // Quiet hours would move some delays, and the exact values checked at the end would no longer
    // hold.
    choices.quietHours = false;
    engine::PlayerSettings::Of(world).Set(choices);
    world.CreateObject("Notifications")->AddComponent<NotificationManger>();
    world.Step(0.02f);
    auto* recording = dynamic_cast<engine::RecordingNotifier*>(
        &world.GetSystem<engine::NotificationSystem>()->notifier());
    ASSERT_NE(recording, nullptr);
    const int task = NotificationManger::TaskNotificationContent().id;
    engine::Notification other = NotificationManger::TaskNotificationContent();
    other.id = task + 1;
    constexpr int kHours = 60 * 24;
    for (int hour = 0; hour < kHours; ++hour) {
        // Every hour has its own delay, so an entry in the record can be traced to the hour it
        // came from.
        NotificationManger::instance.Get()->TaskNotification(1800 + hour);
        // Hours 2, 5, 8 and so on, which is 480 of the 1440. The last hour, 1439, is one of them,
        // so the loop ends with nothing pending for this id.
        if (hour % 3 == 2) recording->Cancel(task);
        if (hour % 10 == 0) recording->Schedule(other, 60.0);
        if (hour % 10 == 5) recording->Cancel(other.id);
        // Checked on every pass, as the lists must stay within the limit all along and not merely
        // at the end.
        ASSERT_LE(recording->scheduled().size(), 2 * engine::RecordingNotifier::kKept) << hour;
        ASSERT_LE(recording->cancelled().size(), 2 * engine::RecordingNotifier::kKept) << hour;
    }
    // The counts cover the whole span even though old entries leave the lists, so they are not
    // taken from the list sizes.
    EXPECT_EQ(recording->ScheduledCount(task), kHours);
    EXPECT_EQ(recording->CancelledCount(task), kHours / 3);
    EXPECT_EQ(recording->ScheduledCount(other.id), kHours / 10);
    EXPECT_EQ(recording->CancelledCount(other.id), kHours / 10);
    EXPECT_EQ(recording->ScheduledCount(task + 2), 0);
    EXPECT_GE(recording->scheduled().size(), engine::RecordingNotifier::kKept);
    // The last hour's task was taken back; the one before stands in the record as the latest.
    EXPECT_EQ(recording->Pending(task), nullptr);
    EXPECT_EQ(recording->Pending(other.id), nullptr);
    // The last hour gives 1800 + 1439 = 3239 s. Cancelling does not take the entry out of the
    // list.
    EXPECT_DOUBLE_EQ(recording->scheduled().back().afterSec, 1800.0 + kHours - 1);
    EXPECT_EQ(recording->cancelled().back(), task);

    NotificationManger::instance.Get()->TaskNotification(300);
    recording->Schedule(other, 90.0);
    // A cancelled id can be scheduled afresh, and each id answers with its own delay.
    ASSERT_NE(recording->Pending(task), nullptr);
    EXPECT_DOUBLE_EQ(recording->Pending(task)->afterSec, 300.0);
    ASSERT_NE(recording->Pending(other.id), nullptr);
    EXPECT_DOUBLE_EQ(recording->Pending(other.id)->afterSec, 90.0);

    // Clearing resets the running counts together with the lists.
    recording->Clear();
    EXPECT_TRUE(recording->scheduled().empty());
    EXPECT_EQ(recording->Pending(task), nullptr);
    EXPECT_EQ(recording->ScheduledCount(task), 0);
}

}  // namespace
}  // namespace vantrel
