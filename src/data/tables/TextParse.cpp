/*
 * Turns text into numbers, flags and pieces, answering nullopt instead of throwing when a value
 * does not parse. The narrower parsers build on the wider ones: ParseInt32 and ParseFloat call
 * ParseInt64 and ParseDouble, then check the range.
 */
#include "data/tables/TextParse.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace TextParse {

std::string_view Trim(std::string_view s) {
    // isspace is undefined for negative values, which a plain char may hold for bytes above 127,
    // hence the cast.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string> Split(std::string_view s, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    // Runs one step past the end so the last piece is added too; empty text gives one empty piece.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == separator) {
            out.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::optional<int64_t> ParseInt64(std::string_view s) {
    s = Trim(s);
    // from_chars does not accept a leading plus, so it is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "12a" stops at the a and is refused.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<int32_t> ParseInt32(std::string_view s) {
    auto v = ParseInt64(s);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<double> ParseDouble(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view s) {
    auto v = ParseDouble(s);
    // 1e39 fits a double but not a float, so it gives nullopt.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*v);
}

std::optional<bool> ParseBool(std::string_view s) {
    s = Trim(s);
    // Only the first text is lowered, so the second must be given in lower case.
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
        return true;
    };
    if (equalsNoCase(s, "true")) return true;
    if (equalsNoCase(s, "false")) return false;
    return std::nullopt;
}

} // namespace TextParse
