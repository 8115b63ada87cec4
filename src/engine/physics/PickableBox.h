#pragma once
// A box in 3D that menu picking can hit: `center` and `size` in the object's local space, so it turns,
// scales and mirrors with the object. Only enabled boxes on active objects can be picked.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

class Picking;

class PickableBox : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    KF_FIELDS(PickableBox, center, size)

    ~PickableBox() override;

    // Distance along the ray to the box's surface (0 when the origin is inside), or nothing.
    // `direction` must be unit length; distances are in world units.
    std::optional<float> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Picking;
    Picking* mPicking = nullptr;
};

} // namespace engine
