/*
 * Each frame adds a turn of Speed times Direction degrees per second; the defaults 1 and -1 give
 * -1 degree each second.
 */
#include "framework/behaviours/AutoRotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace KFramework {

void AutoRotate::Update() {
    const float degrees = Speed * static_cast<float>(Direction) * static_cast<float>(engine::Time::UnscaledDeltaTime());
    engine::Transform& t = GetTransform();
    // As the right-hand factor, the turn is about the object's own z axis.
    t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

} // namespace KFramework

KF_REGISTER_COMPONENT(KFramework::AutoRotate)
