/*
 * Supplies the projectile's hit test: a box cast of distance 0, so it reports what overlaps the
 * box where it stands now.
 */
#include "skills/kits/Talvok/TalvokUltimateData.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "skills/kits/common/KitTurn.h"

std::vector<engine::RaycastHit2D> TalvokUltimateData::Cast(const glm::vec2& direction, uint32_t targetMask) const {
    const engine::BoxCollider2D* box = boxCollider2D.Get();
    // Without a collider the cast finds nothing.
    if (box == nullptr) return {};
    return engine::Physics2D::BoxCastAll(box->Bounds().Center(), box->size,
                                         KitTurn::Angle2D(box->GetGameObject()->GetTransform()), direction, 0.0f, targetMask);
}
