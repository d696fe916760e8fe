#pragma once
// Plain records that travel from the request validator to the store: one per
// kind of request the game sends (Parts 2.3 and 12.2), plus the summary.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace dusk::backend {

/// Who sent a request: the query keys "app", "user_id" and "ver" every request carries.
struct ClientIdentity {
    std::string app;
    std::string userId;
    std::string version;
};

/// A configuration request (GET settings.php); `source` is the decoded install source.
struct SettingsRequest {
    ClientIdentity client;
    std::optional<std::string> source;
};

/// One statistics request (GET stats.php). `duration` is whole seconds of play,
/// `level` the wave, `workers` the population; currency and revenue only with "watched_ad".
struct StatsReport {
    ClientIdentity client;
    std::int64_t duration = 0;
    std::int64_t level = 0;
    std::int64_t workers = 0;
    std::string type;
    std::optional<std::string> currency;
    std::optional<double> revenue;
};

/// A feedback message (POST operations.php?operation=feedback).
struct FeedbackMessage {
    ClientIdentity client;
    std::string text;
};

/// Counts over the whole store, for GET /summary.
struct StoreSummary {
    std::int64_t players = 0;
    std::int64_t settingsRequests = 0;
    std::int64_t statsRows = 0;
    std::int64_t feedbackMessages = 0;
    /// Statistics rows per `type`; every allowed type is present, zero when unseen.
    std::map<std::string, std::int64_t> sessionsByType;
};

}  // namespace dusk::backend
