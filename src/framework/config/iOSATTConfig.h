#pragma once
// The tracking-permission prompt settings of the other mobile platform's build; nothing on this platform
// reads them.
#include <cstdint>

#include "engine/data/Reflect.h"

class iOSATTConfig {
public:
    int16_t AttributionWaitTime = 180;

    // Marks the check made and answers whether the platform is ready; never ready here.
    static bool IsOSReady() {
        isChecked = true;
        return _isOSready;
    }

    inline static bool isChecked = false;
    static void ResetForTests() { isChecked = false; }

    KF_FIELDS(iOSATTConfig, AttributionWaitTime)

private:
    inline static bool _isOSready = false;
};
