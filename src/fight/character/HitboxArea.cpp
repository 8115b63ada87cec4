/*
 * Resolves the owning fighter once, in Awake, and keeps the reference for later hits.
 */
#include "fight/character/HitboxArea.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"

KF_REGISTER_COMPONENT(HitboxArea)

void HitboxArea::Awake() {
    if (engine::GameObject* o = GetGameObject()) parent.Reset(o->GetComponentInParent<BaseCharacter>());
}
