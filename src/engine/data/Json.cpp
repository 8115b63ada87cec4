#include "engine/data/Json.h"

#include <cfenv>
#include <charconv>

namespace engine {

std::string DumpJson(const Json& j, int indent) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool ParseJson(std::string_view text, Json& out, std::string* error, bool allowComments) {
    try {
        out = Json::parse(text.begin(), text.end(), nullptr, true, allowComments);
        return true;
    } catch (const Json::parse_error& e) {
        if (error) *error = e.what();
        return false;
    }
}

double RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless someone changed it.
    const int previous = std::fegetround();
    if (previous != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    double r = std::nearbyint(value);
    if (previous != FE_TONEAREST) std::fesetround(previous);
    return r;
}

int RoundToInt(double value) {
    double r = RoundHalfEven(value);
    if (!(r >= static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (!(r <= static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

std::string FormatFloat(double value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // to_chars ignores the C locale, so the text is the same on every machine.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    return std::string(buf, res.ptr);
}

double FloatForJson(float value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 7);
    double back = 0.0;
    std::from_chars(buf, res.ptr, back);
    return back;
}

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "an unknown value";
    }
}

std::string JsonReader::Path() const {
    std::string p;
    for (auto& part : mPath) p += part;
    return p;
}

} // namespace engine
