/*
 * Offers a fixed coin reward for watching a rewarded ad, with an extra amount while the saved
 * free-ad counter is still 0. Init decides whether the bonus area shows, and the ad callback pays
 * by that same area, then closes. Both ways out meet in Close, where mClosing stops a second hide
 * and also blocks a later grant.
 */
#include "economy/shop/NotCoinPopup.h"

#include <utility>

#include "framework/ui/StartupScreen.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/audio/AudioManager.h"
#include "services/GameAds.h"

KF_REGISTER_COMPONENT(NotCoinPopup)

using namespace KFramework;

void NotCoinPopup::Awake() {
    _currentReward = RewardData(RewardType::COIN, 50);
    if (textReward) textReward->SetText(std::to_string(_currentReward._Amount));
    if (textBonus) textBonus->SetText(std::to_string(GlobalInfo::amountBonus));
    engine::Ref<NotCoinPopup> self(this);
    if (buttonRewardAds) buttonRewardAds->onClick.AddListener([self] { if (self) self->OnRewardAds(); });
    if (buttonNoThanks) buttonNoThanks->onClick.AddListener([self] { if (self) self->OnNoThanks(); });
}

void NotCoinPopup::Init(const OptionalInitParams& initParams) {
    if (KFramework::StartupScreen::isLoading) return;
    BaseUIMenu::Init(initParams);
    mClosing = false;
    mAction = initParams && !initParams->empty() ? InitParam::Action(*initParams, 0) : UIAction{};
    eventAnimator.PlayAnimShow(nullptr, true);
    const GameData* data = GameData::I();
    // Without loaded game data the bonus area stays hidden.
    if (areaBonus) areaBonus->SetActive(data && data->IsLoaded() && data->counterAdsFree() == 0);
    if (buttonNoThanks) {
        buttonNoThanks->GetGameObject()->SetActive(false);
        StartCoroutine(GlobalInfo::CheckShowNoThanks(engine::Ref<engine::GameObject>(buttonNoThanks->GetGameObject())));
    }
}

void NotCoinPopup::OnRewardAds() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    if (mClosing) return;
    // The ad may outlast the popup, so the callback holds a Ref it can test.
    engine::Ref<NotCoinPopup> self(this);
    GameAds::ShowRewardAds(UIIdentifier, "", [self] {
        GameData* data = GameData::I();
        // One grant per showing, even if a second ad outcome comes back.
        if (!self || self->mClosing || !data || !data->IsLoaded()) return;
        // What the player saw decides the payment, not the counter raised on the next line: 50
        // coins, or 50 + 30 = 80 when the area is active and amountBonus is 30.
        const bool bonus = self->areaBonus && self->areaBonus->ActiveSelf();
        data->SetCounterAdsFree(data->counterAdsFree() + 1);
        const int amount = self->_currentReward._Amount + (bonus ? GlobalInfo::amountBonus : 0);
        GlobalInfo::EventShowRewardPopup({RewardData(RewardType::COIN, amount)}, "ADS", self->UIIdentifier, {}, true, true,
                                         true);
        self->Close();
    });
}

void NotCoinPopup::OnNoThanks() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    Close();
}

void NotCoinPopup::Close() {
    if (mClosing) return;
    mClosing = true;
    HideThenPop(eventAnimator, mAction, AfterHide::ContinueThenPop);
}
