/*
 * Releases a prop from the hand and flies it in a straight line. Throw is called once to detach,
 * turn and offset the prop; Fly is then called per step and reports when the prop has left the
 * view. Neither keeps state, so the caller holds direction and speed and acts on the result.
 */
#include "skills/kits/common/HandThrow.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "fight/BattleCamera.h"
#include "skills/kits/common/KitStops.h"
#include "skills/kits/common/KitTurn.h"

void HandThrow::Throw(engine::GameObject& prop, engine::GameObject* newParent, engine::Animator* anim,
                      const std::string& animState, const glm::vec3& facing, const glm::vec3& offset) {
    // Keeping the world position matters: the offset below starts from where the hand held the
    // prop.
    prop.SetParent(newParent, true);
    if (anim != nullptr && !animState.empty()) anim->Play(animState, true);
    engine::Transform& t = prop.GetTransform();
    KitTurn::SetRight(t, facing);
    // Read after the turn, so the offset follows the facing: at x 2 with offset.x 0.5, a left
    // facing gives r = -1 and x 1.5.
    const float r = t.Right().x;
    glm::vec3 p = t.Position() + glm::vec3(offset.x * r, offset.y, 0.0f);
    p.z = 0.0f;
    t.SetPosition(p);
}

bool HandThrow::Fly(engine::GameObject& prop, const glm::vec2& direction, float speed, float step) {
    engine::Transform& t = prop.GetTransform();
    // Direction is not normalized, so its length scales the speed.
    t.Translate(glm::vec3(direction.x, direction.y, 0.0f) * speed * step);
    BattleCamera* camera = KitStops::Camera();
    // Without a camera this never reports an exit.
    if (camera == nullptr) return false;
    const float x = t.Position().x;
    return x > camera->GetRight() || x < camera->GetLeft();
}
