#include "backend/RecordStore.h"

#include "backend/PostgresStore.h"
#include "backend/StatsStore.h"

namespace dusk::backend {
namespace {

ClientIdentity ReadClient(const StoreRow& row, int first) {
    return {row.Text(first), row.Text(first + 1), row.Text(first + 2)};
}

}  // namespace

bool RecordStore::RecordSettingsRequest(const SettingsRequest& request, std::int64_t receivedMs,
                                        std::string* error) {
    return Insert(
        {Table::SettingsRequests, request.client, receivedMs, {request.source}, request.source},
        error);
}

bool RecordStore::RecordStats(const StatsReport& report, std::int64_t receivedMs,
                              std::string* error) {
    return Insert({Table::Stats,
                   report.client,
                   receivedMs,
                   {report.type, report.duration, report.level, report.workers, report.currency,
                    report.revenue},
                   std::nullopt},
                  error);
}

bool RecordStore::RecordFeedback(const FeedbackMessage& message, std::int64_t receivedMs,
                                 std::string* error) {
    return Insert({Table::Feedback, message.client, receivedMs, {message.text}, std::nullopt},
                  error);
}

std::vector<StoredRow<SettingsRequest>> RecordStore::ReadSettingsRequests() {
    std::vector<StoredRow<SettingsRequest>> rows;
    Select(
        "SELECT id, received_ms, app, user_id, version, source "
        "FROM settings_requests ORDER BY id",
        {}, [&rows](const StoreRow& r) {
            rows.push_back({r.Int(0), r.Int(1), {ReadClient(r, 2), r.OptionalText(5)}});
        });
    return rows;
}

std::vector<StoredRow<StatsReport>> RecordStore::ReadStats() {
    std::vector<StoredRow<StatsReport>> rows;
    Select(
        "SELECT id, received_ms, app, user_id, version, duration, level, workers, "
        "type, currency, revenue FROM stats ORDER BY id",
        {}, [&rows](const StoreRow& r) {
            StatsReport report{
                ReadClient(r, 2),    r.Int(5), r.Int(6), r.Int(7), r.Text(8), r.OptionalText(9),
                r.OptionalDouble(10)};
            rows.push_back({r.Int(0), r.Int(1), std::move(report)});
        });
    return rows;
}

std::vector<StoredRow<FeedbackMessage>> RecordStore::ReadFeedback() {
    std::vector<StoredRow<FeedbackMessage>> rows;
    Select(
        "SELECT id, received_ms, app, user_id, version, message "
        "FROM feedback ORDER BY id",
        {}, [&rows](const StoreRow& r) {
            rows.push_back({r.Int(0), r.Int(1), {ReadClient(r, 2), r.Text(5)}});
        });
    return rows;
}

std::optional<PlayerRow> RecordStore::ReadPlayer(const std::string& app,
                                                 const std::string& userId) {
    std::optional<PlayerRow> player;
    Select(
        "SELECT app, user_id, first_seen_ms, last_seen_ms, last_version, "
        "install_source FROM players WHERE app = $1 AND user_id = $2",
        {app, userId}, [&player](const StoreRow& r) {
            player =
                PlayerRow{r.Text(0), r.Text(1), r.Int(2), r.Int(3), r.Text(4), r.OptionalText(5)};
        });
    return player;
}

bool RecordStore::IsPostgresUrl(const std::string& location) {
    return location.rfind("postgres://", 0) == 0 || location.rfind("postgresql://", 0) == 0;
}

std::unique_ptr<RecordStore> RecordStore::Open(const std::string& location, std::string* error) {
    if (IsPostgresUrl(location)) return PostgresStore::Open(location, error);
    return StatsStore::Open(location, error);
}

std::string RecordStore::Redacted(const std::string& location) {
    if (!IsPostgresUrl(location)) return location;
    std::string out = location;
    // postgres://user:password@host/...: the password runs from the first ':' after the
    // scheme to the '@' that ends the user part.
    std::size_t start = out.find("://") + 3;
    std::size_t at = out.find('@', start);
    std::size_t slash = out.find('/', start);
    std::size_t colon = out.find(':', start);
    if (at != std::string::npos && (slash == std::string::npos || at < slash) &&
        colon != std::string::npos && colon < at)
        out = out.substr(0, colon + 1) + "***" + out.substr(at);
    // ...?password=...&...: the same as a query parameter.
    for (std::size_t key = out.find("password=", start); key != std::string::npos;
         key = out.find("password=", key + 1)) {
        if (out[key - 1] != '?' && out[key - 1] != '&') continue;
        std::size_t value = key + 9;
        std::size_t end = out.find('&', value);
        out.replace(value, end == std::string::npos ? std::string::npos : end - value, "***");
    }
    return out;
}

}  // namespace dusk::backend
