/*
 * Forwards the record's calls to the singletons and static classes that handle tracking, ads,
 * daily rewards, remote settings, screens and time. The class keeps no state and looks its target
 * up at each call. Most calls use the manager directly, so it must exist by the time the record
 * calls; the clock and the reward popup have a fallback instead. A static initializer at the end
 * installs the factory through which the record obtains this class.
 */
#include "boot/RecordServicesLive.h"

#include <cstdint>

#include "boot/GameManager.h"
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "economy/DailyRewardManager.h"
#include "economy/battlepass/BattlePassMenuNew.h"
#include "engine/core/Log.h"
#include "framework/time/TimeServer.h"
#include "framework/ui/CanvasManager.h"
#include "framework/util/Utility.h"
#include "services/AdsManager.h"
#include "services/GameAds.h"
#include "services/remote/GameRemoteConfigSingleton.h"
#include "services/tracking/GameTracking.h"
#include "services/tracking/TrackingManager.h"

namespace {

// The record's extra parameters are counts ("max_level"): ints, unless one does not fit.
ParameterMap ToParameters(const std::optional<TrackingParams>& params) {
    // Absent and empty parameters both give an empty map here. The callers keep the two apart by
    // passing a null pointer when there were none.
    ParameterMap out;
    if (params)
        for (const auto& [key, value] : *params) {
            // Both limits are included: 40 is stored as a 32-bit int, while 3000000000 lies above
            // 2147483647 and keeps its original type.
            if (value >= INT32_MIN && value <= INT32_MAX) out.Set(key, static_cast<int32_t>(value));
            else out.Set(key, value);
        }
    return out;
}

KFramework::Ads::AdsManager* Ads() { return KFramework::Ads::AdsManager::I(); }

} // namespace

void RecordServicesLive::CloudEarnVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                                  const std::optional<TrackingParams>& additionalParams) {
    // The tracking manager receives a pointer to this local map, so the pointer is valid only
    // until the call returns.
    const auto parameters = ToParameters(additionalParams);
    TrackingManager::I()->CloudEarnVirtualCurrency(type, amount, reason, additionalParams ? &parameters : nullptr);
}

void RecordServicesLive::CloudSpendVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                                   const std::optional<TrackingParams>& additionalParams) {
    const auto parameters = ToParameters(additionalParams);
    TrackingManager::I()->CloudSpendVirtualCurrency(type, amount, reason, additionalParams ? &parameters : nullptr);
}

void RecordServicesLive::TrackUnlockPart(int partId, eUnlockType reason, const std::string& local) {
    GameTracking::TrackUnlockPart(partId, reason, local);
}

void RecordServicesLive::TrackUnlockCharacter(int characterId, eUnlockType reason, const std::string& local) {
    GameTracking::TrackUnlockCharacter(characterId, reason, local);
}

void RecordServicesLive::PurchaseRemoveAds() { Ads()->PurchaseRemoveAds(); }

bool RecordServicesLive::IsAdsRemoved() const { return Ads()->IsAdsRemoved(); }

void RecordServicesLive::ShowInter(std::function<void()> callBack, const std::string& location, bool forceShowAds) {
    GameAds::ShowInter(callBack, location, forceShowAds);
}

void RecordServicesLive::AddBooster(int index, int amount) { DailyRewardManager::I()->AddBooster(index, amount); }

int RecordServicesLive::PlayedDay() const { return DailyRewardManager::I()->PlayedDay(); }

void RecordServicesLive::CounterDailyTask(int index) { DailyRewardManager::I()->CounterDailyTask(index); }

bool RecordServicesLive::GetClaimDailyTask(int index) const {
    return DailyRewardManager::I()->GetClaimDailyTask(index);
}

// The battle-pass menu's column count (0 before the menu was first built).
int RecordServicesLive::BattlePassColumns() const { return BattlePassMenuNew::LengthListConfig(); }

AdsPackSettings RecordServicesLive::AdsPackRemote() const {
    const GameRemoteConfig* remote = GameRemoteConfigSingleton::I();
    // The values are matched by position, so their order here must follow AdsPackSettings. They
    // are read at each call, which lets a later configuration update take effect.
    return {remote->AdsPackFeatureAvailable, remote->AdsPackAvailableDay, remote->AdsPackHourLimit};
}

// An empty result means that there is no price table or that the table lacks this pack. A listed
// price of 0 is returned as 0 and is not the same as no price.
std::optional<int> RecordServicesLive::AdsPackPrice(const std::string& packName) const {
    const GameRemoteConfig* remote = GameRemoteConfigSingleton::I();
    if (!remote->AdsPackPrice) return std::nullopt;
    auto it = remote->AdsPackPrice->find(packName);
    if (it == remote->AdsPackPrice->end()) return std::nullopt;
    return it->second;
}

void RecordServicesLive::PushRewardPopup(std::vector<RewardData> rewards, std::function<void()> action) {
    // Counted before the rewards are moved into the popup's parameters, because the error line
    // below still needs the number.
    const size_t count = rewards.size();
    try {
        // The callback is copied, not moved, so the handler below can still run it when the push
        // fails. Only a UIError is handled here; other exceptions reach the caller.
        KFramework::CanvasManager::Push(GlobalInfo::UIRewardPopup,
                                        KFramework::InitParams{std::move(rewards), KFramework::UIAction(action)});
    } catch (const KFramework::UIError& e) {
        // The rewards are granted already; without the popup the caller's flow goes on at once.
        engine::Log::Error("reward popup (", count, " rewards) could not open: ", e.what());
        // Calling an empty std::function would throw, so a caller that passed no callback is left
        // out.
        if (action) action();
    }
}

DateTime RecordServicesLive::Now() const {
    // The time server's clock is preferred; the utility's current time serves only while no server
    // object exists.
    if (const KFramework::TimeServer* server = KFramework::TimeServer::I()) return server->CurrentDateTime();
    return KFramework::Utility::GetCurrentTime();
}

bool RecordServicesLive::IsInBattle() const { return GameManager::isInBattle; }

bool RecordServicesLive::CanShowRatePopup() const { return GameManager::canShowRatePopup; }

// The comma expression runs the registration and then yields true, which gives the static a value
// to hold. Only the factory is stored at that point: the object is made when the factory is
// called, so no manager is touched during static initialization.
[[maybe_unused]] static const bool kRecordServicesRegistered =
    (RecordServices::SetDefaultFactory([] { return std::make_shared<RecordServicesLive>(); }), true);
