/*
 * Takes a prize box from closed to claimed. SetData resets it and names its owner, without which
 * Claim does nothing. The free button calls Claim directly, the ad button only after the ad. Claim
 * draws the prize from the owner, reveals it, grants it through the owner's ApplyReward and
 * arranges the later OnClaim report.
 */
#include "economy/offers/BestPrizeItem.h"
#include "framework/helpers/GameHelper.h"

#include <exception>

#include "data/record/GlobalInfo.h"
#include "economy/offers/Offer_RewardUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/BattleManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/CanvasManager.h"
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(BestPrizeItem)

using namespace KFramework;


void BestPrizeItem::Awake() {
    engine::Ref<BestPrizeItem> self(this);
    if (buttonFree) buttonFree->onClick.AddListener([self] { if (self) self->Claim(); });
    if (buttonAds) buttonAds->onClick.AddListener([self] { if (self) self->OnAds(); });
}

OfferRewardInfoItem* BestPrizeItem::SetData(OfferRewardInfo& item, PopupType type, Offer_RewardUI* owner) {
    isClaimed = false;
    ownerPopup = owner;
    if (bg) bg->SetColor(colorReadyToClaim);
    GameHelper::SetShown(reward, false);
    GameHelper::SetShown(rewardBox, true);
    // Must follow the reset of isClaimed above, because SetAdsState does nothing on a claimed box.
    SetAdsState();
    GameHelper::SetShown(check, false);
    // Without a Reward_Group the first entry is used, or null for an empty list. Claim later
    // replaces this with the prize actually drawn.
    rewardData = Reward_Group ? Reward_Group->SetData(item, true) : (item.rewards.empty() ? nullptr : &item.rewards[0]);
    mPoppupType = type;
    GameHelper::SetShown(buttonFree, false);
    return rewardData;
}

void BestPrizeItem::SetAdsState() {
    // An opened box keeps both buttons hidden when it is asked to return to the ad state.
    if (isClaimed) return;
    GameHelper::SetShown(buttonAds, true);
    GameHelper::SetShown(buttonFree, false);
}

void BestPrizeItem::SetFreeState() {
    GameHelper::SetShown(buttonAds, false);
    GameHelper::SetShown(buttonFree, true);
}

void BestPrizeItem::OnAds() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    if (isClaimed) return;
    engine::Ref<BestPrizeItem> self(this);
    // The prize kind is the ad's item name, empty when no prize is set.
    const std::string item = rewardData ? std::string(EnumName(rewardData->rewardType)) : std::string();
    GameAds::ShowRewardAds("OfferPopup", item, [self] {
        if (!self) return;
        // Set on the ad path only; a free claim leaves it as it was.
        BattleManager::canSkipInterstitial = true;
        self->Claim();
    });
}

void BestPrizeItem::Claim() {
    Offer_RewardUI* owner = ownerPopup.Get();
    // A box opens once; a second tap (or a late ad) finds it open.
    if (isClaimed || !owner) return;
    // Read now because IsFree looks at whether the free button is active, and that button is
    // hidden further down.
    const bool wasFree = IsFree();
    // Drawn before anything changes, so a box whose owner has no prize stays closed and unclaimed.
    OfferRewardInfoItem* prize = owner->GetRewardItem();
    if (!prize) return;
    // Copied into a member, so what the group displays outlives this call.
    mShown.rewards = {*prize};
    if (Reward_Group) Reward_Group->SetData(mShown, false);
    rewardData = prize;
    isClaimed = true;
    if (bg) bg->SetColor(colorClaimed);
    GameHelper::SetShown(rewardBox, false);
    GameHelper::SetShown(reward, true);
    GameHelper::SetShown(check, true);
    GameHelper::SetShown(buttonAds, false);
    GameHelper::SetShown(buttonFree, false);
    // The free box is the first only: the others cost an ad from now on.
    if (wasFree) owner->EndFreeState();
    // Copied so that the steps after the grant do not depend on the owner's prize storage.
    const OfferRewardInfoItem entry = *prize;
    owner->ApplyReward({entry}, eUnlockType::Free);
    if (entry.rewardType != OfferRewardType::Coin) {
        StartCoroutine(CRReportLater());
    } else {
        // Hidden for the coin flight. The flight's callback shows it again, as does the catch
        // branch below.
        if (topBar) topBar->GetGameObject()->SetActive(false);
        engine::Ref<Offer_RewardUI> boxes(owner);
        engine::Ref<TopBar> bar = topBar;
        // The flight starts at the group's origin in screen coordinates, or at zero when there is
        // no rect.
        const auto* rect = Reward_Group ? engine::ui::RectTransform::Of(Reward_Group->GetGameObject()) : nullptr;
        const glm::vec3 start = rect ? glm::vec3(rect->LocalToScreen({0.0f, 0.0f}), 0.0f) : glm::vec3(0.0f);
        try {
            CanvasManager::Push(GlobalInfo::UIMoveCoinPopup, InitParams{UIAction([boxes, bar] {
                                                                           if (boxes) boxes->OnClaim();
                                                                           if (bar) bar->GetGameObject()->SetActive(true);
                                                                       }),
                                                                       entry.intValue(), start});
        } catch (const std::exception& e) {
            // Repeats the steps of the flight's callback, so the owner still hears of the claim
            // and the bar returns.
            engine::Log::Warning("prize box: no coin flight (", e.what(), ")");
            owner->OnClaim();
            if (topBar) topBar->GetGameObject()->SetActive(true);
        }
    }
    if (mPoppupType == PopupType::REWARD) GameTracking::TrackButtonClick("button_reward", GlobalInfo::UIWinPopup);
    else if (mPoppupType == PopupType::REWARD_2) GameTracking::TrackButtonClick("button_reward_2", GlobalInfo::UIWinPopup);
}

engine::Routine BestPrizeItem::CRReportLater() {
    co_await engine::WaitRealSeconds(0.5f);
    // Looked up again after the wait, since the owner may be gone or hidden by then; in that case
    // no report is made.
    Offer_RewardUI* owner = ownerPopup.Get();
    if (owner && owner->GetGameObject()->ActiveInHierarchy()) owner->OnClaim();
}
