/*
 * Chooses the world's notifier and implements the recording one used when a world has no data
 * directory. NotificationSystem::Of creates the system on the first lookup, and EndFrame then
 * polls its notifier. RecordingNotifier keeps three views of the same calls: a trimmed history,
 * the standing request per id and full counts per id.
 */
#include "engine/notify/Notifier.h"

#include "engine/core/LatestRecord.h"
#include "engine/notify/DesktopNotifier.h"

#include <algorithm>
#include <chrono>

namespace engine {

double SystemClockSeconds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void RecordingNotifier::Schedule(const Notification& notification, double afterSec) {
    const Request request{notification, std::max(afterSec, 0.0)};
    AppendKeepingLatest(scheduled_, request, kKept);
    pending_.insert_or_assign(notification.id, request);
    ++scheduledCounts_[notification.id];
}

void RecordingNotifier::Cancel(int id) {
    // A cancel for an id with nothing pending is still recorded and counted; only the erase has no
    // effect.
    AppendKeepingLatest(cancelled_, id, kKept);
    pending_.erase(id);
    ++cancelledCounts_[id];
}

int RecordingNotifier::ScheduledCount(int id) const {
    auto it = scheduledCounts_.find(id);
    return it == scheduledCounts_.end() ? 0 : it->second;
}

int RecordingNotifier::CancelledCount(int id) const {
    auto it = cancelledCounts_.find(id);
    return it == cancelledCounts_.end() ? 0 : it->second;
}

// The pointer leads into pending_: scheduling the id again overwrites the request it points to,
// and Cancel for that id or Clear leaves it dangling.
const RecordingNotifier::Request* RecordingNotifier::Pending(int id) const {
    auto it = pending_.find(id);
    return it == pending_.end() ? nullptr : &it->second;
}

void RecordingNotifier::Clear() {
    scheduled_.clear();
    cancelled_.clear();
    pending_.clear();
    scheduledCounts_.clear();
    cancelledCounts_.clear();
}

NotificationSystem::NotificationSystem(std::unique_ptr<Notifier> notifier)
    : notifier_(std::move(notifier)) {}

Notifier& NotificationSystem::Of(World& world, const NotificationClock& clock) {
    // An installed system wins and `clock` is then ignored, so only the call that creates the
    // notifier decides which clock it runs on.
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
