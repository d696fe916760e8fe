/*
 * Appends each event logged while collection is on to a list in memory, with a copy of the current
 * user id, so a later SetUserId leaves earlier events unchanged.
 */
#include "engine/platform/RecordingAnalytics.h"

namespace dusk {

void RecordingAnalytics::LogEvent(std::string_view name) {
    if (collectionEnabled) events.push_back({std::string(name), {}, 0.0, userId});
}

void RecordingAnalytics::LogEvent(std::string_view name, std::string_view parameter, double value) {
    if (collectionEnabled)
        events.push_back({std::string(name), std::string(parameter), value, userId});
}

std::vector<std::string> RecordingAnalytics::Names() const {
    std::vector<std::string> names;
    names.reserve(events.size());
    for (const Event& e : events) names.push_back(e.name);
    return names;
}

}  // namespace dusk
