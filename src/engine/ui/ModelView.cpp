#include "engine/ui/ModelView.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(ModelView)

// The same made-up orthographic view the UI painter draws the rect with: `viewHeight` local units from
// bottom to top round `center`, looking along the object's +z.
Ray ModelView::ScreenPointToRay(glm::vec2 screen) const {
    const Transform& t = GetTransform();
    Ray ray;
    ray.direction = glm::normalize(t.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
    const RectTransform* rect = GetGameObject()->GetComponent<RectTransform>();
    const Rect box = rect ? rect->ScreenRect() : Rect{};
    const float halfHeight = 0.5f * viewHeight * std::abs(t.LossyScale().y);
    const float aspect = box.height > 0.0f ? box.width / box.height : 1.0f;
    const float u = box.width > 0.0f ? (screen.x - box.x) / box.width - 0.5f : 0.0f;
    const float v = box.height > 0.0f ? (screen.y - box.y) / box.height - 0.5f : 0.0f;
    const glm::vec3 across = t.Rotation() * glm::vec3(2.0f * u * halfHeight * aspect, 2.0f * v * halfHeight, 0.0f);
    ray.origin = t.TransformPoint({center, 0.0f}) + across - ray.direction * 50.0f;
    return ray;
}

} // namespace engine::ui
