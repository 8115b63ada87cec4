/*
 * Answers whether a running owner should stop, from the camera's view edges or from a wall
 * contact. Both tests are stateless and give false when the camera or the opponent they need is
 * absent.
 */
#include "skills/kits/common/KitStops.h"

#include "fight/BattleCamera.h"
#include "fight/BattleManager.h"
#include "fight/character/BaseCharacter.h"

BattleCamera* KitStops::Camera() {
    return BattleCamera::IsInstanceValid() || BattleManager::I() ? BattleCamera::I() : nullptr;
}

bool KitStops::PastViewEdge(const BaseCharacter& owner) {
    BattleCamera* camera = Camera();
    if (camera == nullptr) return false;
    const float x = owner.Trans().Position().x;
    // Only the edge ahead counts: with the right edge at 10, an owner facing right stops from x
    // 9.5 on.
    return owner.isFacingRight ? x >= camera->GetRight() - ViewEdgeMargin : x <= camera->GetLeft() + ViewEdgeMargin;
}

bool KitStops::WallSameFacing(const BaseCharacter& owner) {
    const BaseCharacter* op = owner._opponent.Get();
    return op != nullptr && owner.isHitWall() && owner.isFacingRight == op->isFacingRight;
}
