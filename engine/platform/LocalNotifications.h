#pragma once
// Local notifications: messages the device shows at a given time while the game
// is closed. A phone posts them; the desktop stand-in (DesktopNotifications)
// writes what would be posted into a JSON file in the data folder.
#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace dusk {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 2;  ///< 1 min … 4 high; the game's default channel is low (2)
};

struct Notification {
    std::string channelId;
    std::string title;
    std::string text;
    DateTime fireTime;  ///< local clock
    std::string smallIcon;
    std::string largeIcon;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    /// Asks the player for permission to post; the answer is not reported.
    virtual void RequestPermission() = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Schedules one notification; returns its id.
    virtual int Schedule(const Notification& notification) = 0;
    /// Cancels every scheduled notification of the app.
    virtual void CancelAll() = 0;
    /// What is scheduled now, in scheduling order.
    virtual std::vector<Notification> Scheduled() const = 0;
};

}  // namespace dusk
