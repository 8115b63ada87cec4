/*
 * Paints one day of the reward track in two stages. SetData stores the table row and shares its
 * rewards among the gift slots, then UpdateUI reads the claim state and repaints highlight, grey
 * look, tick and gifts. SetData has to come first, because mIndexDay starts at -1 and UpdateUI
 * asks for the status of that index. Awake gathers the images to grey.
 */
#include "economy/daily/DailyRewardItem.h"

#include "data/record/GlobalInfo.h"
#include "economy/DailyRewardManager.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(DailyRewardItem)

void DailyRewardItem::Awake() {
    mListImgGray.clear();
    if (imgBG) mListImgGray.push_back(imgBG.Get());
    for (const auto& gift : arrayGiftItem)
        if (gift)
            for (engine::ui::Image* image : gift->GreyImages()) mListImgGray.push_back(image);
}

void DailyRewardItem::SetData(const ConfigDailyRewardRecord& row, int index, const engine::ui::Color& color) {
    configReward = row;
    mIndexDay = index;
    if (textDay) textDay->SetParameterValue(GlobalInfo::nameParamXlatValue, std::to_string(index + 1));
    if (textDayMeshUI) textDayMeshUI->SetColor(color);
    if (arrayGiftItem.size() == 1) {
        if (arrayGiftItem[0]) arrayGiftItem[0]->SetData(row.rewardGold, row.rewardPart, row.rewardAlternative);
        return;
    }
    for (size_t i = 0; i < arrayGiftItem.size(); ++i) {
        // With two slots, a row holding gold and a part puts the gold in slot 0 and the part in
        // slot 1. The empty RewardData hides the other half of each slot.
        if (!arrayGiftItem[i]) continue;
        if (i == 0) arrayGiftItem[i]->SetData(row.rewardGold, RewardData(), row.rewardAlternative);
        else arrayGiftItem[i]->SetData(RewardData(), row.rewardPart, row.rewardAlternative);
    }
}

void DailyRewardItem::UpdateUI(int current) {
    // Ownership is settled before anything is drawn, since SetTextAmountGold and UpdatePartClaimed
    // below both depend on the result.
    for (const auto& gift : arrayGiftItem)
        if (gift) gift->CheckPart();
    const DailyRewardManager* daily = DailyRewardManager::I();
    mClaimed = daily && daily->GetStatusClaimDailyReward(mIndexDay);
    // A claimed day loses its highlight even while current still points at it.
    mToday = !mClaimed && current == mIndexDay;
    if (imgCurrentBG) imgCurrentBG->SetActive(mToday);
    for (const auto& gift : arrayGiftItem)
        if (gift) gift->ShowAttention(mToday);
    const GlobalInfo* info = GlobalInfo::I();
    const std::string grey = info ? info->GreyMaterial.name : std::string();
    for (engine::ui::Image* image : mListImgGray)
        if (engine::IsAlive(image)) image->SetMaterial(mClaimed ? grey : std::string());
    if (imgTickDone) imgTickDone->SetActive(mClaimed);
    for (const auto& gift : arrayGiftItem) {
        if (!gift) continue;
        gift->SetTextAmountGold();
        gift->UpdatePartClaimed(mClaimed);
    }
}
