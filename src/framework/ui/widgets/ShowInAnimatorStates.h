#pragma once
// Shows its target while an animator plays (or fades to) one of the listed states, and hides it otherwise.
// Animator states drive no art here, so a screen whose transitions are animator states shows and hides its
// parts with this (the hub's VS screen while the VS states play).
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

namespace KFramework {

class ShowInAnimatorStates : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::vector<std::string> states;
    engine::Ref<engine::GameObject> target;
    KF_FIELDS(ShowInAnimatorStates, animator, states, target)

    // Whether the animator is in (or fading to) a listed state now.
    bool Showing() const;

protected:
    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

} // namespace KFramework
