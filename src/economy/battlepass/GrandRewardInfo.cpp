/*
 * Fills the grand reward's entry slots and decides whether its claim button is offered.
 * CheckShowButtonClaimGrand copies the answer of CanClaimGrand to the button at the moment of the
 * call, so it has to be called again after a claim or a victory.
 */
#include "economy/battlepass/GrandRewardInfo.h"

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(GrandRewardInfo)

void GrandRewardInfo::SetData(const std::string& sprite, const std::vector<RewardData>& entries) {
    if (imgGrandReward) imgGrandReward->SetSprite(sprite);
    for (size_t i = 0; i < arrayGiftBPItem.size(); ++i) {
        if (!arrayGiftBPItem[i]) continue;
        // Slots beyond the entries are hidden and entries beyond the slots are not shown: with 3
        // slots and 2 entries, the third slot is switched off.
        const bool has = i < entries.size();
        arrayGiftBPItem[i]->GetGameObject()->SetActive(has);
        if (!has) continue;
        arrayGiftBPItem[i]->SetData(entries[i]);
        arrayGiftBPItem[i]->UpdateUI();
    }
}

bool GrandRewardInfo::CanClaimGrand() {
    const GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return false;
    if (GlobalInfo::CheckAllIsClaimedBP_New() && !data->isClaimedGrandRewardBP()) return true;
    // One grant per big-boss victory, even though the victory stays fresh until the next counted win.
    return data->haveDeffentBigBoss() && !data->isClaimedGrandRewardInVictory();
}

void GrandRewardInfo::CheckShowButtonClaimGrand() {
    if (buttonClaimAds) buttonClaimAds->GetGameObject()->SetActive(CanClaimGrand());
}

bool GrandRewardInfo::ButtonShown() const { return buttonClaimAds && buttonClaimAds->GetGameObject()->ActiveInHierarchy(); }
