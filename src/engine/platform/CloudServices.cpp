/*
 * Turns cloud status codes into names and converts remote values from text to typed results. The
 * conversions do not report errors: text that does not parse yields false or zero, so callers
 * cannot tell a bad value from a real zero.
 */
#include "engine/platform/CloudServices.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

const char* CloudDependencyStatusName(eCloudDependencyStatus status) {
    switch (status) {
    case eCloudDependencyStatus::Available: return "Available";
    case eCloudDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case eCloudDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case eCloudDependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case eCloudDependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case eCloudDependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case eCloudDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case eCloudDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached when the value matches no enumerator, for example after a cast from an integer.
    return "UnavailableOther";
}

const char* CloudFetchFailureReasonName(eCloudFetchFailureReason reason) {
    switch (reason) {
    case eCloudFetchFailureReason::Invalid: return "Invalid";
    case eCloudFetchFailureReason::Throttled: return "Throttled";
    case eCloudFetchFailureReason::Error: return "Error";
    }
    return "Error";
}

bool CloudValue::BooleanValue() const {
    std::string lower = text;
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "true" || lower == "1";
}

int64_t CloudValue::LongValue() const {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text: "12" gives 12, while "12.5", " 12", "+12" and values
    // beyond 64 bits give 0.
    return ec == std::errc() && ptr == end && !text.empty() ? value : 0;
}

double CloudValue::DoubleValue() const {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Exponents are accepted, so "1e3" gives 1000, but "1,5" stops at the comma and gives 0.
    return ec == std::errc() && ptr == end && !text.empty() ? value : 0.0;
}

} // namespace engine
