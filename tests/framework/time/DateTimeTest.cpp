/*
 * Checks the calendar and duration types against known values: conversion between fields and
 * ticks, month arithmetic, file time and binary forms, time zones, and text in both directions. A
 * tick is 100 nanoseconds, counted from 1 January of year 1. Most tests are pure calculations, but
 * the conversion test fixes the shared engine clock and must release it before it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "framework/time/DateTime.h"

namespace {

// One instant in three forms: calendar fields, ticks and weekday. Weekdays count from 0 for
// Sunday, so 1970-01-01, a Thursday, is 4.
struct CivilCase {
    int y, mo, d, h, mi, s;
    int64_t ticks;
    int dayOfWeek;
};

TEST(DateTime, CalendarFieldsRoundTripThroughTicks) {
    const CivilCase cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1},                                   // Monday
        {1601, 1, 1, 0, 0, 0, DateTime::FileTimeEpochTicks, 1},
        {1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks, 4},
        {2000, 2, 29, 23, 59, 59, 630'874'655'990'000'000, 2},       // leap day of a century leap year
        {2024, 6, 1, 12, 0, 0, 638'528'400'000'000'000, 6},
        {9999, 12, 31, 23, 59, 59, DateTime::MaxTicks - 9'999'999, 5},
    };
    // Each case runs both ways, fields to ticks and ticks to fields, so matching errors in the two
    // directions cannot cancel out. The last case is 9,999,999 ticks below the maximum because its
    // fields stop at whole seconds.
    for (const CivilCase& c : cases) {
        DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Ticks(), c.ticks) << c.y << "-" << c.mo << "-" << c.d;
        DateTime back(c.ticks);
        EXPECT_EQ(back.Year(), c.y);
        EXPECT_EQ(back.Month(), c.mo);
        EXPECT_EQ(back.Day(), c.d);
        EXPECT_EQ(back.Hour(), c.h);
        EXPECT_EQ(back.Minute(), c.mi);
        EXPECT_EQ(back.Second(), c.s);
        EXPECT_EQ(back.DayOfWeek(), c.dayOfWeek);
    }
}

TEST(DateTime, ArithmeticAndCalendarMonths) {
    DateTime jan31(2023, 1, 31, 8, 30, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(jan31.AddMonths(1), DateTime(2023, 2, 28, 8, 30, 0)) << "day clamped to the month";
    // Thirteen months on is February 2024, a leap year, so day 31 is clamped to 29 and not 28.
    EXPECT_EQ(jan31.AddMonths(13), DateTime(2024, 2, 29, 8, 30, 0));
    EXPECT_EQ(jan31.AddMonths(-2), DateTime(2022, 11, 30, 8, 30, 0));
    // 08:30 plus 16 hours is 00:30 on 1 February, so the day rolls over to 1.
    EXPECT_EQ(jan31.AddHours(16).Day(), 1);
    EXPECT_EQ(jan31.AddDays(1).Date(), DateTime(2023, 2, 1));
    EXPECT_EQ((DateTime(2023, 3, 1) - DateTime(2023, 2, 1)).TotalDays(), 28.0);
    EXPECT_EQ(jan31.AddHours(16).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(-5).Ticks(), 0) << "clamped into the calendar";
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
}

TEST(DateTime, FileTimeBinaryAndLocalConversions) {
    // The first argument is Unix time in microseconds, here 2024-06-01 12:00 UTC, and the second
    // is the zone offset in seconds. Now() therefore reads hour 14.
    engine::Clock::SetFixed(1'717'243'200'000'000, 2 * 3600); // zone UTC+2
    DateTime utc(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToFileTimeUtc(), 133'617'168'000'000'000);
    EXPECT_EQ(DateTime::FromFileTimeUtc(utc.ToFileTimeUtc()), utc);
    EXPECT_EQ(DateTime::FromFileTimeUtc(0), DateTime(1601, 1, 1));
    EXPECT_EQ(DateTime::UtcNow(), utc);
    EXPECT_EQ(DateTime::Now().Hour(), 14);
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Now().ToUniversalTime(), utc);
    EXPECT_EQ(utc.ToLocalTime().ToFileTimeUtc(), utc.ToFileTimeUtc());

    struct Case {
        DateTime date;
        uint64_t topBits;
    };
    for (const Case& c : {Case{utc, 1}, Case{DateTime(2024, 6, 1), 0}, Case{utc.ToLocalTime(), 2}}) {
        const int64_t bin = c.date.ToBinary();
        // The kind sits in the top two bits: 0 unspecified, 1 UTC, 2 local. The cast to unsigned
        // matters because the local value sets the sign bit, and a signed shift would give a
        // negative number.
        EXPECT_EQ(static_cast<uint64_t>(bin) >> 62, c.topBits);
        DateTime back = DateTime::FromBinary(bin);
        EXPECT_EQ(back, c.date);
        EXPECT_EQ(back.Kind(), c.date.Kind());
    }
    // A local time keeps its UTC ticks in the binary form.
    EXPECT_EQ(static_cast<int64_t>(static_cast<uint64_t>(utc.ToLocalTime().ToBinary()) & ((uint64_t(1) << 62) - 1)),
              utc.Ticks());
    // The fixed time is shared state, so later tests would still see it without this call. Keep to
    // EXPECT checks above: a failed ASSERT would return early and skip the reset.
    engine::Clock::Reset();
}

TEST(DateTime, TextForms) {
    DateTime t(2024, 3, 5, 7, 8, 9, 0, DateTimeKind::Utc);
    EXPECT_EQ(t.ToString(), "2024-03-05 07:08:09");
    EXPECT_EQ(t.ToIsoString(), "2024-03-05T07:08:09Z");
    EXPECT_EQ(t.WithKind(DateTimeKind::Unspecified).ToIsoString(), "2024-03-05T07:08:09");

    struct Case {
        const char* text;
        std::optional<DateTime> want;
    };
    const Case cases[] = {
        {"2024-03-05", DateTime(2024, 3, 5)},
        {"2024-03-05 07:08:09", DateTime(2024, 3, 5, 7, 8, 9)},
        {"2024-03-05T07:08:09Z", t},
        {"2024-03-05T07:08:09.5Z", t.AddMilliseconds(500)},
        {"2023-02-29", std::nullopt},
        {"2024-3-5", std::nullopt},
        {"2024-03-05T25:00:00", std::nullopt},
        {"2024-03-05 07:08:09 trailing", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = DateTime::Parse(c.text);
        // Stops the test on a mismatch, so *c.want below is read only when it holds a value.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(*got, *c.want) << c.text;
        }
    }
    EXPECT_EQ(DateTime::Parse("2024-03-05T07:08:09Z")->Kind(), DateTimeKind::Utc);
}

TEST(TimeSpan, ComponentsAndTotals) {
    // 26 hours split into 1 day and 2 hours. The totals cover the whole span instead: 26 * 3600
    // seconds, plus 184 for 3 minutes 4 seconds, plus 0.25.
    TimeSpan span = TimeSpan(26, 3, 4) + TimeSpan::FromMilliseconds(250);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 250);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 26 * 3600 + 184.25);
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(1.5).TotalMinutes(), 90.0);
    EXPECT_LT(-span, TimeSpan());
}

} // namespace
