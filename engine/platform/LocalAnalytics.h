#pragma once
// The desktop's analytics stand-in: every call while collection is enabled
// appends one JSON object on one line to "analytics.log" in the data folder,
//     {"time":"2026-01-02T03:04:05.678Z","event":"claim_daily","parameter":"daily","value":3,
//      "user_id":"..."}
// ("user_id" once one is set; a SetUserId call writes {"time":...,"user_id":...}).
// The file moves to "analytics.log.1" when it passes kMaxBytes, so it never grows
// without bound. A write that fails is logged once and the game goes on.
#include <cstdint>
#include <string>

#include "engine/platform/AnalyticsService.h"

namespace dusk {

class Device;

class LocalAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.log";
    /// Size at which the log is moved aside and started again.
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;

    /// Writes into `device`'s data folder; the device must outlive this service.
    explicit LocalAnalytics(const Device& device);

    void SetAnalyticsCollectionEnabled(bool enabled) override { _enabled = enabled; }
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view parameter, double value) override;
    void SetUserId(std::string_view userId) override;

    bool IsCollectionEnabled() const { return _enabled; }

private:
    void Append(const std::string& line);

    const Device& _device;
    bool _enabled = false;
    bool _reportedFailure = false;
    std::string _userId;
};

}  // namespace dusk
