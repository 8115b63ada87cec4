/*
 * Sets the overlay to full once in Awake, then just follows the button's alpha; UpdateUI stays the
 * empty base version, so energy changes nothing.
 */
#include "screens/battle/InputUltimateAds.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(InputUltimateAds)

void InputUltimateAds::Awake() {
    if (!ULTIMATEButtonSprite) return;
    if (imgActive) imgActive->GetGameObject()->SetActive(true);
    if (imgFillAmount) imgFillAmount->SetFillAmount(1.0f);
    PlayAnimStatusIcon(true);
}

void InputUltimateAds::Update() { FollowAlpha(ULTIMATEButtonSprite.Get()); }
