/*
 * Turns one RewardData into what a popup slot displays. Each update starts from a blank slot, then
 * the branch for the reward's type switches on one area and fills it from the amount. The counter
 * belongs to the caller, which passes the same one through its slots and so learns how many areas
 * are in use. A type without a branch leaves the slot blank and the counter unchanged.
 */
#include "economy/rewards/RewardItemPopupInfo.h"

#include "data/record/GlobalInfo.h"
#include "economy/rewards/RewardRules.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(RewardItemPopupInfo)

namespace {
void Show(const engine::Ref<engine::GameObject>& area, bool on) {
    if (area) area->SetActive(on);
}
template <class View> void Show(const engine::Ref<View>& view, bool on) {
    if (view) view->GetGameObject()->SetActive(on);
}
std::vector<engine::GameObject*> Objects(const std::vector<engine::Ref<engine::GameObject>>& refs) {
    std::vector<engine::GameObject*> out;
    for (const auto& r : refs) out.push_back(r.Get());
    return out;
}
} // namespace

void RewardItemPopupInfo::UpdateUI(int& counter) {
    Show(areaRewardGold, false);
    Show(areaRewardPart, false);
    Show(areaRewardChar, false);
    Show(areaRewardBooster, false);
    _boosterType = BoosterType::None;
    const int amount = rewardData._Amount;
    if (rewardData._Type == RewardType::COIN) {
        Show(areaRewardGold, true);
        if (GlobalInfo* info = GlobalInfo::I()) info->SetImageGold(Objects(arrayImgGold), amount);
        if (textRewardGold) textRewardGold->SetText(std::to_string(amount));
        ++counter;
    } else if (rewardData._Type == RewardType::PART) {
        Show(areaRewardPart, true);
        if (areaRewardPart) {
            // For a part the amount is an id, not a quantity: 12 becomes a Part entry with the
            // value "12".
            areaRewardPart->SetData(RewardRules::PartEntry(amount));
            areaRewardPart->StartSway();
        }
        ++counter;
    } else if (rewardData._Type == RewardType::CHARACTER) {
        Show(areaRewardChar, true);
        if (areaRewardChar) areaRewardChar->SetData(RewardRules::Entry(OfferRewardType::Char, std::to_string(amount)));
        ++counter;
    } else if (const auto kind = RewardRules::BoosterOf(rewardData._Type)) {
        Show(areaRewardBooster, true);
        _boosterType = *kind;
        // The kind's enum number doubles as the picture index, so the order of arrayImgBooster has
        // to follow BoosterType. A kind numbered 2 leaves element 2 on and the others off.
        for (size_t i = 0; i < arrayImgBooster.size(); ++i) Show(arrayImgBooster[i], static_cast<int>(i) == int(*kind));
        if (texAmountBooster) texAmountBooster->SetText(std::to_string(amount));
        ++counter;
    }
}

void RewardItemPopupInfo::StopTurning() {
    if (areaRewardPart) areaRewardPart->CheckKillRotatePart();
}
