/*
 * Checks DateTime against known tick counts, its text forms, arithmetic at the ends of its range
 * and the system clock. Ticks count from the start of year 1, ten million to the second.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dusk;

TEST(DateTime, CivilReadingsMatchKnownTicks) {
    struct Case {
        int y, mo, d, h, mi, s;
        std::int64_t ticks;
    };
    // 1970 is 719,162 days after year 1, times 864,000,000,000 ticks a day. The last row is the
    // final whole second of the range, 9,999,999 ticks short of the maximum.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000},
        {2024, 5, 17, 21, 30, 0, 638'515'782'000'000'000},
        {2000, 2, 29, 12, 0, 0, 630'874'224'000'000'000},
        {9999, 12, 31, 23, 59, 59, DateTime::kMaxTicks - 9'999'999},
    };
    for (const Case& c : cases) {
        auto dt = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_TRUE(dt) << c.y;
        EXPECT_EQ(dt->ticks, c.ticks) << c.y;
        const DateTime::Civil back = dt->ToCivil();
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.month, c.mo);
        EXPECT_EQ(back.day, c.d);
        EXPECT_EQ(back.hour, c.h);
        EXPECT_EQ(back.minute, c.mi);
        EXPECT_EQ(back.second, c.s);
    }
    // Impossible dates give an empty result: 2023 has no 29 February, months end at 12 and years
    // begin at 1.
    EXPECT_FALSE(DateTime::FromCivil(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromCivil(2024, 13, 1));
    EXPECT_FALSE(DateTime::FromCivil(0, 1, 1));
}

TEST(DateTime, GeneralTextRoundTripsAndReadsCommonForms) {
    const DateTime t = *DateTime::FromCivil(2024, 5, 7, 9, 3, 4);
    EXPECT_EQ(t.ToGeneralString(), "05/07/2024 09:03:04");
    // Seven decimals show a single tick, 100 nanoseconds.
    EXPECT_EQ(t.ToIso8601(), "2024-05-07T09:03:04.0000000");
    EXPECT_EQ(DateTime::ParseGeneral(t.ToGeneralString()), t);
    EXPECT_EQ(DateTime::ParseGeneral("5/7/2024 9:03:04 AM"), t);
    EXPECT_EQ(DateTime::ParseGeneral("5/7/2024 9:03:04 PM")->ToCivil().hour, 21);
    EXPECT_EQ(DateTime::ParseGeneral("2024-05-07T09:03:04"), t);
    // A date without a time is refused too, as are a month of 13 and a stray letter in the
    // minutes.
    for (const char* bad : {"", "yesterday", "13/40/2024 10:00:00", "05/07/2024", "5/7/2024 9:3x"})
        EXPECT_FALSE(DateTime::ParseGeneral(bad)) << bad;
}

// Results outside the range stop at its nearest end instead of wrapping round.
TEST(DateTime, AddSecondsStaysInRange) {
    const DateTime min = DateTime::MinValue();
    EXPECT_EQ(min.AddSeconds(-5).ticks, 0);
    EXPECT_EQ(min.AddSeconds(86400).ticks, DateTime::kTicksPerDay);
    EXPECT_EQ(DateTime{DateTime::kMaxTicks}.AddSeconds(1).ticks, DateTime::kMaxTicks);
    EXPECT_DOUBLE_EQ(min.AddSeconds(90.5).SecondsSince(min), 90.5);
}

TEST(DateTime, NowIsALocalReadingNearTheUtcOne) {
    const DateTime local = DateTime::Now();
    const DateTime utc = DateTime::UtcNow();
    EXPECT_EQ(local.kind, DateTimeKind::Local);
    EXPECT_EQ(utc.kind, DateTimeKind::Utc);
    // Time zones reach 14 hours from UTC, so 15 leaves room for the gap between the two readings.
    EXPECT_LT(std::abs(local.SecondsSince(utc)), 15 * 3600.0);  // any real time zone
    EXPECT_GT(utc.ToCivil().year, 2020);
}
