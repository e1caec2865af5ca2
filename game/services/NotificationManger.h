#pragma once
// Schedules the local notification that tells the player a timed task is done. It runs the
// world's notifier on the game's own clock (NowTicks), the clock the tasks are timed on, so a
// fixed clock holds back tasks and notifications alike.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"
#include "engine/notify/Notifier.h"

namespace vantrel {

class NotificationManger : public engine::Component {
  public:
    // The live scheduler; empty before it is created and after it is destroyed.
    static engine::WorldInstance<NotificationManger> instance;

    static constexpr int kTaskNotificationId = 3;

    NotificationManger() = default;
    NotificationManger(const NotificationManger&) = default;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The task notification, `seconds` from now.
    void TaskNotification(int seconds);

    static engine::Notification TaskNotificationContent();
    // Seconds of the game's clock; what the world's notifier runs on.
    static double ClockSeconds();

  private:
    engine::Notifier& Notifier();
};

}  // namespace vantrel
