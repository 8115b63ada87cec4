/*
 * Fills one gold item from its pack entry and, for the free-gold item alone, pays coins after a
 * rewarded ad. Awake sets isFreeGold, which the other steps rely on, so it has to come before
 * SetData. SetData works out mTotal, the ad callback pays it, and the saved free-ad counter
 * decides through UpdateUI whether the bonus area shows.
 */
#include "economy/shop/ShopGoldItem.h"

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "economy/offers/MainOffer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "services/GameAds.h"

KF_REGISTER_COMPONENT(ShopGoldItem)

using namespace KFramework;

const ShopPackInfo* ShopGoldItem::packageInfo() const { return MainOffer::PackInfo(packageName); }

void ShopGoldItem::Awake() {
    isFreeGold = packageName == FreeGold;
    engine::Ref<ShopGoldItem> self(this);
    if (buttonAds) {
        buttonAds->onClick.AddListener([self] { if (self) self->OnWatchAds(); });
        buttonAds->GetGameObject()->SetActive(isFreeGold);
    }
}

void ShopGoldItem::SetData() {
    const ShopPackInfo* pack = packageInfo();
    if (!pack) {
        engine::Log::Error("shop: no pack '", packageName, "' in the pack list; its item is hidden");
        GetGameObject()->SetActive(false);
        return;
    }
    if (textTitle) textTitle->SetTerm(pack->title);
    if (imgTextBonus) imgTextBonus->SetNativeSize();
    if (textAmountBonus) {
        textAmountBonus->SetText(std::to_string(pack->bonus._Amount));
        // The width is measured from the new text, so this must follow SetText.
        if (auto* rect = engine::ui::RectTransform::Of(textAmountBonus->GetGameObject()))
            rect->SetWidth(textAmountBonus->PreferredWidth());
    }
    mTotal = 0;
    // Free gold uses the constant and ignores the pack's reward list; another item with rewards of
    // 100 and 20 shows 120.
    if (isFreeGold) mTotal = FreeCoins;
    else
        for (const ShopPackReward& r : pack->rewards) mTotal += r.amount;
    if (textAmount) textAmount->SetText(std::to_string(mTotal));
}

void ShopGoldItem::UpdateUI() {
    if (!isFreeGold || !areaBonus) return;
    const GameData* data = GameData::I();
    areaBonus->SetActive(data && data->IsLoaded() && data->counterAdsFree() == 0);
}

void ShopGoldItem::OnWatchAds() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    if (!isFreeGold) return;
    engine::Ref<ShopGoldItem> self(this);
    GameAds::ShowRewardAds(GlobalInfo::UIShopPopup, "Free Ads", [self] {
        GameData* data = GameData::I();
        // Nothing is paid if the item or the loaded game data is gone by the time the ad ends.
        if (!self || !data || !data->IsLoaded()) return;
        // Read before UpdateUI below, which hides the area once the counter has gone from 0 to 1.
        const bool bonus = self->areaBonus && self->areaBonus->ActiveSelf();
        data->SetCounterAdsFree(data->counterAdsFree() + 1);
        const int amount = self->mTotal + (bonus ? GlobalInfo::amountBonus : 0);
        GlobalInfo::EventShowRewardPopup({RewardData(RewardType::COIN, amount)}, "ADS", GlobalInfo::UIShopPopup, {}, false,
                                         true, true);
        self->UpdateUI();
    });
}
