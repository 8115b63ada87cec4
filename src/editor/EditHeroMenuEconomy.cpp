// The economy's widgets on the hub (the fight gift, the limited-offer button) and what the economy's screens ask
// of the hub above them (EconomyHubEvents), heard while the hub is enabled.
#include "data/record/GlobalInfo.h"
#include "economy/EconomyHubEvents.h"
#include "economy/offers/Offer_Reward6.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Log.h"

void EditHeroMenu::OfferFightGift(std::function<void()> success, std::function<void()> miss, std::function<void()> customMiss) {
    if (!fightOfferInfo) {
        // Nothing to offer: FIGHT is pressable again rather than dead.
        engine::Log::Error("hub: the fight gift has no widget");
        if (miss) miss();
        return;
    }
    fightOfferInfo->OnRewardGift(std::move(success), std::move(miss), std::move(customMiss));
}

void EditHeroMenu::OnFightGiftGranted() {
    const RewardData reward = fightOfferInfo ? fightOfferInfo->rewardData : RewardData{};
    if (reward._Type != RewardType::PART) {
        GetBattle();
        return;
    }
    std::shared_ptr<const ConfigPart> part = SharedPart(reward._Amount);
    if (!part) {
        engine::Log::Warning("hub: the fight gift's part ", reward._Amount, " is not in the part table");
        GetBattle();
        return;
    }
    // The fight starts with the gift worn, as when its cell is tapped.
    DropTrialBuild();
    engine::Ref<EditHeroMenu> self(this);
    StartChangePart(part, [self] {
        if (self) self->GetBattle();
    });
}

bool EditHeroMenu::TakeOfferTryOnDelay() {
    if (!Offer_Reward6::needDelay) return false;
    Offer_Reward6::needDelay = false;
    return true;
}

void EditHeroMenu::RefreshLimitedOffer() {
    if (limitedOffer) limitedOffer->Show();
}

void EditHeroMenu::ListenToEconomy() {
    engine::Ref<EditHeroMenu> self(this);
    ListenPlain(EconomyHubEvents::MainOfferEnded, &EditHeroMenu::OnMainOfferEnded);
    ListenPlain(EconomyHubEvents::PartsGranted, &EditHeroMenu::OnPartsGranted);
    mListenPartType = EconomyHubEvents::ShowPartType.Add([self](ePartType type) {
        if (self) self->OnShowPartType(type);
    });
    mListenTryOn = EconomyHubEvents::TryOnPart.Add([self](int partId) {
        if (self) self->OnTryOnPart(partId);
    });
}

void EditHeroMenu::OnShowPartType(ePartType type) {
    // The strip jumps to the part; it is not refiltered.
    indexButtonFilter = static_cast<int>(type);
    DelayPartScrollerJump(false);
}

void EditHeroMenu::OnTryOnPart(int partId) {
    const ConfigPart* part = FindPart(partId);
    if (!part) {
        engine::Log::Warning("hub: the offer's try-on part ", partId, " is not in the part table");
        return;
    }
    StartTryOn(partId, nullptr);
    OnShowPartType(part->partType);
}

void EditHeroMenu::OnMainOfferEnded() {
    if (buttonLimitedOffer) buttonLimitedOffer->GetGameObject()->SetActive(false);
    OrderData();
    UpdateFilter(GlobalInfo::showPartTypeInit, true);
}

void EditHeroMenu::OnPartsGranted() {
    if (partScroller) partScroller->ReloadData(0.0f);
}
