#pragma once
// The desktop stand-in for local notifications: nothing pops up, but the file
// "notifications.json" in the data folder always shows the channels, what is
// scheduled (channel, title, text, fire time, icons) and a history of schedules
// and cancellations (the last 200), so a developer can see what a phone would post.
// What was scheduled in an earlier run is read back at start.
#include <nlohmann/json.hpp>

#include "engine/platform/Device.h"
#include "engine/platform/RecordingNotifications.h"

namespace dusk {

class DesktopNotifications : public RecordingNotifications {
public:
    static constexpr const char* kFileName = "notifications.json";
    static constexpr size_t kHistoryLength = 200;

    /// `device` must outlive this object.
    explicit DesktopNotifications(const Device& device);

    int Schedule(const Notification& notification) override;
    void CancelAll() override;

protected:
    void Changed() override;

private:
    void AddHistory(nlohmann::json entry);

    const Device& _device;
    nlohmann::json _history = nlohmann::json::array();
};

}  // namespace dusk
