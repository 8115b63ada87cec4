/*
 * Awake fixes a height offset once, and Update then follows the target's height with it while x
 * and z stay the arrow's own.
 */
#include "framework/ui/widgets/UpdatePosIndicatorArrow.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(KFramework::UpdatePosIndicatorArrow)

namespace KFramework {

// An arrow created at height 10 gets an offset of 4.7, so with the target at 3 it stands at 7.7.
void UpdatePosIndicatorArrow::Awake() { mBackupPosY = OffsetFactor * GetTransform().Position().y; }

void UpdatePosIndicatorArrow::Update() {
    engine::GameObject* target = Target.Get();
    if (!target) return;
    const glm::vec3 own = GetTransform().Position();
    GetTransform().SetPosition({own.x, target->GetTransform().Position().y + mBackupPosY, own.z});
}

} // namespace KFramework
