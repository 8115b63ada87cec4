/*
 * Picks the panel whose type equals the offer's layout, shows it and passes the offer on. The
 * offer is held by pointer and not copied, so it has to outlive the popup's use of it. Init may
 * run again on the same popup, and each run starts by hiding the panels and forgetting the last
 * one. CheckCanShowPopup is a separate step that edits the offer, so it belongs before Init, while
 * the panel has not yet read the prizes.
 */
#include "economy/offers/OfferPopup.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "data/record/GameData.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/EconomyHubEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/helpers/GameHelper.h"
#include "framework/ui/CanvasManager.h"

KF_REGISTER_COMPONENT(OfferPopup)

using namespace KFramework;

LevelOfferInfo* OfferPopup::OfferOf(const InitParams& params) {
    if (const auto* offer = InitParam::Get<LevelOfferInfo*>(params, 0)) return *offer;
    // Debug panels hand a const pointer into a loaded table; the records of the tables are not const.
    if (const auto* offer = InitParam::Get<const LevelOfferInfo*>(params, 0)) return const_cast<LevelOfferInfo*>(*offer);
    return nullptr;
}

void OfferPopup::Init(const OptionalInitParams& initParams) {
    BaseUIMenu::Init(initParams);
    EconomyHubEvents::SwitchOnMenuLight.Invoke();
    mOffer = initParams ? OfferOf(*initParams) : nullptr;
    _callBack = initParams ? InitParam::Action(*initParams, 1) : UIAction{};
    for (const auto& panel : REWARD)
        if (panel) panel->GetGameObject()->SetActive(false);
    mShown = {};
    // The first panel with a matching type wins. Without an offer the search is skipped and counts
    // as not found, but no warning is logged.
    auto it = mOffer ? std::find_if(REWARD.begin(), REWARD.end(),
                                    [&](const engine::Ref<BaseOfferUI>& p) { return p && p->type == mOffer->popupType; })
                     : REWARD.end();
    if (it == REWARD.end()) {
        mNotFound = true;
        if (mOffer) engine::Log::Warning("offer popup: no panel for layout ", EnumName(mOffer->popupType));
        return;
    }
    mNotFound = false;
    mShown = *it;
    (*it)->Show();
    (*it)->InitData(*mOffer);
    if (Reward_Claim) Reward_Claim->GetGameObject()->SetActive(false);
}

void OfferPopup::Pop() {
    // The action is taken out before closing, so a second Pop finds none and it runs once at most
    // for each Init.
    UIAction callback = std::exchange(_callBack, UIAction{});
    BaseUIMenu::Pop();
    if (callback) callback();
}

bool OfferPopup::CheckCanShowPopup(LevelOfferInfo& offer) {
    GameData* data = GameData::I();
    const auto& characters = ConfigDataManager::configCharacters;
    if (!data || !data->IsLoaded() || !characters) return false;
    // Ids of earlier prizes the player still lacks; a replacement must not repeat them. With
    // prizes 5 (locked) and 8 (owned) and parts 5 and 9 left to buy, 5 is kept and 8 becomes 9.
    std::vector<int> kept;
    for (OfferRewardInfo& item : offer.items) {
        if (item.rewards.empty() || item.rewards[0].rewardType != OfferRewardType::Part) continue;
        OfferRewardInfoItem& prize = item.rewards[0];
        const int id = prize.intValue();
        bool unlocked = false;
        try {
            // An id without a part raises an exception here, and the whole offer is then refused
            // instead of being shown with a broken prize.
            unlocked = data->GetPartUnlockSave(id)->unlocked;
        } catch (const std::exception& e) {
            engine::Log::Error("offer ", offer.level, ": part ", prize.value, " is not in the part table (", e.what(), ")");
            return false;
        }
        if (!unlocked) {
            kept.push_back(id);
            continue;
        }
        std::vector<const ConfigPart*> candidates = characters->GetListPartsToBuy();
        std::erase_if(candidates, [&](const ConfigPart* p) { return std::find(kept.begin(), kept.end(), p->partId) != kept.end(); });
        if (candidates.empty()) return false;
        // Shuffling first and taking the front makes the replacement a random pick among the
        // candidates.
        GameHelper::Shuffle(candidates);
        engine::Log::Info("Alternate part id: ", id, "->", candidates.front()->partId);
        prize.value = std::to_string(candidates.front()->partId);
    }
    return true;
}
