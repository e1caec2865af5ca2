#pragma once
// Local notifications on the desktop: the scheduler keeps what is pending in a small JSON file
// of the data directory and hands a notification to a display when it comes due while the game
// runs. One that came due while the game was closed is dropped, not shown late.
#include "engine/notify/Notifier.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where a due notification goes.
class NotificationDisplay {
  public:
    virtual ~NotificationDisplay() = default;
    // False when it could not be shown; the display says why on the logs.
    virtual bool Show(const Notification& notification) = 0;
};

// The session's notification service through libnotify, loaded when first needed so the
// build does not link it. Without a session bus, without the library, or when the service
// refuses to start, one line goes to the development log and nothing is ever shown.
class LibnotifyDisplay : public NotificationDisplay {
  public:
    explicit LibnotifyDisplay(std::string appName = "Vantrel");
    ~LibnotifyDisplay() override;
    LibnotifyDisplay(const LibnotifyDisplay&) = delete;
    LibnotifyDisplay& operator=(const LibnotifyDisplay&) = delete;

    bool Show(const Notification& notification) override;

  private:
    struct Library;
    bool Ready();

    std::string appName_;
    std::unique_ptr<Library> lib_;
    bool tried_ = false;
};

class DesktopNotifier : public Notifier {
  public:
    static constexpr const char* kFileName = "notifications.json";

    // Reads the pending file (an empty path keeps nothing on disk). A bad file is reported on
    // the error log, moved aside and the scheduler starts empty.
    DesktopNotifier(std::filesystem::path pendingFile, NotificationClock clock,
                    std::unique_ptr<NotificationDisplay> display);

    void Schedule(const Notification& notification, double afterSec) override;
    void Cancel(int id) override;
    void Poll() override;

    struct Pending {
        Notification notification;
        double dueSec = 0.0;  // on the scheduler's clock
    };
    const std::vector<Pending>& pending() const { return pending_; }

  private:
    void Load();
    void Save() const;

    std::filesystem::path file_;
    NotificationClock clock_;
    std::unique_ptr<NotificationDisplay> display_;
    std::vector<Pending> pending_;
};

}  // namespace engine
