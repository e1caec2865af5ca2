/*
 * Turns a finished-task delay into a scheduled local notification. TaskNotification checks the
 * player's choices, lets OutsideQuietHours postpone the due time and passes the fixed content to
 * the world's notifier. Notifier() supplies ClockSeconds whenever it fetches that notifier, so
 * delays and task times share one clock.
 */
#include "game/services/NotificationManger.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerSettings.h"
#include "engine/core/World.h"
#include "game/core/DateTimeTicks.h"
#include "game/services/QuietHours.h"

namespace vantrel {

engine::WorldInstance<NotificationManger> NotificationManger::instance;

void NotificationManger::Awake() {
    instance = engine::Ref<NotificationManger>(this);
}

void NotificationManger::Start() {
    engine::log::Dev().info("NotificationTest");
    // Made now so a notification left pending by the last run is shown (or dropped) on time.
    Notifier();
}

void NotificationManger::OnDestroy() {
    // Only the registered object clears the handle; one that has been replaced must not unregister
    // its successor.
    if (instance.Get() == this) instance.Reset();
}

engine::Notification NotificationManger::TaskNotificationContent() {
    engine::Notification n;
    n.id = kTaskNotificationId;
    n.title = "Tips!";
    n.text = "Mission accomplished!";
    n.color = {255, 68, 68, 255};
    n.sound = true;
    n.vibrate = true;
    n.lights = true;
    n.smallIcon = "notify_icon_small";
    n.timing = engine::NotificationTiming::Exact;
    return n;
}

double NotificationManger::ClockSeconds() {
    // Both sides become double before the division, which keeps the fractions of a second.
    return static_cast<double>(NowTicks()) / static_cast<double>(kTicksPerSecond);
}

void NotificationManger::TaskNotification(int seconds) {
    const engine::PlayerChoices& choices = engine::PlayerSettings::Of(world()).choices();
    if (!choices.notifications) {
        engine::log::Dev().info("notifications are off in the settings: none scheduled");
        return;
    }
    int64_t delay = seconds;
    // With quiet hours from 22:00 to 07:00, a task due at 23:30 is announced at 07:00.
    if (choices.quietHours)
        delay =
            OutsideQuietHours(NowTicks(), delay, choices.quietFromMinute, choices.quietToMinute);
    Notifier().Schedule(TaskNotificationContent(), static_cast<double>(delay));
}

engine::Notifier& NotificationManger::Notifier() {
    return engine::NotificationSystem::Of(world(), ClockSeconds);
}

}  // namespace vantrel
