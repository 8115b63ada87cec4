#pragma once
// Picking in menus: a ray in 3D against every PickableBox of the running engine (kept as an engine service,
// made on first use). The camera turns a screen point into the ray; this finds what it meets first.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/PickableBox.h"
#include "engine/render/Ray.h"

namespace engine {

struct PickHit {
    Ref<GameObject> object;
    Ref<PickableBox> box;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    explicit operator bool() const { return box.Get() != nullptr; }
};

class Picking {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    static Picking& Get();

    // The nearest box along the ray (direction need not be unit length); equally near boxes go by creation
    // order. A ray starting inside a box hits it at distance 0.
    static PickHit Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                           uint32_t layerMask = kAllLayers);
    // A camera's ray (Camera::ScreenPointToRay).
    static PickHit Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                           uint32_t layerMask = kAllLayers) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
    }
    // Every box along the ray, nearest first.
    static std::vector<PickHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           uint32_t layerMask = kAllLayers);

    const std::vector<PickableBox*>& Boxes() const { return mBoxes; }

private:
    friend class PickableBox;
    void Register(PickableBox* box);
    void Unregister(PickableBox* box);
    std::vector<PickHit> Collect(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask) const;

    std::vector<PickableBox*> mBoxes; // creation order
};

} // namespace engine
