/*
 * Shows a gift as coins, a part, or the coins that replace a part the player owns. SetData lays
 * out the raw rewards, CheckPart may switch to the alternative, and SetTextAmountGold and
 * UpdatePartClaimed then follow isHavePart. Callers therefore run CheckPart before those two on
 * each repaint.
 */
#include "economy/daily/GiftItem.h"

#include "data/record/GlobalInfo.h"
#include "economy/rewards/RewardRules.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(GiftItem)

namespace {
void ShowPile(const std::vector<engine::Ref<engine::GameObject>>& piles, int amount) {
    std::vector<engine::GameObject*> objects;
    for (const auto& p : piles) objects.push_back(p.Get());
    // Without a GlobalInfo the piles keep their present look.
    if (GlobalInfo* info = GlobalInfo::I()) info->SetImageGold(objects, amount);
}
} // namespace

void GiftItem::SetData(const RewardData& gold, const RewardData& part, const RewardData& alternative) {
    rewardGold = gold;
    rewardPart = part;
    alternativeReward = alternative;
    const bool hasGold = gold._Type != RewardType::None;
    if (objAreaGold) objAreaGold->SetActive(hasGold);
    if (hasGold) ShowPile(arrayImgGold, gold._Amount);
    const bool hasPart = part._Type != RewardType::None;
    if (objAreaPart) {
        objAreaPart->GetGameObject()->SetActive(hasPart);
        // For a part, _Amount tells which part it is, not how many. CheckPart passes the same
        // value to OwnsPart.
        if (hasPart) objAreaPart->SetData(RewardRules::PartEntry(part._Amount));
    }
}

void GiftItem::CheckPart() {
    // Once isHavePart is set, later calls stop here, so they don't undo what UpdatePartClaimed has
    // shown.
    if (isHavePart || rewardPart._Type != RewardType::PART || !RewardRules::OwnsPart(rewardPart._Amount)) return;
    isHavePart = true;
    if (objAreaPart) objAreaPart->GetGameObject()->SetActive(false);
    if (objAreaGold) objAreaGold->SetActive(true);
    ShowPile(arrayImgGold, alternativeReward._Amount);
}

void GiftItem::SetTextAmountGold() {
    if (textAmountGold) textAmountGold->SetText(std::to_string(isHavePart ? alternativeReward._Amount : rewardGold._Amount));
}

void GiftItem::UpdatePartClaimed(bool claimed) {
    // A part just won is owned by the next repaint, so CheckPart swaps it for coins and this step,
    // in the same pass, brings the part back. Without it, the player would see coins in place of
    // the prize received.
    if (!isHavePart || !claimed) return;
    if (objAreaPart && rewardPart._Type == RewardType::PART) objAreaPart->GetGameObject()->SetActive(true);
    // The coin area stays only if the gift had coins of its own.
    if (objAreaGold) objAreaGold->SetActive(rewardGold._Type == RewardType::COIN);
}

void GiftItem::UpdateUI(bool claimed, bool ready) {
    const bool newPart = rewardPart._Type == RewardType::PART && !isHavePart;
    // A new part with claimed and ready both false still shines. Once it is claimed and owned,
    // newPart is false and ready decides.
    ShowAttention(newPart ? !claimed : ready);
}

void GiftItem::ShowAttention(bool on) {
    if (flareEffect) flareEffect->SetActive(on);
    if (imgGlow) imgGlow->SetActive(on);
}

std::vector<engine::ui::Image*> GiftItem::GreyImages() const {
    std::vector<engine::ui::Image*> out;
    if (imgPart) out.push_back(imgPart.Get());
    for (const auto& pile : arrayImgGold)
        if (pile)
            if (auto* image = pile->GetComponent<engine::ui::Image>()) out.push_back(image);
    return out;
}
