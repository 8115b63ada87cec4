/*
 * Holds a duration as one signed 64-bit tick count, from which the parts and totals are computed
 * on demand. The From functions scale a double and pass it through Round, while the arithmetic
 * works on whole ticks and stays exact. DateTime uses the same tick constants and takes these
 * spans in its additions.
 */
#pragma once
// A signed length of time in ticks of 100 nanoseconds.
#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : mTicks(ticks) {}
    // The parts are not limited to clock ranges: 25 hours gives Days() 1 and Hours() 1. The 64-bit
    // constants widen each product before it can overflow an int.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : mTicks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    // Fractions are welcome, to the nearest tick: FromSeconds(0.5) holds 5,000,000 ticks.
    static TimeSpan FromMilliseconds(double ms) { return TimeSpan(Round(ms * TicksPerMillisecond)); }
    static TimeSpan FromSeconds(double s) { return TimeSpan(Round(s * TicksPerSecond)); }
    static TimeSpan FromMinutes(double m) { return TimeSpan(Round(m * TicksPerMinute)); }
    static TimeSpan FromHours(double h) { return TimeSpan(Round(h * TicksPerHour)); }
    static TimeSpan FromDays(double d) { return TimeSpan(Round(d * TicksPerDay)); }

    // Reads "[-][d.]hh:mm[:ss[.fffffff]]" or a whole number of days "[-]d" (hours 0-23, minutes and seconds
    // 0-59, up to seven fraction digits); nullopt for anything else.
    static std::optional<TimeSpan> Parse(const std::string& text);

    constexpr int64_t Ticks() const { return mTicks; }
    // Whole components (truncated toward zero, as a clock shows them).
    constexpr int Days() const { return static_cast<int>(mTicks / TicksPerDay); }
    // The remainder keeps the sign of the ticks, so minus 90 minutes shows Hours() -1 and
    // Minutes() -30.
    constexpr int Hours() const { return static_cast<int>((mTicks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((mTicks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((mTicks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((mTicks / TicksPerMillisecond) % 1000); }
    // The Total functions express the whole length in one unit, so 36 hours is 1.5 here while
    // Days() gives 1.
    constexpr double TotalDays() const { return static_cast<double>(mTicks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(mTicks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(mTicks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(mTicks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(mTicks) / TicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(mTicks + o.mTicks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(mTicks - o.mTicks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-mTicks); }
    // Defaulting this also supplies operator==, and both compare the ticks.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    // Rounds to nearest, halves away from zero; a plain cast would drop a tick whenever the
    // product lands just under a whole number.
    static int64_t Round(double ticks) { return static_cast<int64_t>(std::llround(ticks)); }
    int64_t mTicks = 0;
};
