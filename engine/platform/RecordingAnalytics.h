#pragma once
// Analytics kept in memory, for tests: every call in order, whether collection
// is on, and the user id in force.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AnalyticsService.h"

namespace dusk {

class RecordingAnalytics : public AnalyticsService {
public:
    /// One event as it was logged while collection was on.
    struct Event {
        std::string name;
        std::string parameter;  ///< empty for an event without one
        double value = 0.0;
        std::string userId;  ///< the id in force when it was logged
    };

    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view parameter, double value) override;
    void SetUserId(std::string_view userId) override { this->userId = std::string(userId); }

    /// Names of the events, in order.
    std::vector<std::string> Names() const;

    bool collectionEnabled = false;
    std::string userId;
    std::vector<Event> events;
};

}  // namespace dusk
