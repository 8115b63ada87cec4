/*
 * Composes a small turn onto the local rotation each frame, scaled by frame time so that the speed
 * does not depend on the frame rate.
 */
#include "framework/behaviours/Show.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace KFramework {

void Show::Update() {
    const float degrees = DegreesPerSecond * static_cast<float>(engine::Time::DeltaTime());
    engine::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

} // namespace KFramework

KF_REGISTER_COMPONENT(KFramework::Show)
