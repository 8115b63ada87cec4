#include "skills/kits/Talvok/TalvokUltimateData.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

std::vector<engine::RaycastHit2D> TalvokUltimateData::Cast(const glm::vec2& direction, uint32_t targetMask) const {
    const engine::BoxCollider2D* box = boxCollider2D.Get();
    if (box == nullptr) return {};
    return engine::Physics2D::BoxCastAll(box->Bounds().Center(), box->size,
                                         box->GetGameObject()->GetTransform().Angle2D(), direction, 0.0f, targetMask);
}
