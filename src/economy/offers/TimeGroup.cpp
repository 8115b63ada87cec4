/*
 * Drives a countdown to the end of the main offer. CRTick rewrites the text once a second and,
 * when the end has passed, switches the look, records that in the save data and stops.
 */
#include "economy/offers/TimeGroup.h"

#include "data/record/GameData.h"
#include "economy/offers/MainOffer.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(TimeGroup)

std::string TimeGroup::ToStr(const TimeSpan& left) { return MainOffer::CountdownText(left); }

void TimeGroup::Style(bool lastChance) {
    mLastChance = lastChance;
    const auto& children = GetGameObject()->Children();
    if (children.size() > 0) children[0]->SetActive(!lastChance);
    if (children.size() > 1) children[1]->SetActive(lastChance);
}

void TimeGroup::SetCountdownStyle() { Style(false); }
void TimeGroup::SetLastChangeStyle() { Style(true); }

engine::Routine TimeGroup::CRTick() {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) co_return;
    // Read once, so an end time changed later is not seen until the routine is started again.
    const DateTime end = data->Data().offerMainSave.endTime();
    engine::Ref<TimeGroup> self(this);
    SetCountdownStyle();
    for (;;) {
        // The routine runs on another panel, so this group may be gone after a wait; test it
        // before touching members.
        if (!self) co_return;
        const DateTime now = MainOffer::LocalNow();
        if (textCountdown) textCountdown->SetText(ToStr(end - now));
        if (now > end) {
            SetLastChangeStyle();
            // The record is fetched again because many waits may have passed since the start.
            if (GameData* d = GameData::I(); d && d->IsLoaded()) {
                d->Data().offerMainSave.isLastChangeShowed = true;
                d->SetDataChanged(true);
            }
            co_return;
        }
        co_await engine::WaitSeconds(1.0f);
    }
}
