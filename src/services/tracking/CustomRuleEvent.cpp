/*
 * Turns a rule's text fields into a matcher, then tests event parameters against it. Build has to
 * succeed first: it picks the matcher and parses the limits that ProcessEvent reads, and until
 * then ProcessEvent answers none. ProcessEvent never looks at eventName, so the caller must pick
 * the rules that watch the event.
 */
#include "services/tracking/CustomRuleEvent.h"

#include <algorithm>
#include <charconv>

namespace {
// The whole text must be one int: "12" gives 12, while "12a", " 12", "+12", "1.5" and a number too
// large for int give none.
std::optional<int> ReadInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}
} // namespace

eCompareType CustomRuleEvent::ParseComparison(const std::string& method) {
    if (method == "=") return eCompareType::Equal;
    if (method == ">") return eCompareType::More;
    if (method == "<") return eCompareType::Less;
    if (method == ">=") return eCompareType::Equal_More;
    if (method == "<=") return eCompareType::Equal_Less;
    if (method == "><") return eCompareType::Inside;
    if (method == "<>") return eCompareType::Outside;
    return eCompareType::None;
}

bool CustomRuleEvent::Build() {
    // Cleared first, so a rebuild that fails leaves a rule that never fires instead of the
    // previous matcher.
    callbackMethod = eMatcher::None;
    stringValueList.clear();
    intValueList.clear();
    if (eventName.empty() || attributionEventName.empty()) return false;
    if (paramName.empty()) {
        callbackMethod = eMatcher::Always;
        return true;
    }
    if (paramValue.empty()) {
        callbackMethod = eMatcher::Present;
        return true;
    }
    compareType = ParseComparison(comparisonMethod);
    if (compareType == eCompareType::None) return false;
    stringValueList = Split(paramValue, ';');
    if (stringValueList.empty()) return false;
    // Equal compares texts and needs no numbers; for the other comparisons one piece that is not
    // an int rejects the whole rule.
    if (compareType != eCompareType::Equal) {
        for (const std::string& piece : stringValueList) {
            std::optional<int> v = ReadInt(piece);
            if (!v) return false;
            intValueList.push_back(*v);
        }
        // ProcessEvent reads limits 0 and 1 unchecked as low and high, so there must be exactly
        // two, in order; "10;5" becomes 5 and 10.
        if (compareType == eCompareType::Inside || compareType == eCompareType::Outside) {
            if (intValueList.size() != 2) return false;
            std::sort(intValueList.begin(), intValueList.end());
        }
    }
    callbackMethod = eMatcher::Compare;
    return true;
}

std::optional<std::string> CustomRuleEvent::ProcessEvent(const ParameterMap& parameters) const {
    switch (callbackMethod) {
    case eMatcher::None: return std::nullopt;
    case eMatcher::Always: return attributionEventName;
    case eMatcher::Present:
        return parameters.Contains(paramName) ? std::optional<std::string>(attributionEventName) : std::nullopt;
    case eMatcher::Compare: break;
    }
    const TrackingValue* value = parameters.Find(paramName);
    if (!value) return std::nullopt;
    const std::string text = value->Text();
    bool fires = false;
    // Equality is between texts, so a value of "5" does not match a listed "05".
    if (compareType == eCompareType::Equal) {
        fires = std::find(stringValueList.begin(), stringValueList.end(), text) != stringValueList.end();
    } else if (std::optional<int> v = ReadInt(text)) {
        // One limit that holds is enough: ">" with "5;10" fires for 7, because 7 is above 5.
        const auto any = [&](auto pred) { return std::any_of(intValueList.begin(), intValueList.end(), pred); };
        switch (compareType) {
        case eCompareType::More: fires = any([&](int l) { return *v > l; }); break;
        case eCompareType::Less: fires = any([&](int l) { return *v < l; }); break;
        case eCompareType::Equal_More: fires = any([&](int l) { return *v >= l; }); break;
        case eCompareType::Equal_Less: fires = any([&](int l) { return *v <= l; }); break;
        // The limits themselves belong to neither side: with 5 and 10, Inside fires for 6 to 9 and
        // Outside for 4 or 11, but 5 and 10 fire neither.
        case eCompareType::Inside: fires = intValueList[0] < *v && *v < intValueList[1]; break;
        case eCompareType::Outside: fires = *v < intValueList[0] || *v > intValueList[1]; break;
        default: break;
        }
    }
    return fires ? std::optional<std::string>(attributionEventName) : std::nullopt;
}
