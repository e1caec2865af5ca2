#pragma once
// Our layer for local notifications: "show notification id N after S seconds", cancel by id.
// The world's notifier is reached through NotificationSystem, which also gives it the frame so
// a notification due while the game runs is shown then.
#include "engine/core/World.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct NotificationColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const NotificationColor&) const = default;
};

// Exact: at the moment asked for; Inexact: the platform may batch it a little later.
enum class NotificationTiming { Exact, Inexact };

struct Notification {
    int id = 0;
    std::string title;
    std::string text;
    NotificationColor color;  // accent colour
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string smallIcon;  // icon name of the platform's resources
    NotificationTiming timing = NotificationTiming::Exact;
};

// Seconds on the clock a scheduler runs on. It must be a wall clock (comparable across runs),
// because a pending notification outlives the process.
using NotificationClock = std::function<double()>;
// Seconds since 1970 on the system clock.
double SystemClockSeconds();

class Notifier {
  public:
    virtual ~Notifier() = default;
    // A notification with the same id still pending is replaced. Negative delays count as 0.
    virtual void Schedule(const Notification& notification, double afterSec) = 0;
    virtual void Cancel(int id) = 0;
    // Called once per frame: shows what has come due.
    virtual void Poll() {}
};

// Headless runs and tests: records the requests, shows nothing. A headless run may go on for
// game days, so the record keeps the latest kKept requests and cancels in full and a count per
// id of all of them; what is pending is always there.
class RecordingNotifier : public Notifier {
  public:
    struct Request {
        Notification notification;
        double afterSec = 0.0;
    };

    void Schedule(const Notification& notification, double afterSec) override;
    void Cancel(int id) override;

    static constexpr size_t kKept = 256;
    // The latest requests (at most 2 * kKept, never fewer than kKept of them), oldest first.
    const std::vector<Request>& scheduled() const { return scheduled_; }
    // The latest cancelled ids, the same way.
    const std::vector<int>& cancelled() const { return cancelled_; }
    // Every request (or cancel) for the id since the start or the last Clear.
    int ScheduledCount(int id) const;
    int CancelledCount(int id) const;
    // The request still standing for an id (the last scheduled, unless cancelled since).
    const Request* Pending(int id) const;
    void Clear();

  private:
    std::vector<Request> scheduled_;
    std::vector<int> cancelled_;
    std::unordered_map<int, Request> pending_;
    std::unordered_map<int, int> scheduledCounts_, cancelledCounts_;
};

// Puts the world's notifier into the frame.
class NotificationSystem : public WorldSystem {
  public:
    explicit NotificationSystem(std::unique_ptr<Notifier> notifier);

    // The world's notifier. The first lookup makes the default one: on a world with a data
    // directory (a real run) the desktop notifier on `clock` (the system clock when empty),
    // keeping its pending notifications in that directory; otherwise a recording notifier.
    // A test or front end installs its own first with world.AddSystem<NotificationSystem>.
    static Notifier& Of(World& world, const NotificationClock& clock = {});

    Notifier& notifier() { return *notifier_; }
    void EndFrame() override;

  private:
    std::unique_ptr<Notifier> notifier_;
};

}  // namespace engine
