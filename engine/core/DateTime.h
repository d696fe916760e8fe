#pragma once
// A calendar date and time as 100 ns ticks since 0001-01-01T00:00:00 of a wall
// clock, with the kind of clock it was read from. Nothing converts between
// kinds: a Local value holds the local clock reading. This is the shape saved
// records and cooldowns use, so it matches the binary save format bit for bit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dusk {

/// Which clock a DateTime was read from.
enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    /// 9999-12-31T23:59:59.9999999.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    /// The earliest representable date: ticks 0, kind Unspecified.
    static constexpr DateTime MinValue() { return {}; }
    /// The local clock now, kind Local.
    static DateTime Now();
    /// The UTC clock now, kind Utc.
    static DateTime UtcNow();
    /// A calendar reading; nullopt when a field is out of range (month 13, 30 February, ...).
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0,
                                             DateTimeKind kind = DateTimeKind::Local);

    struct Civil {
        int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
        std::int64_t subSecondTicks = 0;
    };
    /// The calendar fields of this reading (ticks clamped to the valid range).
    Civil ToCivil() const;

    /// Plus `seconds` (may be negative), kept inside [MinValue, kMaxTicks]; same kind.
    DateTime AddSeconds(double seconds) const;
    /// Seconds from `earlier` to this, by ticks alone (kinds are not converted).
    double SecondsSince(const DateTime& earlier) const;
    /// True when 0 <= ticks <= kMaxTicks.
    constexpr bool IsValid() const { return ticks >= 0 && ticks <= kMaxTicks; }

    /// "2024-05-17T21:30:00.0000000", with "Z" after a Utc value.
    std::string ToIso8601() const;
    /// The general date-and-time form "MM/dd/yyyy HH:mm:ss" (24-hour clock).
    std::string ToGeneralString() const;
    /// Reads the general form back, leniently: "M/d/yyyy H:mm[:ss]" with an optional
    /// " AM"/" PM", or ISO "yyyy-MM-ddTHH:mm[:ss]". The result has kind Local.
    static std::optional<DateTime> ParseGeneral(std::string_view text);

    /// Ordering compares the ticks alone, as the clock readings they are.
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) {
        return a.ticks == b.ticks;
    }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) {
        return a.ticks <=> b.ticks;
    }
};

}  // namespace dusk
