/*
 * Builds one JSON object per call, stamped with the UTC time, and appends it as a line to a log in
 * the device's data folder. Event and user id calls write nothing while collection is off. The
 * file is opened anew for each line, so no handle is held between calls.
 */
#include "engine/platform/LocalAnalytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace dusk {

namespace {

nlohmann::json Line() {
    return {{"time", DateTime::UtcNow().ToIso8601()}};
}

}  // namespace

LocalAnalytics::LocalAnalytics(const Device& device) : _device(device) {}

void LocalAnalytics::LogEvent(std::string_view name) {
    if (!_enabled) return;
    nlohmann::json line = Line();
    line["event"] = name;
    if (!_userId.empty()) line["user_id"] = _userId;
    // An indent of -1 keeps the object on one line, and invalid UTF-8 is replaced where dump would
    // throw by default.
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalAnalytics::LogEvent(std::string_view name, std::string_view parameter, double value) {
    if (!_enabled) return;
    nlohmann::json line = Line();
    line["event"] = name;
    line["parameter"] = parameter;
    line["value"] = value;
    if (!_userId.empty()) line["user_id"] = _userId;
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalAnalytics::SetUserId(std::string_view userId) {
    // Stored even while collection is off, so events logged once it is on carry the id.
    _userId = std::string(userId);
    if (!_enabled) return;
    nlohmann::json line = Line();
    line["user_id"] = _userId;
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalAnalytics::Append(const std::string& line) {
    const std::optional<std::string> path = _device.PathOf(kFileName);
    if (!path) return;
    std::error_code ec;
    // For a missing file, file_size sets ec and returns the largest value; !ec keeps that from
    // looking like a full log. An older ".1" file is replaced.
    if (std::filesystem::file_size(*path, ec) >= kMaxBytes && !ec)
        std::filesystem::rename(*path, *path + ".1", ec);
    std::ofstream out(*path, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (!out && !_reportedFailure) {
        // Once is enough: the same disk problem would repeat on every event.
        Log::Warning("Analytics", "cannot append to {}; events are dropped", *path);
        _reportedFailure = true;
    }
}

}  // namespace dusk
