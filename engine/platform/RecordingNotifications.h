#pragma once
// Notifications kept in memory: what is scheduled now, the channels, and how
// often everything was cancelled. Tests read it; DesktopNotifications builds on it.
#include "engine/platform/LocalNotifications.h"

namespace dusk {

class RecordingNotifications : public LocalNotifications {
public:
    void RequestPermission() override { ++permissionRequests; }
    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const Notification& notification) override;
    void CancelAll() override;
    std::vector<Notification> Scheduled() const override { return _scheduled; }

    const std::vector<NotificationChannel>& Channels() const { return _channels; }
    int permissionRequests = 0;
    int cancelAllCount = 0;

protected:
    /// Called after every change, for subclasses that keep a copy elsewhere.
    virtual void Changed() {}

    std::vector<Notification> _scheduled;
    std::vector<NotificationChannel> _channels;
    int _nextId = 1;
};

}  // namespace dusk
