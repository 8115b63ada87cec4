#pragma once
// Where a pooled effect comes from (its pool) and where it goes (offset, angles); each spawner decides how
// offset and angles apply. The timed kind is shown by a combo step at its delay, on a bone or at the fighter.
#include <string>

#include <glm/vec3.hpp>

#include "engine/data/Reflect.h"
#include "framework/pool/IntPoolData.h"

struct EffectData {
    KFramework::IntPoolData intPoolData;
    glm::vec3 offset{0.0f, 0.0f, 0.0f};
    glm::vec3 eulerAngles{0.0f, 0.0f, 0.0f};

    KF_FIELDS(EffectData, intPoolData, offset, eulerAngles)
};

struct EffectDataWithCheckTime : EffectData {
    float delayShow = 0.0f;
    std::string nameTransParent; // name prefix of the bone to show it on; empty: at the fighter

    KF_FIELDS_DERIVED(EffectDataWithCheckTime, EffectData, delayShow, nameTransParent)
};
