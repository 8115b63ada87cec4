/*
 * Draws one gift slot from its stored reward and the saved claim record. Awake gathers the
 * pictures that can turn grey, SetData keeps the column and reward, and UpdateUI picks the holder
 * for the reward type and works out isClaimed and isReadyGift. SetData changes nothing on screen,
 * so UpdateUI has to follow it, and again after a claim or an unlock.
 */
#include "economy/battlepass/GiftInfo.h"

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "economy/rewards/RewardRules.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/helpers/GameHelper.h"

KF_REGISTER_COMPONENT(GiftInfo)

namespace {
void AddGraphics(std::vector<engine::ui::Graphic*>& out, const std::vector<engine::Ref<engine::GameObject>>& objects) {
    for (const auto& o : objects)
        if (o)
            if (auto* g = o->GetComponent<engine::ui::Graphic>()) out.push_back(g);
}
} // namespace

void GiftInfo::Awake() {
    AddGraphics(mlistImgGray, arrayImgCurrency);
    AddGraphics(mlistImgGray, arrayImgBooster);
    if (rewardPart && rewardPart->imgModel) mlistImgGray.push_back(rewardPart->imgModel.Get());
}

void GiftInfo::SetData(int column, const RewardData& reward) {
    levelDot = column;
    rewardData = reward;
}

void GiftInfo::UpdateUI(bool unlocked) {
    GameHelper::SetShown(holderCurrency, false);
    GameHelper::SetShown(holderBooster, false);
    GameHelper::SetShown(holderPart, false);
    mBoosterType = BoosterType::None;
    bool showAmount = true;
    if (rewardData._Type == RewardType::COIN) {
        GameHelper::SetShown(holderCurrency, true);
        std::vector<engine::GameObject*> piles;
        for (const auto& p : arrayImgCurrency) piles.push_back(p.Get());
        if (GlobalInfo* info = GlobalInfo::I()) info->SetImageGold(piles, rewardData._Amount);
    } else if (const auto kind = RewardRules::BoosterOf(rewardData._Type)) {
        mBoosterType = *kind;
        GameHelper::SetShown(holderBooster, true);
        if (textTitleBooster) textTitleBooster->SetTerm(GlobalInfo::GetCoverBoosterContentXlat(*kind));
        // A picture's position in the array must equal the numeric value of its BoosterType: kind
        // 2 shows element 2 and hides the others.
        for (size_t i = 0; i < arrayImgBooster.size(); ++i)
            GameHelper::SetShown(arrayImgBooster[i], static_cast<int>(i) == int(*kind));
    } else if (rewardData._Type == RewardType::PART) {
        GameHelper::SetShown(holderPart, true);
        // For a part, _Amount selects the part entry instead of counting something, so the number
        // is kept off the slot.
        if (rewardPart) rewardPart->SetData(RewardRules::PartEntry(rewardData._Amount));
        showAmount = false;
    }
    if (textAmount) {
        textAmount->GetGameObject()->SetActive(showAmount);
        if (showAmount) textAmount->SetText(std::to_string(rewardData._Amount));
    }
    const GameData* data = GameData::I();
    // The ad gifts and the level gift of a column are looked up separately through isAdsType.
    // Without game data the gift counts as unclaimed.
    isClaimed = data && data->GetClaimedBP_New(levelDot, isAdsType);
    isReadyGift = unlocked && !isClaimed;
    GameHelper::SetShown(imgGlow, isReadyGift);
    if (buttonClaim) buttonClaim->GetGameObject()->SetActive(isReadyGift);
    const GlobalInfo* info = GlobalInfo::I();
    const std::string grey = isClaimed && info ? info->GreyMaterial.name : std::string();
    // The list holds raw pointers gathered in Awake, so a picture destroyed since then must be
    // caught before it is used.
    for (engine::ui::Graphic* g : mlistImgGray)
        if (engine::IsAlive(g)) g->SetMaterial(grey);
}
