/*
 * Turns clock readings, calendar fields and text into 100 ns ticks and back. Input passes through
 * FromCivil, which checks the fields and counts days with DaysFromCivil; output passes through
 * ToCivil, which splits the ticks and reverses the day count with CivilFromDays. The kind is
 * carried along as a label and never shifts the ticks.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace dusk {

namespace {

constexpr std::int64_t kDaysTo1970 = 719'162;  // 0001-01-01 to 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the year's end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. For 1 January 1970 the month index is 10, giving (1530 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years. For 1970-01-01, 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. For doe 135080: (135080 - 92 + 3 - 0) / 365
    // = 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month index from March: doy 306 gives 1532 / 153 = 10, which becomes January below, and the
    // year moves up by one.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, as it indexes the table; FromCivil checks the month first.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

DateTime FromClock(bool local) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto sinceEpoch = now.time_since_epoch();
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - whole).count();
    if (sub < 0) sub += 1'000'000'000;
    std::tm tm{};
    if (local) {
        localtime_r(&seconds, &tm);
    } else {
        gmtime_r(&seconds, &tm);
    }
    // tm counts years from 1900 and months from 0. Its seconds may reach 60 in a leap second,
    // which FromCivil would refuse, hence the cap at 59.
    auto dt = DateTime::FromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                  tm.tm_min, std::min(tm.tm_sec, 59),
                                  local ? DateTimeKind::Local : DateTimeKind::Utc);
    if (!dt) return {};
    dt->ticks += sub / 100;
    return *dt;
}

// A small cursor over text for the lenient parser.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    // Reads up to maxDigits digits and fails if there is none. Further digits stay unread for the
    // next step, and the small limits used here keep v from overflowing.
    bool Number(int& out, int maxDigits) {
        size_t start = i;
        long v = 0;
        while (i < s.size() && i - start < static_cast<size_t>(maxDigits) &&
               std::isdigit(static_cast<unsigned char>(s[i]))) {
            v = v * 10 + (s[i] - '0');
            ++i;
        }
        out = static_cast<int>(v);
        return i > start;
    }
    bool Eat(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    void SkipSpaces() {
        while (i < s.size() && s[i] == ' ') ++i;
    }
    bool AtEnd() const { return i == s.size(); }
};

}  // namespace

DateTime DateTime::Now() {
    return FromClock(true);
}
DateTime DateTime::UtcNow() {
    return FromClock(false);
}

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute,
                                            int second, DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // Shifts the count to start at 0001-01-01: that date is day -719162 from 1970, so it ends up
    // as 0 ticks.
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    const std::int64_t secs = hour * 3600 + minute * 60 + second;
    return DateTime{days * kTicksPerDay + secs * kTicksPerSecond, kind};
}

DateTime::Civil DateTime::ToCivil() const {
    // Clamping keeps the divisions below on non-negative values and the year within 1 to 9999.
    const std::int64_t t = std::clamp<std::int64_t>(ticks, 0, kMaxTicks);
    Civil c;
    const std::int64_t days = t / kTicksPerDay;
    std::int64_t rest = t % kTicksPerDay;
    CivilFromDays(days - kDaysTo1970, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / (3600 * kTicksPerSecond));
    rest %= 3600 * kTicksPerSecond;
    c.minute = static_cast<int>(rest / (60 * kTicksPerSecond));
    rest %= 60 * kTicksPerSecond;
    c.second = static_cast<int>(rest / kTicksPerSecond);
    c.subSecondTicks = rest % kTicksPerSecond;
    return c;
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double delta = std::round(seconds * static_cast<double>(kTicksPerSecond));
    const double target = static_cast<double>(ticks) + delta;
    // Both limits are tested in double before the cast below, because converting an out-of-range
    // double to an integer is undefined.
    if (!(target > 0.0)) return {0, kind};  // also catches NaN
    if (target >= static_cast<double>(kMaxTicks)) return {kMaxTicks, kind};
    // Added as integers: at present-day tick counts a double is only exact to 128 ticks, so
    // returning `target` would lose the low digits.
    return {ticks + static_cast<std::int64_t>(delta), kind};
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    // Subtracting before converting keeps small differences between large tick counts exact.
    return static_cast<double>(ticks - earlier.ticks) / static_cast<double>(kTicksPerSecond);
}

std::string DateTime::ToIso8601() const {
    const Civil c = ToCivil();
    // Seven digits cover a full second of ticks, so half a second prints as .5000000.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}", c.year, c.month, c.day,
                       c.hour, c.minute, c.second, c.subSecondTicks,
                       kind == DateTimeKind::Utc ? "Z" : "");
}

std::string DateTime::ToGeneralString() const {
    const Civil c = ToCivil();
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", c.month, c.day, c.year, c.hour,
                       c.minute, c.second);
}

std::optional<DateTime> DateTime::ParseGeneral(std::string_view text) {
    Cursor in{text};
    in.SkipSpaces();
    int a = 0, b = 0, c = 0, hour = 0, minute = 0, second = 0;
    int year = 0, month = 0, day = 0;
    if (!in.Number(a, 4)) return std::nullopt;
    // The character after the first number picks the format: a dash means the year came first,
    // otherwise it was the month.
    if (in.Eat('-')) {  // ISO: yyyy-MM-ddTHH:mm[:ss]
        year = a;
        if (!in.Number(month, 2) || !in.Eat('-') || !in.Number(day, 2)) return std::nullopt;
        if (!in.Eat('T') && !in.Eat(' ')) return std::nullopt;
    } else {  // M/d/yyyy H:mm[:ss]
        if (!in.Eat('/') || !in.Number(b, 2) || !in.Eat('/') || !in.Number(c, 4))
            return std::nullopt;
        month = a;
        day = b;
        year = c;
        in.SkipSpaces();
    }
    if (!in.Number(hour, 2) || !in.Eat(':') || !in.Number(minute, 2)) return std::nullopt;
    if (in.Eat(':') && !in.Number(second, 2)) return std::nullopt;
    if (in.Eat('.')) {
        int ignored = 0;
        // One digit per call lets a fraction of any length pass without overflow. Its value is
        // dropped, so 10:00:00.9 reads as 10:00:00.
        while (in.Number(ignored, 1)) {
        }
    }
    in.SkipSpaces();
    // Whatever is left must be exactly an AM or PM marker; other text, even a space after the
    // marker, rejects the input.
    if (!in.AtEnd()) {
        const std::string_view rest = text.substr(in.i);
        const bool pm = rest == "PM" || rest == "pm";
        const bool am = rest == "AM" || rest == "am";
        if (!pm && !am) return std::nullopt;
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 wraps to 0 first, so 12 AM becomes 0, 12 PM becomes 12 and 9 PM becomes 21.
        hour = (hour % 12) + (pm ? 12 : 0);
    }
    // Field ranges are checked here and not while reading, so 13/40/2024 gets this far and then
    // yields nullopt.
    return FromCivil(year, month, day, hour, minute, second, DateTimeKind::Local);
}

}  // namespace dusk
