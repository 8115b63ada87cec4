#pragma once
// Jumps by Range on CustomTeleport (bound to an animation event or a control) and goes back to where it was
// created each time it is enabled. Its renderers are off during the jump, so nothing is drawn in between.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace KFramework {

class Teleport : public engine::Component {
public:
    glm::vec3 Range{0.0f};
    glm::vec3 startPos{0.0f};
    KF_FIELDS(Teleport, Range, startPos)

    void CustomTeleport();

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace KFramework
