/*
 * Drives the shared overlay for the ultimate button, ignoring energy updates while no
 * ULTIMATEButtonSprite is bound.
 */
#include "screens/battle/InputUltimate.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(InputUltimate)

void InputUltimate::UpdateUI(float currentCharacterMp, float costValue, bool) {
    if (ULTIMATEButtonSprite) RefreshTowardsCost(currentCharacterMp, costValue);
}

void InputUltimate::Update() { FollowAlpha(ULTIMATEButtonSprite.Get()); }
