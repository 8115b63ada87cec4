/*
 * Converts calendar dates to a tick count and back, and reads and writes the text and 64-bit
 * forms. DaysFromCivil and ToCivil are inverses, and the calendar parts, month arithmetic and text
 * output all rest on them. The tick constructor clamps, so a result past either end of the range
 * stops at that end. Shifts between UTC and local use the zone offset of the moment, so a date in
 * another season is shifted by today's offset too.
 */
#include "framework/time/DateTime.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Clock.h"

namespace {
constexpr int64_t DaysTo1970 = 719'162; // from 0001-01-01
constexpr int64_t TicksCeiling = int64_t(0x4000000000000000); // 2^62
constexpr int64_t TicksMask = TicksCeiling - 1;
} // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : mTicks(std::clamp(ticks, MinTicks, MaxTicks)), mKind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : mKind(kind) {
    // Out-of-range dates are pulled in rather than refused, year and month first because the day's
    // limit depends on them: 2023-02-31 becomes 2023-02-28. The time parts are not clamped and
    // carry over, so hour 25 lands on 01:00 of the next day.
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, DaysInMonth(year, month));
    const int64_t days = DaysFromCivil(year, month, day);
    mTicks = std::clamp(days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                            second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond,
                        MinTicks, MaxTicks);
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero for a month outside 1 to 12, which also keeps the table index in bounds.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Civil-from-days and days-from-civil over the proleptic Gregorian calendar (era arithmetic).
int64_t DateTime::DaysFromCivil(int year, int month, int day) {
    // Years start in March here, so the leap day falls last and January and February belong to the
    // year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 cancels to 0, leaving DaysTo1970.
    const int64_t y = year - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + DaysTo1970;
}

void DateTime::ToCivil(int& year, int& month, int& day) const {
    // Undoes DaysFromCivil, with mp counting months from March as 0. 2024-02-29 gives doy 365 and
    // mp 11, so the day is 365 - 337 + 1 = 29, the month 11 - 9 = 2, and the year gets back the
    // one taken for January and February.
    const int64_t z = mTicks / TimeSpan::TicksPerDay - DaysTo1970 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int DateTime::Year() const {
    int y, m, d;
    ToCivil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    ToCivil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    ToCivil(y, m, d);
    return d;
}

// Day 0, 0001-01-01, is a Monday, hence the + 1. For 1970-01-01, 719163 % 7 is 4, a Thursday.
int DateTime::DayOfWeek() const { return static_cast<int>((mTicks / TimeSpan::TicksPerDay + 1) % 7); }

int DateTime::DayOfYear() const {
    return static_cast<int>(mTicks / TimeSpan::TicksPerDay - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::AddMonths(int months) const {
    int y, m, d;
    ToCivil(y, m, d);
    // Months are counted from zero in one number, so the division carries the years: 2024-01-31
    // plus 1 gives 24289, that is year 2024 and month 2, and the day drops to 29.
    int total = y * 12 + (m - 1) + months;
    int ny = total / 12, nm = total % 12 + 1;
    // Returns before nm is used, since a negative total would give a remainder that is no month.
    if (ny < 1 || ny > 9999) return DateTime(ny < 1 ? MinTicks : MaxTicks, mKind);
    const int nd = std::min(d, DaysInMonth(ny, nm));
    return DateTime(DaysFromCivil(ny, nm, nd) * TimeSpan::TicksPerDay + mTicks % TimeSpan::TicksPerDay, mKind);
}

int64_t DateTime::LocalOffsetTicks() { return int64_t(engine::Clock::LocalOffsetSeconds()) * TimeSpan::TicksPerSecond; }

DateTime DateTime::UtcNow() { return FromUnixMicros(engine::Clock::UtcNowMicros(), DateTimeKind::Utc); }

DateTime DateTime::Now() {
    // One reading supplies both time and offset, so the two cannot come from different moments.
    engine::WallTime t = engine::Clock::Now();
    return FromUnixMicros(t.unixMicros + int64_t(t.localOffsetSeconds) * 1'000'000, DateTimeKind::Local);
}

DateTime DateTime::FromUnixMicros(int64_t unixMicros, DateTimeKind kind) {
    // The kind is only a label here and causes no zone shift, which is why Now adds the offset
    // itself before calling.
    return DateTime(UnixEpochTicks + unixMicros * 10, kind);
}

DateTime DateTime::FromFileTimeUtc(int64_t fileTime) { return DateTime(FileTimeEpochTicks + fileTime, DateTimeKind::Utc); }

DateTime DateTime::ToUniversalTime() const {
    if (mKind == DateTimeKind::Utc) return *this;
    // An unspecified time is taken as local, as the platform's date types do.
    return DateTime(mTicks - LocalOffsetTicks(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (mKind == DateTimeKind::Local) return *this;
    // An unspecified time counts as UTC here, while ToUniversalTime counts it as local, so either
    // call shifts it.
    return DateTime(mTicks + LocalOffsetTicks(), DateTimeKind::Local);
}

int64_t DateTime::ToFileTimeUtc() const { return ToUniversalTime().mTicks - FileTimeEpochTicks; }

int64_t DateTime::ToUnixMicros() const { return (ToUniversalTime().mTicks - UnixEpochTicks) / 10; }

int64_t DateTime::ToBinary() const {
    if (mKind == DateTimeKind::Local) {
        int64_t ticks = mTicks - LocalOffsetTicks();
        // Close to MinTicks in a zone ahead of UTC the subtraction goes below zero. Adding 2^62
        // keeps the value within the low 62 bits, in the last day below the ceiling, where
        // FromBinary recognises it.
        if (ticks < 0) ticks += TicksCeiling;
        return static_cast<int64_t>(static_cast<uint64_t>(ticks) | (uint64_t(2) << 62));
    }
    // MaxTicks is below 2^62, so the ticks never reach the kind bits.
    return static_cast<int64_t>(static_cast<uint64_t>(mTicks) | (static_cast<uint64_t>(mKind) << 62));
}

DateTime DateTime::FromBinary(int64_t data) {
    const uint64_t bits = static_cast<uint64_t>(data);
    const auto kind = static_cast<int>(bits >> 62);
    int64_t ticks = static_cast<int64_t>(bits) & TicksMask;
    if (kind == 2) {
        // Near the ceiling the stored UTC ticks wrapped below zero.
        if (ticks > TicksCeiling - TimeSpan::TicksPerDay) ticks -= TicksCeiling;
        // The offset is the current one, so the clock reading equals the saved one only if the
        // zone offset is the same as when it was written.
        return DateTime(ticks + LocalOffsetTicks(), DateTimeKind::Local);
    }
    return DateTime(ticks, kind == 1 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

std::string DateTime::ToString() const {
    int y, m, d;
    ToCivil(y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
    return buf;
}

std::string DateTime::ToIsoString() const {
    int y, m, d;
    ToCivil(y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%s", y, m, d, Hour(), Minute(), Second(),
                  mKind == DateTimeKind::Utc ? "Z" : "");
    return buf;
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    size_t pos = 0;
    // Reads exactly count digits; pos moves only on success.
    auto digits = [&](int count, int& out) {
        if (pos + count > text.size()) return false;
        out = 0;
        for (int i = 0; i < count; ++i) {
            char c = text[pos + i];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        pos += count;
        return true;
    };
    auto expect = [&](char c) {
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    };
    if (!digits(4, y) || !expect('-') || !digits(2, mo) || !expect('-') || !digits(2, d)) return std::nullopt;
    // Checked here because the constructor would clamp a date such as 2023-02-30 instead of
    // refusing it.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return std::nullopt;
    int64_t fraction = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        if (!digits(2, h) || !expect(':') || !digits(2, mi) || !expect(':') || !digits(2, s)) return std::nullopt;
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            int64_t scale = TimeSpan::TicksPerSecond;
            size_t start = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                // The scale shrinks before each digit is added: ".25" gives 2 * 1,000,000 + 5 *
                // 100,000 = 2,500,000 ticks. From the eighth digit on the scale is 0, so further
                // digits are accepted but add nothing.
                scale /= 10;
                fraction += (text[pos] - '0') * scale;
                ++pos;
            }
            if (pos == start) return std::nullopt;
        }
        if (pos < text.size() && text[pos] == 'Z') {
            kind = DateTimeKind::Utc;
            ++pos;
        }
        if (pos != text.size()) return std::nullopt;
    }
    DateTime base(y, mo, d, h, mi, s, 0, kind);
    // Added as ticks because the constructor's finest part is the millisecond.
    return base.AddTicks(fraction);
}
