/*
 * Drives the shared overlay for one skill button, ignoring energy updates while no KIButtonSprite
 * is bound.
 */
#include "screens/battle/InputNormalSkill.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(InputNormalSkill)

void InputNormalSkill::UpdateUI(float currentCharacterMp, float costValue, bool) {
    if (KIButtonSprite) RefreshTowardsCost(currentCharacterMp, costValue);
}

void InputNormalSkill::Update() { FollowAlpha(KIButtonSprite.Get()); }
