/*
 * Shows the limited-offer button with the offer's main prize and a countdown. Show decides from
 * the saved index, the end time and the claimed packs whether the button appears, and starts
 * CRTick. CRTick picks the prize view once, then rewrites the time every second until the end has
 * passed. mTick holds the running countdown so that the next Show can stop it.
 */
#include "economy/offers/HolderLimitedOffer.h"

#include "data/record/GameData.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/offers/MainOffer.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/ui/UIRoutineHost.h"

KF_REGISTER_COMPONENT(HolderLimitedOffer)

std::string HolderLimitedOffer::ToStr(const TimeSpan& left) { return MainOffer::CountdownText(left); }

const OfferRewardInfoItem* HolderLimitedOffer::GetOfferReward(const std::vector<OfferRewardInfo>& items,
                                                              OfferRewardType type) {
    // The first match in list order wins. The result points into `items`, so that list must
    // outlive it.
    for (const auto& item : items)
        for (const auto& entry : item.rewards)
            if (entry.rewardType == type) return &entry;
    return nullptr;
}

void HolderLimitedOffer::ShowButton(bool on) {
    if (buttonTransform) buttonTransform->SetActive(on);
}

void HolderLimitedOffer::Show() {
    const GameData* data = GameData::I();
    const auto& offers = ConfigDataManager::configOfferMain;
    // Stopped before any decision, so repeated calls never leave two countdowns running and a
    // hidden button has none.
    mTick.Stop();
    if (!data || !data->IsLoaded() || !offers) return ShowButton(false);
    const OfferMainSave& save = data->Data().offerMainSave;
    // A negative index matches neither branch and ends at the final ShowButton(false).
    if (save.index >= 0 && static_cast<size_t>(save.index) < offers->records.size()) {
        const LevelOfferInfo& offer = offers->records[static_cast<size_t>(save.index)];
        const ShowOfferInfo* pack = MainOffer::DayPack(offer.level);
        // The button needs all three: time left, a pack for the offer's level, and that pack
        // unclaimed.
        if (save.endTime() > MainOffer::LocalNow() && pack && !MainOffer::IsPackClaimed(pack->packageName)) {
            ShowButton(true);
            // The countdown runs on the shared host, not on this component, so it is given a Ref
            // and has to test for itself whether the holder still exists.
            mTick = KFramework::UIRoutineHost::I()->StartCoroutine(CRTick(engine::Ref<HolderLimitedOffer>(this)));
            return;
        }
    } else if (save.index >= 0) {
        // An index past the table: the countdown's first step hides the button.
        mTick = KFramework::UIRoutineHost::I()->StartCoroutine(CRTick(engine::Ref<HolderLimitedOffer>(this)));
        return;
    }
    ShowButton(false);
}

engine::Routine HolderLimitedOffer::CRTick(engine::Ref<HolderLimitedOffer> self) {
    const GameData* data = GameData::I();
    const auto& offers = ConfigDataManager::configOfferMain;
    if (!self || !data || !data->IsLoaded()) co_return;
    const int index = data->Data().offerMainSave.index;
    // Show also starts this routine for an index past the table, so the range is tested here
    // before the record is read.
    if (!offers || index < 0 || static_cast<size_t>(index) >= offers->records.size()) {
        self->ShowButton(false);
        co_return;
    }
    const LevelOfferInfo& offer = offers->records[static_cast<size_t>(index)];
    // A hero is preferred to a part. With neither, prize stays null and the first view is shown
    // without new data.
    const OfferRewardInfoItem* prize = GetOfferReward(offer.items, OfferRewardType::Char);
    if (!prize) prize = GetOfferReward(offer.items, OfferRewardType::Part);
    // The view of the prize's kind shows it (the first view when none is of that kind); the others hide.
    size_t shown = 0;
    // With views of type Part, Char and a hero prize, `shown` becomes 1.
    for (size_t i = 0; prize && i < self->holderReward.size(); ++i)
        if (self->holderReward[i] && self->holderReward[i]->type == prize->rewardType) {
            shown = i;
            break;
        }
    for (size_t i = 0; i < self->holderReward.size(); ++i) {
        BaseRewardUI* view = self->holderReward[i].Get();
        if (!view) continue;
        view->GetGameObject()->SetActive(i == shown);
        // The fallback view may be of another kind, so the prize is passed only to part and hero
        // views.
        if (i == shown && prize && (view->type == OfferRewardType::Part || view->type == OfferRewardType::Char))
            view->SetData(*prize);
    }
    if (self->ImgProgressBigBossBG) self->ImgProgressBigBossBG->SetActive(true);
    for (;;) {
        // Tested on every pass, because the holder can be destroyed during the one-second wait.
        if (!self) co_return;
        const GameData* current = GameData::I();
        if (!current || !current->IsLoaded()) co_return;
        // Read each tick: the stored end is kept with its kind, so it reads in the zone of now.
        const DateTime end = current->Data().offerMainSave.endTime();
        const DateTime now = MainOffer::LocalNow();
        if (self->textTime) self->textTime->SetText(ToStr(end - now));
        // The comparison is strict: at exactly the end time the text shows zero left and one more
        // pass follows.
        if (now > end) {
            if (self->ImgProgressBigBossBG) self->ImgProgressBigBossBG->SetActive(false);
            if (GameData* d = GameData::I(); d && d->IsLoaded()) {
                // The flag is written straight into the save data, so the change is marked
                // explicitly on the next line.
                d->Data().offerMainSave.isLastChangeShowed = true;
                d->SetDataChanged(true);
            }
            co_return;
        }
        co_await engine::WaitSeconds(1.0f);
    }
}

// Reads the button's own active flag, so it can be true while a parent is hidden.
bool HolderLimitedOffer::ButtonShown() const { return buttonTransform && buttonTransform->ActiveSelf(); }
