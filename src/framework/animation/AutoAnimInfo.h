#pragma once
#include <string>

#include "engine/data/Reflect.h"

namespace KFramework::Anim {

// One entry of a skeletal auto-animation list.
struct AutoAnimInfo {
    std::string name;
    bool loop = false;
    float duration = 0.0f;
    KF_FIELDS(AutoAnimInfo, name, loop, duration)
};

} // namespace KFramework::Anim
