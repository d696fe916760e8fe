/*
 * Keeps channels and scheduled notifications in lists and calls Changed after each edit, so an
 * override sees the new state.
 */
#include "engine/platform/RecordingNotifications.h"

namespace dusk {

void RecordingNotifications::RegisterChannel(const NotificationChannel& channel) {
    for (NotificationChannel& c : _channels) {
        // A known id is replaced in place, which keeps ids unique and the order stable.
        if (c.id == channel.id) {
            c = channel;
            Changed();
            return;
        }
    }
    _channels.push_back(channel);
    Changed();
}

int RecordingNotifications::Schedule(const Notification& notification) {
    _scheduled.push_back(notification);
    Changed();
    return _nextId++;
}

void RecordingNotifications::CancelAll() {
    _scheduled.clear();
    ++cancelAllCount;
    Changed();
}

}  // namespace dusk
