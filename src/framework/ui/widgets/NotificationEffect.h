#pragma once
// The endless pulse of a notice badge: from ScaleFrom to ScaleTo and back, ScaleTime each way, for as long
// as its object is enabled.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Sequence.h"

namespace KFramework {

class NotificationEffect : public engine::Component {
public:
    glm::vec3 ScaleFrom{1.0f, 1.0f, 1.0f};
    glm::vec3 ScaleTo{1.2f, 1.2f, 1.2f};
    float ScaleTime = 0.8f;
    KF_FIELDS(NotificationEffect, ScaleFrom, ScaleTo, ScaleTime)

    engine::SequencePtr mEffect;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace KFramework
