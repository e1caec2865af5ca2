#include "engine/notify/Notifier.h"

#include "engine/notify/DesktopNotifier.h"

#include <algorithm>
#include <chrono>

namespace engine {

double SystemClockSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void RecordingNotifier::Schedule(const Notification& notification, double afterSec) {
    scheduled_.push_back({notification, std::max(afterSec, 0.0)});
    std::erase(pendingIds_, notification.id);
    pendingIds_.push_back(notification.id);
}

void RecordingNotifier::Cancel(int id) {
    cancelled_.push_back(id);
    std::erase(pendingIds_, id);
}

const RecordingNotifier::Request* RecordingNotifier::Pending(int id) const {
    if (std::find(pendingIds_.begin(), pendingIds_.end(), id) == pendingIds_.end()) return nullptr;
    for (auto it = scheduled_.rbegin(); it != scheduled_.rend(); ++it)
        if (it->notification.id == id) return &*it;
    return nullptr;
}

void RecordingNotifier::Clear() {
    scheduled_.clear();
    cancelled_.clear();
    pendingIds_.clear();
}

NotificationSystem::NotificationSystem(std::unique_ptr<Notifier> notifier)
    : notifier_(std::move(notifier)) {}

Notifier& NotificationSystem::Of(World& world, const NotificationClock& clock) {
    if (auto* sys = world.GetSystem<NotificationSystem>()) return sys->notifier();
    std::unique_ptr<Notifier> notifier;
    if (world.dataDir().empty()) {
        notifier = std::make_unique<RecordingNotifier>();
    } else {
        notifier = std::make_unique<DesktopNotifier>(world.dataDir() / DesktopNotifier::kFileName,
                                                     clock ? clock : SystemClockSeconds,
                                                     std::make_unique<LibnotifyDisplay>());
    }
    return world.AddSystem<NotificationSystem>(std::move(notifier)).notifier();
}

void NotificationSystem::EndFrame() {
    notifier_->Poll();
}

}  // namespace engine
