/*
 * Reports play to two separate places: named events and the player's id go to an analytics
 * service, statistics go as HTTP requests to the backend. The data manager reaches this code
 * through two hooks, set in Awake or, failing that, in Start, and cleared in OnDestroy. Each
 * statistics request is held in a list that Update sweeps once it is done and that quitting waits
 * on for a short time. Events and ids are also kept in a bounded list, whether or not a service
 * exists.
 */
#include "game/Managers/AnalyticsManager.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

#include "engine/app/ApplicationEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/Platform.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/Config.h"
#include "game/Data/DataManager.h"
#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

namespace {

// Play time truncated to whole seconds. The value comes from the save file, so
// NaN, negative and huge values are possible; the backend takes 0..INT_MAX.
int WholeSeconds(float seconds) {
    // Written as a negation because every ordering comparison with NaN is false, so NaN also ends
    // up here.
    if (!(seconds > 0.0f)) return 0;
    // Casting a float beyond the int range is undefined, so the limit is tested first, and in
    // double, because float cannot hold INT_MAX exactly.
    if (static_cast<double>(seconds) >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(seconds);
}

}  // namespace

AnalyticsManager::AnalyticsManager() = default;
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Awake() {
    if (!SetupSingleton(this, Instance, true)) return;
    // The data manager loads the save record in its first frame; hooking here, before
    // any Start, lets the first SetUserId reach us.
    HookDataManager();
}

void AnalyticsManager::Start() {
    // A duplicate turned away in Awake must not log a second login or start a second periodic
    // routine.
    if (Instance.Get() != this) return;
    // Catches a data manager that did not exist yet during Awake; if it is already hooked, this
    // does nothing.
    HookDataManager();
    if (AnalyticsService* service = Service()) service->SetAnalyticsCollectionEnabled(true);
    LogEvent(std::string(AnalyticsService::kEventLogin));
    StartRoutine(PeriodicStats());
}

void AnalyticsManager::Update() {
    ForgetFinishedRequests();
}

void AnalyticsManager::OnDestroy() {
    // _hooked is set only on the instance that installed the hooks, so a duplicate being destroyed
    // leaves the live instance's hooks alone.
    if (DataManager* data = _hooked.Get()) {
        data->hooks.setUserId = nullptr;
        data->hooks.sendStats = nullptr;
    }
    _hooked.Reset();
    // On a phone the closing report outlives the app; here the web client goes with
    // the World, so give the reports of the quit a moment to arrive.
    if (ApplicationEvents* events = GetWorld().GetService<ApplicationEvents>();
        events && events->IsQuitting())
        WaitForRequestsInFlight();
}

void AnalyticsManager::HookDataManager() {
    DataManager* data = DataManager::Instance.Get();
    // The check against _hooked makes repeated calls harmless: the hooks are installed, and a
    // loaded id reported, once per data manager.
    if (!data || _hooked.Get() == data) return;
    _hooked = data;
    // The hooks capture nothing and look up Instance on each call, so they hold no pointer to a
    // manager that may be gone.
    data->hooks.setUserId = [](const std::string& userId) {
        if (AnalyticsManager* analytics = Instance.Get()) analytics->SetUserId(userId);
    };
    data->hooks.sendStats = [](const std::string& extra) {
        if (AnalyticsManager* analytics = Instance.Get()) analytics->SendStats(extra);
    };
    // A record loaded before we were hooked still names its player.
    if (data->data.userId && !data->data.userId->empty()) SetUserId(*data->data.userId);
}

AnalyticsService* AnalyticsManager::Service() {
    // The choice is made once, on first use. Without a platform at that moment the service stays
    // null from then on, unless UseService supplies one, which is why callers test the result.
    if (!_serviceChosen) {
        _serviceChosen = true;
        if (Platform* platform = Platform::Find(GetWorld()))
            _service = std::make_unique<LocalAnalytics>(platform->GetDevice());
    }
    return _service.get();
}

void AnalyticsManager::UseService(std::unique_ptr<AnalyticsService> service) {
    _service = std::move(service);
    // Marks the choice as made, so Service() does not replace the given service with
    // LocalAnalytics; a null service therefore switches reporting to it off.
    _serviceChosen = true;
}

void AnalyticsManager::Remember(nlohmann::json entry) {
    // Time is read only while a world is current; otherwise the entry gets frame 0.
    entry["frame"] = World::HasCurrent() ? Time::FrameCount() : 0;
    _recent.push_back(std::move(entry));
    while (_recent.size() > kRecentEvents) _recent.pop_front();
}

void AnalyticsManager::LogEvent(const std::string& eventName) {
    if (AnalyticsService* service = Service()) service->LogEvent(eventName);
    Remember({{"event", eventName}});
}

void AnalyticsManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                                double value) {
    if (AnalyticsService* service = Service()) service->LogEvent(eventName, parameterName, value);
    Remember({{"event", eventName}, {"parameter", parameterName}, {"value", value}});
}

void AnalyticsManager::SetUserId(const std::string& userId) {
    // Kept for Describe only; SendStats reads the id from the save record instead.
    _userId = userId;
    if (AnalyticsService* service = Service()) service->SetUserId(userId);
    Remember({{"user_id", userId}});
}

void AnalyticsManager::SendStats(const std::string& extra) {
    DataManager* data = DataManager::Instance.Get();
    WorkerManager* workers = WorkerManager::Instance.Get();
    // The request needs the save record and the worker count, so without either manager the report
    // is dropped, not queued.
    if (!data || !workers) return;
    Platform* platform = Platform::Find(GetWorld());
    if (!platform || Config::backend_url.empty()) {
        Log::Debug("Analytics", "no backend: statistics {} not sent", extra);
        return;
    }
    const SaveData& record = data->data;
    const std::string url =
        Config::GetStatsURL(record.userId.value_or(std::string()), WholeSeconds(record.timeTotal),
                            record.wave, workers->GetTotalWorkers(), extra);
    // Ownership is shared: _lastRequest keeps the newest request readable after the sweep has
    // removed it from _inFlight.
    _lastRequest = platform->Http().Get(url, kStatsTimeout);
    _inFlight.push_back(_lastRequest);
    ++_statsSent;
}

void AnalyticsManager::ForgetFinishedRequests() {
    // Drops finished requests, failed ones included, so a failure is logged once and not retried.
    // The line shows the error text, or the HTTP status when that text is empty.
    std::erase_if(_inFlight, [](const std::shared_ptr<HttpRequest>& request) {
        if (!request->IsDone()) return false;
        if (!request->IsSuccess())
            Log::Debug("Analytics", "statistics request not taken: {}",
                       request->Error().empty() ? fmt::format("HTTP {}", request->Status())
                                                : request->Error());
        return true;
    });
}

void AnalyticsManager::WaitForRequestsInFlight() {
    using Clock = std::chrono::steady_clock;
    // The grace period is a double in seconds, so it needs an explicit cast to the clock's own
    // tick. A steady clock keeps the wait bounded even if the system time is changed.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(kQuitGraceSeconds));
    auto pending = [this] {
        for (const auto& request : _inFlight)
            if (!request->IsDone()) return true;
        return false;
    };
    // Blocks the calling thread in 5 ms naps, ending as soon as all requests are done and
    // otherwise at the deadline.
    while (pending() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Update will not sweep again here, so failures that came in during the wait are logged now.
    ForgetFinishedRequests();
}

Routine AnalyticsManager::PeriodicStats() {
    // The wait comes before the send, so the first periodic report goes out one full interval
    // after Start.
    for (;;) {
        // Real time: the report follows the clock on the wall, not the battle speed.
        co_await WaitForSecondsRealtime{_statsTimer};
        SendStats("&type=invoke");
    }
}

void AnalyticsManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["statsTimer"] = _statsTimer;
    out["statsSent"] = _statsSent;
    out["statsInFlight"] = _inFlight.size();
    out["userId"] = _userId;
    out["recentEvents"] = _recent.size();
}

}  // namespace dusk::game
