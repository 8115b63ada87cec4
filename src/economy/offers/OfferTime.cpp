/*
 * Shows the day's pack and lets rewarded ads claim it. InitData looks up the pack and decides
 * whether the ad button is offered; ShowItems fills the groups and records the entries they show,
 * which a claim later passes on as its reward. mCanShowAdsPack gates the price text and the ad's
 * outcome, and it is cleared by a claim. Closing and claiming both play the hide clip and wait for
 * its length before they go on.
 */
#include "economy/offers/OfferTime.h"

#include <algorithm>
#include <cctype>

#include "data/record/GameData.h"
#include "economy/offers/MainOffer.h"
#include "economy/offers/OfferPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/localization/Localization.h"
#include "framework/audio/AudioManager.h"
#include "services/AdsManager.h"
#include "services/GameAds.h"
#include "services/tracking/GameTracking.h"

KF_REGISTER_COMPONENT(OfferTime)

using namespace KFramework;

namespace {
std::string Upper(std::string s) {
    // The character goes in as unsigned char because std::toupper is undefined for negative
    // values, which bytes of accented letters can have. It works byte by byte.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}
} // namespace

void OfferTime::Awake() {
    BaseOfferUI::Awake();
    engine::Ref<OfferTime> self(this);
    if (buttonBuyAds) buttonBuyAds->onClick.AddListener([self] { if (self) self->OnBuyAds(); });
}

const ShopPackInfo* OfferTime::packageInfo() const { return MainOffer::PackInfo(mPackageName); }

// Builds the name of a clip from the panel's number: index 2 with "Show" gives "OfferPopup
// REWARD_2_Show". The clips have to follow this pattern to be found.
std::string OfferTime::ClipName(const char* what) const {
    return "OfferPopup REWARD_" + std::to_string(animIndex) + "_" + what;
}

void OfferTime::InitData(LevelOfferInfo& offer) {
    BaseOfferUI::InitData(offer);
    mClosing = false;
    levelOfferInfo = &offer;
    // Without a pack for the day the name stays empty and the ad button is hidden, so no claim can
    // start from this panel.
    const ShowOfferInfo* day = MainOffer::DayPack(offer.level);
    mCanShowAdsPack = day && day->canShowPriceAds;
    mPackageName = day ? day->packageName : std::string();
    if (buttonBuyAds) {
        buttonBuyAds->SetInteractable(mCanShowAdsPack);
        buttonBuyAds->GetGameObject()->SetActive(mCanShowAdsPack);
    }
}

void OfferTime::ShowItems(LevelOfferInfo& offer, size_t groups) {
    // Rebuilt on each call, so entries of an earlier offer do not end up in the claim. With 4
    // groups, a limit of 3 and 2 items, two groups are shown and two hidden.
    rewards.clear();
    for (size_t i = 0; i < RewardGroup.size(); ++i) {
        Reward_Group* group = RewardGroup[i].Get();
        if (!group) continue;
        // A layout with fewer items than groups hides the extra groups.
        const bool has = i < groups && i < offer.items.size();
        group->GetGameObject()->SetActive(has);
        if (!has) continue;
        if (const OfferRewardInfoItem* shown = group->SetData(offer.items[i], true)) rewards.push_back(*shown);
    }
}

void OfferTime::UpdatePriceText() {
    if (!mCanShowAdsPack || !textPriceAds) return;
    std::string text = Upper(engine::Localization::I().GetTranslation("Free"));
    const ShopPackInfo* pack = packageInfo();
    const GameData* data = GameData::I();
    // The count appears only when the pack costs two ads or more: one watched out of 3 adds "
    // 1/3", while a pack for a single ad shows just the word.
    if (pack && pack->priceAds >= 2 && data && data->IsLoaded())
        text += " " + std::to_string(data->GetAdsPromoPackWatched(mPackageName)) + "/" + std::to_string(pack->priceAds);
    textPriceAds->SetText(text);
}

void OfferTime::Show() {
    if (animation) animation->Play(ClipName("Show"));
    BaseOfferUI::Show();
    if (isUseCountdown && timeGroup) StartCoroutine(timeGroup->CRTick());
}

void OfferTime::OnCloseClick() {
    // A second tap while the hide clip plays is dropped; otherwise a second coroutine would close
    // the panel again.
    if (blockButtonEvent || mClosing) return;
    mClosing = true;
    if (animation) animation->Play(ClipName("Hide"));
    StartCoroutine(CRCloseAfterClip());
}

engine::Routine OfferTime::CRCloseAfterClip() {
    co_await engine::WaitSeconds(Reward_Claim::ClipLength(animation.Get(), ClipName("Hide")));
    mClosing = false;
    // The base version is called by name, since a plain OnCloseClick would come back to this
    // override and play the clip again.
    BaseOfferUI::OnCloseClick();
}

void OfferTime::OnBuyAds() {
    AudioManager::Play(MenuSoundIndex::CLICK);
    const std::string location = parentMenu() ? parentMenu()->UIIdentifier : std::string();
    const std::string item = rewards.empty() ? std::string() : std::string(EnumName(rewards.front().rewardType));
    engine::Ref<OfferTime> self(this);
    GameAds::ShowRewardAds(location, item, [self, location] {
        GameData* data = GameData::I();
        if (!self || !data || !data->IsLoaded() || !self->mCanShowAdsPack) return;
        // The watch is recorded before the claim is tried, so the ad just seen counts towards it.
        // When the claim is refused, only the price text and the saved data are updated.
        data->OnWatchAdsPromoPack(self->mPackageName);
        if (data->ClaimAdsPromoPack(self->mPackageName, location)) {
            for (const auto& group : self->RewardGroup)
                if (group) group->GetGameObject()->SetActive(true);
            if (self->buttonBuyAds) {
                self->buttonBuyAds->GetGameObject()->SetActive(false);
                self->buttonBuyAds->SetInteractable(false);
            }
            self->mCanShowAdsPack = false; // claimed: a second ad outcome changes nothing
            self->ApplyReward(self->rewards, eUnlockType::Ads);
            MainOffer::EndMainOffer();
            GameTracking::TrackShop(self->mPackageName);
        }
        // After a claim this returns at once, because the flag is already off; it matters for the
        // ads in between.
        self->UpdatePriceText();
        data->SetDataChanged(true);
        if (auto* ads = KFramework::Ads::AdsManager::I()) ads->SetDataChanged(true);
    });
}

engine::Routine OfferTime::CRApply(std::vector<OfferRewardInfoItem> entries, eUnlockType) {
    // The pack's claim granted it; the strip shows what it gave.
    isUseConfirmPopup = false;
    if (animation) animation->Play(ClipName("Hide"));
    co_await engine::WaitSeconds(Reward_Claim::ClipLength(animation.Get(), ClipName("Hide")));
    // The strip belongs to the popup and not to this panel, so it is looked up through the
    // parents. It is filled only once the hide clip is over.
    OfferPopup* popup = GetGameObject()->GetComponentInParent<OfferPopup>();
    if (popup && popup->Reward_Claim) popup->Reward_Claim->SetData(entries);
    else engine::Log::Error("Not found reward claim!");
}
