/*
 * Shows one prize and waits for Get. Init resets the state and copies the entry and callback from
 * the parameters; OnGet starts the coin flight if there is one, closes the popup and then runs the
 * callback.
 */
#include "economy/rewards/RewardConfirmPopup.h"

#include <exception>
#include <utility>

#include "data/record/GlobalInfo.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"

KF_REGISTER_COMPONENT(RewardConfirmPopup)

using namespace KFramework;

void RewardConfirmPopup::Awake() {
    engine::Ref<RewardConfirmPopup> self(this);
    if (buttonGet) buttonGet->onClick.AddListener([self] { if (self) self->OnGet(); });
}

void RewardConfirmPopup::Init(const OptionalInitParams& initParams) {
    BaseUIMenu::Init(initParams);
    mClosing = false;
    _callback = {};
    _info.rewards.clear();
    if (initParams) {
        _callback = InitParam::Action(*initParams, 1);
        if (const auto* entry = InitParam::Get<OfferRewardInfoItem>(*initParams, 0)) _info.rewards.push_back(*entry);
    }
    if (rewardGroup) rewardGroup->SetData(_info, false);
    eventAnimator.PlayAnimShow(nullptr, true);
}

void RewardConfirmPopup::OnGet() {
    // A second press while the popup closes would fly the coins again; Init lifts the block.
    if (mClosing) return;
    mClosing = true;
    AudioManager::Play(MenuSoundIndex::CLICK);
    if (!_info.rewards.empty() && _info.rewards[0].rewardType == OfferRewardType::Coin) {
        try {
            // A failed push is only logged, so the popup still closes and the callback still runs.
            CanvasManager::Push(GlobalInfo::UIMoveCoinPopup, InitParams{UIAction{}, _info.rewards[0].intValue()});
        } catch (const std::exception& e) {
            engine::Log::Warning("reward confirmation: no coin flight (", e.what(), ")");
        }
    }
    // Taken out of the member before Pop, so the call below doesn't depend on the popup's state
    // after closing.
    UIAction callback = std::exchange(_callback, UIAction{});
    Pop();
    if (callback) callback();
}
