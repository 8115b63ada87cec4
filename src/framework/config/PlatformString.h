#pragma once
// A text per platform; this build always reads the Android one.
#include <string>

#include "engine/data/Reflect.h"

namespace KFramework {

class PlatformString {
public:
    PlatformString() = default;
    PlatformString(const PlatformString& from) = default;
    PlatformString& operator=(const PlatformString&) = default;

    std::string win32;
    std::string android;
    std::string ios;

    const std::string& getString() const { return android; }

    KF_FIELDS(PlatformString, win32, android, ios)
};

} // namespace KFramework
