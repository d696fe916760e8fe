#pragma once
// Checks every value of the three game requests before anything is stored:
// known keys only, each at most once, the right type and length, the `type`
// values the game sends. A request that fails gets a 4xx status and a
// message that names the field but never echoes the client's value.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/BackendRecords.h"

namespace dusk::backend {

/// Why a request was refused: the HTTP status (400, 415) and a short reason.
struct ValidationError {
    int status = 400;
    std::string message;
};

/// A validated record, or the error that refused it.
template <class T>
struct Checked {
    std::optional<T> value;
    ValidationError error;

    bool Ok() const { return value.has_value(); }
};

class RequestValidator {
public:
    /// Largest request body the server reads (bytes); larger ones get 413. Room for the
    /// longest feedback in any script, percent-encoded (up to 12 bytes a character).
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;
    /// Longest feedback text, in characters (code points) of the decoded UTF-8 text: the
    /// same for every script, whatever its bytes per character.
    static constexpr std::size_t kMaxFeedbackChars = 4096;
    /// Longest install source, in bytes of UTF-8 after decoding.
    static constexpr std::size_t kMaxSourceBytes = 1024;
    static constexpr std::size_t kMaxAppBytes = 64;
    static constexpr std::size_t kMaxVersionBytes = 32;
    /// Largest duration, level or workers count accepted (a 32-bit signed int).
    static constexpr std::int64_t kMaxCount = 2147483647;
    /// Largest revenue of one rewarded ad, in the reported currency.
    static constexpr double kMaxRevenue = 1e6;
    /// The statistics types the game sends.
    static constexpr std::array<std::string_view, 6> kStatsTypes = {
        "invoke", "completed", "won", "failed", "quit", "watched_ad"};

    /// GET settings.php: app, user_id, ver, optional source. `query` is the raw query string.
    static Checked<SettingsRequest> ValidateSettings(std::string_view query);
    /// GET stats.php: app, user_id, ver, duration, level, workers, type, and currency with
    /// revenue exactly when type is "watched_ad".
    static Checked<StatsReport> ValidateStats(std::string_view query);
    /// POST operations.php: query operation=feedback, app, user_id, ver; a form body
    /// (`contentType` application/x-www-form-urlencoded, else 415) with one field "feedback".
    static Checked<FeedbackMessage> ValidateFeedback(std::string_view query,
                                                     std::string_view contentType,
                                                     std::string_view body);

    /// True for an address in 127.0.0.0/8, ::1 or an IPv4-mapped 127.x address.
    static bool IsLoopback(std::string_view remoteAddress);
    static bool IsStatsType(std::string_view type);
    /// Valid UTF-8 without overlong forms, surrogates or code points past U+10FFFF.
    static bool IsValidUtf8(std::string_view text);
    /// Code points in valid UTF-8 `text` (its bytes that do not continue a character).
    static std::size_t CountCharacters(std::string_view text);
};

}  // namespace dusk::backend
