/*
 * Draws one booster card from its config record, the strengths held in GlobalInfo and the state
 * kept by DailyRewardManager. UpdateUI reads all of these afresh and stores the taken state in
 * canUseBooster, which SetHightLightAnim then relies on, so it has to run first.
 */
#include "screens/battle/BoosterItem.h"

#include <cstdio>

#include "data/record/GlobalInfo.h"
#include "economy/DailyRewardManager.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/helpers/GameHelper.h"

KF_REGISTER_COMPONENT(BoosterItem)

namespace {

std::string Percent(float share) {
    char buffer[32];
    // The %g format drops trailing zeros and float noise: 0.15f gives "15" and 0.125f gives
    // "12.5".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(share) * 100.0);
    return buffer;
}

} // namespace

void BoosterItem::UpdateUI() {
    if (config == nullptr) return;
    const BoosterType type = config->boosterType;
    const int index = static_cast<int>(type);
    // The strength leads the HP and damage descriptions: their terms place it ("{[value]}% more health").
    if (textContentBooster) {
        textContentBooster->SetTerm(config->content);
        if (type == BoosterType::HP) textContentBooster->SetParameterValue("value", Percent(GlobalInfo::percentBoosterHp));
        else if (type == BoosterType::DMG) textContentBooster->SetParameterValue("value", Percent(GlobalInfo::percentBoosterDmg));
    }
    DailyRewardManager* daily = DailyRewardManager::I();
    // The type indexes the manager's per-kind data, so it is range-checked first. The description
    // above is already set by then.
    if (daily == nullptr || index < 0 || index >= DailyRewardManager::BoosterKinds) return;
    // True means the booster is already taken for this battle: it shows the tick and hides the
    // button.
    canUseBooster = daily->GetStatusBooster(index);
    const int owned = daily->GetBoosterCount(index);
    GameHelper::SetShown(textRemain, owned > 0);
    if (textRemain && owned > 0) textRemain->SetParameterValue("value", std::to_string(owned));
    GameHelper::SetShown(imgTickDone, canUseBooster);
    GameHelper::SetShown(buttonBooster, !canUseBooster);
    if (!canUseBooster) {
        if (textClaim) textClaim->SetTerm(owned > 0 ? "Use" : "Free");
        // With nothing owned the caption is "Free" for both the free offer and an ad; this icon
        // tells them apart.
        GameHelper::SetShown(imgAds, !daily->GetFreeBooster(index) && owned <= 0);
    }
    if (animBooster) animBooster->Play(canUseBooster ? AnimShow : AnimDefault, true);
}

void BoosterItem::SetHightLightAnim() {
    // Replaces the default state that UpdateUI has just started; a taken card keeps its "Show"
    // state.
    if (!canUseBooster && animBooster) animBooster->PlayAt(AnimHighlight, 0.0f);
}

std::string BoosterItem::AnimState() const { return animBooster ? animBooster->CurrentStateName() : std::string(); }
