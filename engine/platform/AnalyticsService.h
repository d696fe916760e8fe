#pragma once
// The analytics service the game reports named events to (a mobile analytics SDK
// on a phone). Implementations: LocalAnalytics (one JSON line per call in the data
// folder) and RecordingAnalytics (in memory, for tests). Main thread only.
#include <string_view>

namespace dusk {

class AnalyticsService {
public:
    /// The service's standard event for a session that begins.
    static constexpr std::string_view kEventLogin = "login";

    virtual ~AnalyticsService() = default;

    /// Collection is off until enabled; calls made while it is off are dropped.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    /// An event with one named numeric parameter.
    virtual void LogEvent(std::string_view name, std::string_view parameter, double value) = 0;
    /// The player's id, attached to every later event.
    virtual void SetUserId(std::string_view userId) = 0;
};

}  // namespace dusk
