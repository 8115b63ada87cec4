/*
 * Looks up today's pack for a level, formats the time left and closes the offer after a claim. The
 * lookups answer null or false while the tables or the save are not loaded, so callers have to
 * test the result. DayPack can also write: a negative stored day is replaced by 0.
 */
#include "economy/offers/MainOffer.h"

#include <algorithm>
#include <cstdio>

#include "data/record/GameData.h"
#include "data/record/ShopPackCatalogue.h"
#include "data/tables/ConfigDataManager.h"
#include "economy/DailyRewardManager.h"
#include "economy/EconomyHubEvents.h"

const ShowOfferInfo* MainOffer::DayPack(const std::string& level) {
    const auto& table = ConfigDataManager::configShowOffer;
    const ConfigShowOfferRecord* cycle = table ? table->GetRecord(level) : nullptr;
    if (!cycle || cycle->listOfferInfo.empty()) return nullptr;
    int day = 0;
    if (DailyRewardManager* daily = DailyRewardManager::I()) {
        if (daily->dayOfferPack() < 0) daily->SetDayOfferPack(0);
        day = daily->dayOfferPack();
    }
    // A stored day past the end stays on the last pack: with 7 entries, day 9 becomes 6. The empty
    // list was turned away above, which keeps the upper bound at 0 or more.
    day = std::clamp(day, 0, static_cast<int>(cycle->listOfferInfo.size()) - 1);
    return &cycle->listOfferInfo[static_cast<size_t>(day)];
}

const ShopPackInfo* MainOffer::PackInfo(const std::string& packageName) {
    const ShopPackCatalogue* catalogue = ShopPackCatalogue::I();
    return catalogue ? catalogue->FindPack(packageName) : nullptr;
}

bool MainOffer::IsPackClaimed(const std::string& packageName) {
    const GameData* data = GameData::I();
    return data && data->IsLoaded() && data->GetPurchaseTime(packageName) > 0;
}

std::string MainOffer::CountdownText(const TimeSpan& left) {
    if (left.Ticks() <= 0) return "00:00:00";
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", left.Hours(), left.Minutes(), left.Seconds());
    return text;
}

void MainOffer::EndMainOffer() {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    OfferMainSave& save = data->Data().offerMainSave;
    save.boughtList.push_back(save.index);
    save.level = data->GetStoryModeProgress();
    save.isLastChangeShowed = true;
    // Start and end get the same past moment, so no running time is left on the local clock.
    const DateTime ended = LocalNow().AddDays(-1);
    save.SetStartTime(ended);
    save.SetEndTime(ended);
    save.needChangeOffer = true;
    save.countShow = 0;
    data->SetDataChanged(true);
    // Raised last, so listeners that read the save find the offer already ended.
    EconomyHubEvents::MainOfferEnded.Invoke();
}
