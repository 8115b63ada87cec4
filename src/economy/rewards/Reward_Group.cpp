/*
 * Picks which entry of an offer item to display and switches on the views whose type matches it,
 * hiding the others. The views come from the Rewards list, or from the direct children when that
 * list is empty at Awake. When an owned part has to be replaced and the item has no second entry,
 * Substitute rewrites the first entry in place, so the returned pointer and the caller's item
 * agree.
 */
#include "economy/rewards/Reward_Group.h"

#include <algorithm>
#include <exception>

#include "data/tables/ConfigDataManager.h"
#include "economy/rewards/RewardRules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/helpers/GameHelper.h"

KF_REGISTER_COMPONENT(Reward_Group)

void Reward_Group::Awake() {
    if (!rectTrans) rectTrans = engine::ui::RectTransform::Of(GetGameObject());
    if (Rewards.empty()) EditorReset();
}

void Reward_Group::EditorReset() {
    // Clearing first keeps a repeated call from listing the same views twice.
    Rewards.clear();
    for (engine::GameObject* child : GameHelper::GetAllChilds(GetGameObject()))
        if (BaseRewardUI* view = child->GetComponent<BaseRewardUI>()) Rewards.emplace_back(view);
}

namespace {

// An owned part prize with nothing behind it becomes a part to buy for coins, or coins.
void Substitute(OfferRewardInfoItem& entry) {
    std::vector<const ConfigPart*> candidates;
    if (ConfigDataManager::configCharacters) {
        // A failure while listing parts is logged and not passed on; with no candidates gathered,
        // the coin fallback below applies.
        try {
            for (const ConfigPart* p : ConfigDataManager::configCharacters->GetListPartsToBuy())
                if (p->unlockType == eUnlockType::Coin) candidates.push_back(p);
        } catch (const std::exception& e) {
            engine::Log::Error("reward group: no parts to offer instead of part ", entry.value, ": ", e.what());
        }
    }
    if (!candidates.empty()) {
        // Shuffling and taking the front gives a random pick. The entry stays a Part and just its
        // id changes.
        GameHelper::Shuffle(candidates);
        entry.value = std::to_string(candidates.front()->partId);
        return;
    }
    entry.rewardType = OfferRewardType::Coin;
    // The upper bound 6 is left out, so the factor is 1 to 5; a roll of 3 gives "300".
    entry.value = std::to_string(100 * engine::Random::Global().Range(1, 6));
}

} // namespace

OfferRewardInfoItem* Reward_Group::SetData(OfferRewardInfo& info, bool enableAlternate) {
    if (info.rewards.empty()) {
        for (const auto& view : Rewards)
            if (view) view->GetGameObject()->SetActive(false);
        return nullptr;
    }
    OfferRewardInfoItem* shown = &info.rewards[0];
    if (shown->rewardType == OfferRewardType::Part && enableAlternate && RewardRules::HasUnlockedPart(shown->intValue())) {
        // A second entry is shown as it stands, without an ownership check of its own.
        if (info.rewards.size() > 1) shown = &info.rewards[1];
        else Substitute(*shown);
    }
    for (const auto& view : Rewards) {
        if (!view) continue;
        const bool match = view->type == shown->rewardType;
        // The view is switched on before it gets its data, because a model card builds a part's
        // rig only while it is shown.
        view->GetGameObject()->SetActive(match);
        if (match) view->SetData(*shown);
    }
    return shown;
}
