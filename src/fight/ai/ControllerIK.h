#pragma once
// The big boss's head follows the player: added to the boss model's animator object at InitFighter. Its weight
// eases toward 1 while the boss is idle and both its animator and its opponent exist, else toward 0 (factor
// dt x 1.5 per frame, so it fades in about a second); the look-at pass after the frame hands weight and
// target to the model's puppet, which turns the head.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}
class BaseCharacter;

class ControllerIK : public engine::Component {
public:
    static constexpr float EaseFactor = 1.5f;

    engine::Ref<BaseCharacter> _parent;
    engine::Ref<engine::Animator> animator;
    bool _onInit = true;
    float _lookWeight = 0.0f;

    void SetData(BaseCharacter* fighter);
    // Before the model's puppet, which poses the head in its own late pass.
    int ExecutionOrder() const override { return -1; }

protected:
    void Update() override;
    // The look-at pass: after the fighters' frame, before the puppet poses.
    void LateUpdate() override;
};
