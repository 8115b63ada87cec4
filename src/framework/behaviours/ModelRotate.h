#pragma once
// Turns a model on show: starts facing (0, 180, 0) each time it is enabled, then adds rotateSpeed degrees per
// second of game time.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace KFramework {

class ModelRotate : public engine::Component {
public:
    glm::vec3 rotateSpeed{0.0f, 10.0f, 0.0f};
    KF_FIELDS(ModelRotate, rotateSpeed)

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Transform* mTransform = nullptr;
    // Kept here rather than read back from the rotation, whose angles are not unique.
    glm::vec3 mAngles{0.0f, 180.0f, 0.0f};
};

} // namespace KFramework
