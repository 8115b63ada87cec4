#pragma once
// A calendar date and time: ticks of 100 ns since 0001-01-01 00:00 and a kind (unspecified, UTC, local).
// Local times use the zone offset the engine's wall clock reports now (engine::Clock), so tests that fix
// the clock fix the zone too. Comparisons look at the ticks only, whatever the kind.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/time/TimeSpan.h"

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
    static constexpr int64_t FileTimeEpochTicks = 504'911'232'000'000'000; // 1601-01-01

    constexpr DateTime() = default;
    // Ticks are clamped into the calendar's range.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(MinTicks); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime FromUnixMicros(int64_t unixMicros, DateTimeKind kind = DateTimeKind::Utc);
    // 100-ns units since 1601-01-01 UTC.
    static DateTime FromFileTimeUtc(int64_t fileTime);
    // The 64-bit form: ticks in the low 62 bits, the kind in the top two; a local time keeps its UTC ticks.
    static DateTime FromBinary(int64_t data);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int64_t Ticks() const { return mTicks; }
    DateTimeKind Kind() const { return mKind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((mTicks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((mTicks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((mTicks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((mTicks / TimeSpan::TicksPerMillisecond) % 1000); }
    int DayOfWeek() const; // 0 Sunday .. 6 Saturday
    int DayOfYear() const; // 1 ..
    DateTime Date() const { return DateTime(mTicks - mTicks % TimeSpan::TicksPerDay, mKind); }
    TimeSpan TimeOfDay() const { return TimeSpan(mTicks % TimeSpan::TicksPerDay); }

    DateTime AddTicks(int64_t ticks) const { return DateTime(mTicks + ticks, mKind); }
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
    // Calendar months; the day is clamped to the new month's length.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    DateTime WithKind(DateTimeKind kind) const { return DateTime(mTicks, kind); }
    int64_t ToFileTimeUtc() const;
    int64_t ToBinary() const;
    int64_t ToUnixMicros() const; // of the UTC time

    // "2024-03-05 07:08:09"
    std::string ToString() const;
    // "2024-03-05T07:08:09Z" for UTC times, no zone letter otherwise.
    std::string ToIsoString() const;
    // Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-ddTHH:mm:ss[.fffffff][Z]"; nullopt when malformed.
    static std::optional<DateTime> Parse(const std::string& text);

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(mTicks - other.mTicks); }
    bool operator==(const DateTime& o) const { return mTicks == o.mTicks; }
    std::strong_ordering operator<=>(const DateTime& o) const { return mTicks <=> o.mTicks; }

private:
    static int64_t DaysFromCivil(int year, int month, int day);
    void ToCivil(int& year, int& month, int& day) const;
    static int64_t LocalOffsetTicks();

    int64_t mTicks = 0;
    DateTimeKind mKind = DateTimeKind::Unspecified;
};
