/*
 * Builds the backend request URLs and applies command-line overrides to the static settings they
 * are built from. The URL builders join the base URL, an endpoint name and a shared query, reading
 * the settings at each call, so an override affects the URLs built after it. Joining adds no
 * slash, which is why ApplyCommandLine makes sure that a backend URL ends in one.
 */
#include "game/Data/Config.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/Data/DataManager.h"

namespace dusk::game {

namespace {

// Empty when there is no data manager, so the settings URL then simply ends after the version.
std::string Referrer() {
    DataManager* manager = DataManager::Instance.Get();
    return manager ? manager->referrer : std::string();
}

// Plain range tests keep the result independent of the locale, and taking an unsigned char keeps
// bytes from 0x80 up out of negative values.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The query keys every backend request carries.
std::string CommonQuery(std::string_view userId) {
    // Starts without "?" or "&", so each caller supplies the separator that fits its place in the
    // URL.
    return fmt::format(
        "app={}&user_id={}&ver={}", Config::EscapeQueryValue(Config::android_game_id),
        Config::EscapeQueryValue(userId), Config::EscapeQueryValue(Config::GetAppVer()));
}

}  // namespace

std::string Config::GetAppVer() {
    return DataManager::AppVersion();
}

std::string Config::GetRewardedUnitId() {
    return test_ads ? rewarded_unit_id_test : rewarded_unit_id;
}

std::string Config::GetInterstitialUnitId() {
    return test_ads ? interstitial_unit_id_test : interstitial_unit_id;
}

std::string Config::GetStoreURL() {
    return "market://details?id=" + android_market_id;
}

std::string Config::GetSettingsURL(std::string_view userId) {
    // The referrer follows the version with no separator in between, so a non-empty one has to
    // bring its own leading "&".
    return fmt::format("{}{}?{}{}", backend_url, endpoint_settings, CommonQuery(userId),
                       Referrer());
}

std::string Config::GetStatsURL(std::string_view userId, int duration, int level, int workers,
                                std::string_view extra) {
    return fmt::format("{}{}?{}&duration={}&level={}&workers={}{}", backend_url, endpoint_stats,
                       CommonQuery(userId), duration, level, workers, extra);
}

std::string Config::GetFeedbackURL(std::string_view userId) {
    return fmt::format("{}{}?operation=feedback&{}", backend_url, endpoint_operations,
                       CommonQuery(userId));
}

std::string Config::EscapeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Converted before the shifts below: with a signed char, a byte such as 0xC3 would be
        // negative and give a wrong table index.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // High half first, then low half: a space (0x20) becomes %20, and the two UTF-8 bytes
            // of "é" become %C3%A9.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

// Later arguments win over earlier ones for the same setting. The count covers names and separate
// values: "--test-ads --backend host" returns 3, while "--backend=host" alone returns 1.
int Config::ApplyCommandLine(std::span<const std::string_view> args) {
    struct Option {
        std::string_view name;
        std::string* target;
    };
    const Option options[] = {
        {"--backend", &backend_url},
        {"--store-id", &android_market_id},
        {"--rewarded-unit", &rewarded_unit_id},
        {"--interstitial-unit", &interstitial_unit_id},
        {"--screen-recording-key", &screen_recording_key},
    };
    int used = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--test-ads") {
            test_ads = true;
            ++used;
            continue;
        }
        for (const Option& option : options) {
            std::string_view value;
            bool matched = false;
            if (arg == option.name) {
                matched = true;
                if (i + 1 < args.size()) {
                    // Takes the next argument whatever it looks like, even one starting with "--",
                    // and moves i forward so that the outer loop does not examine it again.
                    value = args[++i];
                    used += 2;
                } else {
                    Log::Warning("Config", "{} needs a value; ignored", option.name);
                    ++used;
                    break;
                }
            } else if (arg.size() > option.name.size() && arg.starts_with(option.name) &&
                       arg[option.name.size()] == '=') {
                matched = true;
                // The "=" must directly follow the name, so "--backendx=a" does not match;
                // "--backend=" matches with an empty value and clears the setting.
                value = arg.substr(option.name.size() + 1);
                ++used;
            }
            if (!matched) continue;
            *option.target = std::string(value);
            // "host/api" is stored as "host/api/", ready for an endpoint name. An empty value gets
            // no slash, since empty is what marks playing without a backend.
            if (option.target == &backend_url && !backend_url.empty() &&
                !backend_url.ends_with('/'))
                backend_url += '/';
            break;
        }
    }
    return used;
}

}  // namespace dusk::game
