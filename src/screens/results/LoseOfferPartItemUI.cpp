/*
 * Shows one offered part and sells it for coins or for a watched ad. SetData fills the views and
 * picks which of the two buttons is visible. Both ways of paying meet in OnBuySuccess, which
 * unlocks the part, puts it on the current build and reports to the owning LoseOffer. mTaken is
 * shared by these steps and keeps a part from being taken twice.
 */
#include "screens/results/LoseOfferPartItemUI.h"

#include <sstream>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/LevelOfferInfo.h"
#include "economy/rewards/Reward_Part.h"
#include "economy/rewards/Reward_PartNew.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/BattleManager.h"
#include "fight/FightServices.h"
#include "framework/ui/CanvasManager.h"
#include "screens/results/LoseOffer.h"
#include "screens/results/StoryResults.h"
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(LoseOfferPartItemUI)

void LoseOfferPartItemUI::Awake() {
    engine::Ref<LoseOfferPartItemUI> self(this);
    if (buttonCoin) buttonCoin->onClick.AddListener([self] { if (self) self->OnBuyCoin(); });
    if (buttonFree) buttonFree->onClick.AddListener([self] { if (self) self->OnBuyAds(); });
}

void LoseOfferPartItemUI::SetData(const ConfigPart& part, LoseOffer* loseOffer) {
    _loseOffer = loseOffer;
    config = part;
    // The same item can be filled again for a later offer, so the taken state and the check mark
    // start over.
    mTaken = false;
    FightServices::GameManager().ShowUILight();
    if (check) check->SetActive(false);
    OfferRewardInfoItem entry;
    entry.rewardType = OfferRewardType::Part;
    entry.value = std::to_string(part.partId);
    if (rewardPart) rewardPart->SetData(entry);
    if (rewardPartNew) rewardPartNew->SetData(entry);

    const bool byAds = part.unlockType == eUnlockType::Ads;
    if (buttonFree) buttonFree->GetGameObject()->SetActive(byAds);
    if (buttonCoin) buttonCoin->GetGameObject()->SetActive(!byAds);
    // Stored because OnBuyCoin charges this same value, which keeps the price shown and the price
    // paid equal.
    _price = StoryResults::OfferPrice(part.unlockPrice);
    if (textCoinValue) textCoinValue->SetText(std::to_string(_price));

    // Only one bonus is shown and damage goes first: 0.15 damage with 0.1 health reads "+15%"
    // beside the damage icon. With neither, the text's parent is hidden.
    const bool dmg = part.bonusPercentDmg > 0;
    const bool hp = part.bonusPercentHp > 0;
    if (textInfo && textInfo->GetGameObject()->Parent()) textInfo->GetGameObject()->Parent()->SetActive(dmg || hp);
    if (dmg || hp) {
        std::ostringstream text;
        text << "+" << (dmg ? part.bonusPercentDmg : part.bonusPercentHp) * 100.0f << "%";
        if (textInfo) textInfo->SetText(text.str());
        if (imgStatIcon) imgStatIcon->SetSprite(dmg ? spriteDmg : spriteHp);
    }
}

void LoseOfferPartItemUI::OnBuyCoin() {
    if (mTaken) return;
    const bool paid = GameData::I()->UseSoftCurrency(_price, "buy_part_coin", [] {
        KFramework::CanvasManager::Push(GlobalInfo::UINotCoinPopup);
    });
    // The click is tracked whether or not the payment went through.
    GameTracking::TrackButtonClick("button_coin_losing", GlobalInfo::UILosePopup);
    if (paid) OnBuySuccess();
}

void LoseOfferPartItemUI::OnBuyAds() {
    if (mTaken) return;
    engine::Ref<LoseOfferPartItemUI> self(this);
    GameAds::ShowRewardAds(GlobalInfo::UILosePopup, "buy_part_ads", [self] {
        if (!self) return;
        // Set only in the ad's callback, so a coin purchase leaves the interstitial rule alone.
        BattleManager::canSkipInterstitial = true;
        self->OnBuySuccess();
    });
    GameTracking::TrackButtonClick("button_ads_losing", GlobalInfo::UILosePopup);
}

void LoseOfferPartItemUI::OnBuySuccess() {
    if (mTaken) return; // one item is taken once
    mTaken = true;
    // The buttons go but the item itself must stay active, because LoseOffer::OnClaim counts
    // active items to know when everything is taken.
    if (check) check->SetActive(true);
    if (buttonFree) buttonFree->GetGameObject()->SetActive(false);
    if (buttonCoin) buttonCoin->GetGameObject()->SetActive(false);
    GameData& data = *GameData::I();
    data.UnlockPart(config.partId, config.unlockType, GlobalInfo::UILosePopup);
    // On the build before the claim count, which may give up for good.
    if (const auto& build = data.CurrentCharacter()) {
        data.UpdateCurrentCharacterPart(config);
        // LeftTwin returns a slot and an id only for a part that has a twin; for the others this
        // step changes nothing.
        if (auto twin = StoryResults::LeftTwin(config.partType, config.partId)) build->SetPartId(twin->first, twin->second);
        data.SetDataChanged(true);
    }
    if (_loseOffer) _loseOffer->OnClaim();
}
