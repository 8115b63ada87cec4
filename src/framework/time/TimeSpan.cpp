/*
 * Parses a length of time from text in one pass, with ReadNumber taking each run of digits and
 * moving the shared position past it.
 */
#include "framework/time/TimeSpan.h"

#include <cctype>
#include <limits>

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads digits at pos; false when there are none or the number does not fit.
bool ReadNumber(const std::string& s, size_t& pos, int64_t& out, size_t maxDigits = 9) {
    // The digit cap keeps the sum far from overflow. A run longer than the cap fails instead of
    // being split, so "123" with a cap of 2 is refused.
    const size_t start = pos;
    out = 0;
    while (pos < s.size() && IsDigit(s[pos]) && pos - start < maxDigits) out = out * 10 + (s[pos++] - '0');
    return pos > start && (pos >= s.size() || !IsDigit(s[pos]));
}

} // namespace

std::optional<TimeSpan> TimeSpan::Parse(const std::string& input) {
    size_t begin = 0, end = input.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(input[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(input[end - 1]))) --end;
    const std::string s = input.substr(begin, end - begin);
    size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && s[pos] == '-') {
        negative = true;
        ++pos;
    }
    int64_t first = 0;
    if (!ReadNumber(s, pos, first, 8)) return std::nullopt;
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    // A lone number means days, so "5" is five days while "5:00" is five hours.
    if (pos == s.size()) {
        days = first; // "d"
    } else {
        if (s[pos] == '.') {
            days = first;
            ++pos;
            if (!ReadNumber(s, pos, hours, 2)) return std::nullopt;
        } else {
            hours = first;
        }
        if (pos >= s.size() || s[pos] != ':') return std::nullopt;
        ++pos;
        if (!ReadNumber(s, pos, minutes, 2)) return std::nullopt;
        if (pos < s.size()) {
            if (s[pos] != ':') return std::nullopt;
            ++pos;
            if (!ReadNumber(s, pos, seconds, 2)) return std::nullopt;
            if (pos < s.size()) {
                if (s[pos] != '.') return std::nullopt;
                ++pos;
                const size_t digitsAt = pos;
                if (!ReadNumber(s, pos, fraction, 7)) return std::nullopt;
                // Pads the fraction to seven digits so that it counts ticks: ".5" reads as 5 and
                // becomes 5,000,000.
                for (size_t n = pos - digitsAt; n < 7; ++n) fraction *= 10;
            }
        }
        // Hours without a day part were read with up to eight digits, so "24:00" is refused here.
        if (pos != s.size() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    }
    // Eight digits can exceed what 64-bit ticks hold. The largest day count let through is
    // 10,675,198, which leaves a whole day of room for the time part.
    if (days > std::numeric_limits<int64_t>::max() / TicksPerDay - 1) return std::nullopt;
    const int64_t ticks = days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                          seconds * TicksPerSecond + fraction;
    // The sign covers the whole value: "-1.12:00" is minus 36 hours.
    return TimeSpan(negative ? -ticks : ticks);
}
