/*
 * Mirrors notification state into one JSON file: the constructor loads earlier schedules and
 * history, and Changed rewrites the whole document from memory. Schedule and CancelAll first
 * append a history entry, then pass the call on to the base class, whose inherited lists Changed
 * writes out. Channels are written but not read back at start.
 */
#include "engine/platform/DesktopNotifications.h"

#include "engine/core/Log.h"

namespace dusk {
namespace {

nlohmann::json ToJson(const Notification& n) {
    // The constructor reads these keys back by name, so a key renamed here must be renamed there
    // too.
    return {{"channel", n.channelId},   {"title", n.title},
            {"text", n.text},           {"fireTime", n.fireTime.ToIso8601()},
            {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon}};
}

std::string Text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

DesktopNotifications::DesktopNotifications(const Device& device) : _device(device) {
    auto text = _device.ReadFile(kFileName);
    if (!text) return;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    // With exceptions off, malformed text parses to a discarded value, which is no object, so this
    // check catches it along with valid JSON of another kind, such as an array.
    if (!doc.is_object()) {
        Log::Warning("Notifications", "{} is not valid JSON; starting empty", kFileName);
        return;
    }
    if (auto h = doc.find("history"); h != doc.end() && h->is_array()) _history = *h;
    if (auto s = doc.find("scheduled"); s != doc.end() && s->is_array()) {
        for (const auto& item : *s) {
            if (!item.is_object()) continue;
            // A missing or non-string field becomes empty text, and an unparsable time a default
            // DateTime; the item is kept.
            Notification n{Text(item, "channel"),
                           Text(item, "title"),
                           Text(item, "text"),
                           DateTime::ParseGeneral(Text(item, "fireTime")).value_or(DateTime{}),
                           Text(item, "smallIcon"),
                           Text(item, "largeIcon")};
            _scheduled.push_back(std::move(n));
        }
    }
}

void DesktopNotifications::AddHistory(nlohmann::json entry) {
    entry["at"] = DateTime::Now().ToIso8601();
    _history.push_back(std::move(entry));
    // A file with 250 entries loads whole; the next call makes 251 and drops the oldest 51.
    if (_history.size() > kHistoryLength)
        _history.erase(_history.begin(),
                       _history.begin() + static_cast<long>(_history.size() - kHistoryLength));
}

int DesktopNotifications::Schedule(const Notification& notification) {
    nlohmann::json entry = ToJson(notification);
    entry["action"] = "schedule";
    AddHistory(std::move(entry));
    return RecordingNotifications::Schedule(notification);
}

void DesktopNotifications::CancelAll() {
    // The count is read before the base call, so it covers what was scheduled up to now.
    AddHistory({{"action", "cancel-all"}, {"count", _scheduled.size()}});
    RecordingNotifications::CancelAll();
}

void DesktopNotifications::Changed() {
    nlohmann::json doc;
    doc["channels"] = nlohmann::json::array();
    for (const NotificationChannel& c : _channels)
        doc["channels"].push_back({{"id", c.id},
                                   {"name", c.name},
                                   {"description", c.description},
                                   {"importance", c.importance}});
    doc["scheduled"] = nlohmann::json::array();
    for (const Notification& n : _scheduled) doc["scheduled"].push_back(ToJson(n));
    doc["history"] = _history;
    if (!_device.WriteFile(kFileName, doc.dump(2) + "\n"))
        Log::Warning("Notifications", "{} could not be written", kFileName);
}

}  // namespace dusk
