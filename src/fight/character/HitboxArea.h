#pragma once
// Marks a collider of a fighter that blows can strike: when created it finds its fighter among its parents.
// A skill that hits such a collider takes the fighter from here; a combo hit counts only on the opponent's
// body collider or on one of these.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BaseCharacter;

class HitboxArea : public engine::Component {
public:
    engine::Ref<BaseCharacter> parent;

protected:
    void Awake() override;
};
