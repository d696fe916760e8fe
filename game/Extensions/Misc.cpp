/*
 * Formats amounts and durations for display and picks random points on a ring. The functions keep
 * no state of their own; only the ring point depends on the shared random stream.
 */
#include "game/Extensions/Misc.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace dusk::game {

// The distance is uniform, not the area, so points lie denser near the inner radius. The ring lies
// in the x-y plane and z is kept.
Vector3 Misc::RandomizePosition(Vector3 center, float min, float max) {
    float angle = Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    float distance = Random::Range(min, max);
    return {center.x + std::sin(angle) * distance, center.y + std::cos(angle) * distance, center.z};
}

// Rows run from the highest threshold down and the first one reached wins, so their order matters.
// 1500 gives "1500 " from the plain table but "2 K" with startK; negative amounts fall through to
// the -INFINITY row.
std::string Misc::ToMoney(double amount, bool startK) {
    struct Row {
        double threshold;
        double divisor;
        const char* suffix;
    };
    // The 1e9 row really divides by 1e6: billions are shown as thousands of millions.
    static constexpr Row kPlain[] = {{1e15, 1e15, "T"}, {1e12, 1e12, "G"}, {1e9, 1e6, "M"},
                                     {1e6, 1e3, "K"},   {1e3, 1, ""},      {-INFINITY, 1, ""}};
    static constexpr Row kStartK[] = {{1e15, 1e15, "T"}, {1e12, 1e12, "G"}, {1e9, 1e6, "M"},
                                      {1e6, 1e6, "M"},   {1e3, 1e3, "K"},   {-INFINITY, 1, ""}};
    for (const Row& row : startK ? kStartK : kPlain) {
        if (amount >= row.threshold) {
            return fmt::format("{:.0f} {}", std::round(amount / row.divisor), row.suffix);
        }
    }
    return fmt::format("{:.0f} ", std::round(amount));  // NaN lands here
}

std::string Misc::ToTime(double seconds, bool onlyminutes) {
    // NaN and infinity cannot be cast to an integer, so they show as "0:00", as negative durations
    // do.
    if (!std::isfinite(seconds)) seconds = 0;
    long long minutes = std::max(0LL, static_cast<long long>(std::floor(seconds / 60.0)));
    if (onlyminutes) return fmt::format("{}", minutes);
    double rest = std::max(0.0, std::fmod(seconds, 60.0));
    long long wholeRest = std::llround(rest);
    // 59.6 s would round to "60": carry it into the minutes instead of showing 1:60.
    if (wholeRest >= 60) {
        // For 119.6 s, minutes is 1 and the rest rounds to 60, giving "2:00"; the minutes-only
        // text returned earlier and stays "1".
        wholeRest -= 60;
        ++minutes;
    }
    return fmt::format("{}:{:02d}", minutes, wholeRest);
}

}  // namespace dusk::game
