#pragma once
// The game's fixed constants (endpoints, file names, app id, the lowest accepted
// configuration version) and its deployment settings (backend URL, store id, ad
// units, screen-recording key), with the URL builders of the backend requests.
// The settings have release values here; the command line may replace them for
// development (ApplyCommandLine). Read and changed on the main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dusk::game {

class Config {
public:
    static constexpr std::string_view endpoint_settings = "settings.php";
    static constexpr std::string_view endpoint_operations = "operations.php";
    static constexpr std::string_view endpoint_stats = "stats.php";
    /// The app id sent to the backend as "app".
    static constexpr std::string_view android_game_id = "and.w6";
    static constexpr std::string_view savedata_file = "w6.dat";
    static constexpr std::string_view json_file = "data.json";
    /// Lowest configuration `version` accepted from the backend or the cache.
    static constexpr int version_required = 26;

    /// Backend base URL ending in "/"; empty = no backend, the game plays offline.
    static inline std::string backend_url;
    /// Store package id; the rating prompt opens "market://details?id=" + this id.
    static inline std::string android_market_id = "io.dusktown.game";
    /// When true the ad unit getters return the test units.
    static inline bool test_ads = false;
    static inline std::string rewarded_unit_id = "dusktown-rewarded";
    static inline std::string rewarded_unit_id_test = "dusktown-rewarded-test";
    static inline std::string interstitial_unit_id = "dusktown-interstitial";
    static inline std::string interstitial_unit_id_test = "dusktown-interstitial-test";
    /// Seconds the configuration request may take before the local copy is used.
    static inline double settings_timeout = 10.0;
    /// The built-in configuration document; empty = "data.json" in the assets folder.
    static inline std::string builtin_config_file;
    /// Project key of the screen-recording service (40 hexadecimal digits).
    static inline std::string screen_recording_key = "0000000000000000000000000000000000000000";

    /// The application's version text as the platform reports it.
    static std::string GetAppVer();
    static std::string GetAppId() { return std::string(android_game_id); }
    static std::string GetRewardedUnitId();
    static std::string GetInterstitialUnitId();
    /// "market://details?id=" + the store id.
    static std::string GetStoreURL();

    /// backend_url + "settings.php?app=…&user_id=…&ver=…" + DataManager's referrer (already
    /// escaped). Every query value is percent-encoded: the user id comes from a file.
    static std::string GetSettingsURL(std::string_view userId);
    /// backend_url + "stats.php?app=…&user_id=…&ver=…&duration=…&level=…&workers=…" +
    /// `extra` (a ready query suffix such as "&type=quit", appended as given).
    static std::string GetStatsURL(std::string_view userId, int duration, int level, int workers,
                                   std::string_view extra);
    /// backend_url + "operations.php?operation=feedback&app=…&user_id=…&ver=…".
    static std::string GetFeedbackURL(std::string_view userId);

    /// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~), byte
    /// by byte of the UTF-8 text, for a query value.
    static std::string EscapeQueryValue(std::string_view text);

    /// Applies the development overrides among `args` and returns how many it used:
    /// --backend URL, --store-id ID, --test-ads, --rewarded-unit ID, --interstitial-unit ID,
    /// --screen-recording-key KEY (also as --name=value). Unknown arguments are left alone;
    /// an option missing its value is logged and ignored.
    static int ApplyCommandLine(std::span<const std::string_view> args);
};

}  // namespace dusk::game
