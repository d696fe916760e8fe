#pragma once
// The single entry point of usage reporting: named events to the analytics
// service, and small statistics requests to the game's backend (player id,
// play time, wave, population and a type tag), one every 60 real seconds and
// at the moments other managers choose. Persists for the whole run, beside the
// data manager, whose save-record loads and closing report it hears through the
// data manager's hooks. Requests never block a frame; their answers are not
// read and failures cost one debug line. Main thread only.
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/AnalyticsService.h"

namespace dusk {
class HttpRequest;
}  // namespace dusk

namespace dusk::game {

class DataManager;

class AnalyticsManager : public Component {
public:
    static inline Ref<AnalyticsManager> Instance;

    /// Seconds a statistics request may take.
    static constexpr double kStatsTimeout = 10.0;
    /// How many calls RecentEvents() keeps.
    static constexpr size_t kRecentEvents = 50;
    /// Real seconds the program waits at most, when it quits, for reports still in flight.
    static constexpr double kQuitGraceSeconds = 2.0;

    AnalyticsManager();
    ~AnalyticsManager() override;

    /// Logs a named event (snake_case, e.g. "wave_start").
    void LogEvent(const std::string& eventName);
    /// Logs a named event with one numeric parameter ("claim_daily", "daily", 3).
    void LogEvent(const std::string& eventName, const std::string& parameterName, double value);
    /// Gives the analytics service the player's id (after every load of the save record).
    void SetUserId(const std::string& userId);
    /// Sends one statistics request; `extra` is a ready query suffix starting with "&type=".
    /// Does nothing until the data and worker managers exist, or without a backend URL.
    void SendStats(const std::string& extra);

    /// Replaces the analytics service (tests). Unless one is given before first use, the
    /// manager writes to LocalAnalytics in the platform's data folder (without a platform,
    /// calls are only kept in RecentEvents).
    void UseService(std::unique_ptr<AnalyticsService> service);

    /// Real seconds between two periodic ("&type=invoke") requests.
    float StatsTimer() const { return _statsTimer; }
    /// The last kRecentEvents calls, oldest first: {"event"[, "parameter", "value"]} or
    /// {"user_id"}, each with the "frame" it came in.
    const std::deque<nlohmann::json>& RecentEvents() const { return _recent; }
    /// Statistics requests sent since start.
    int StatsSent() const { return _statsSent; }
    /// Statistics requests not finished yet.
    int StatsInFlight() const { return static_cast<int>(_inFlight.size()); }
    /// The most recent statistics request (finished or not); none before the first.
    const std::shared_ptr<HttpRequest>& LastStatsRequest() const { return _lastRequest; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine PeriodicStats();
    AnalyticsService* Service();
    void HookDataManager();
    void Remember(nlohmann::json entry);
    void ForgetFinishedRequests();
    void WaitForRequestsInFlight();

    float _statsTimer = 60.0f;
    std::unique_ptr<AnalyticsService> _service;
    bool _serviceChosen = false;
    Ref<DataManager> _hooked;
    std::string _userId;
    int _statsSent = 0;
    std::vector<std::shared_ptr<HttpRequest>> _inFlight;
    std::shared_ptr<HttpRequest> _lastRequest;
    std::deque<nlohmann::json> _recent;
};

}  // namespace dusk::game
