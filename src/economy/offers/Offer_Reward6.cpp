/*
 * Shows a one-group pack with a button that plays a rewarded ad, closes the panel and asks for the
 * offer's part to be tried on. The static needDelay outlives the panel and tells the hub that the
 * ad was watched; InitData clears it for a new showing.
 */
#include "economy/offers/Offer_Reward6.h"

#include "economy/EconomyHubEvents.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "services/GameAds.h"
#include "framework/ProcessState.h"

KF_REGISTER_COMPONENT(Offer_Reward6)
KF_REGISTER_RESET(Offer_Reward6::ResetForTests)

using namespace KFramework;

void Offer_Reward6::Awake() {
    OfferTime::Awake();
    engine::Ref<Offer_Reward6> self(this);
    if (buttonTrial) buttonTrial->onClick.AddListener([self] { if (self) self->OnTrial(); });
}

void Offer_Reward6::InitData(LevelOfferInfo& offer) {
    needDelay = false;
    OfferTime::InitData(offer);
    ShowItems(offer, 1);
    if (buttonTrial) buttonTrial->GetGameObject()->SetActive(true);
    UpdatePriceText();
}

void Offer_Reward6::OnTrial() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    engine::Ref<Offer_Reward6> self(this);
    GameAds::ShowRewardAds("Offer6", "Part", [self] {
        if (!self) return;
        // Set before the close below, since the hub's return chain reads it once the popup goes.
        needDelay = true;
        if (self->buttonClose) self->buttonClose->Press();
        if (!self->rewards.empty() && self->rewards.front().rewardType == OfferRewardType::Part)
            EconomyHubEvents::TryOnPart.Invoke(self->rewards.front().intValue());
    });
}
