/*
 * Answers the record's requests with fixed neutral values or a logged error, and hands only the
 * clock on to a real source. Calls that take a continuation still run it, so the flow that waits
 * for an ad or a popup goes on.
 */
#include "data/record/RecordServicesLive.h"

#include "engine/core/Log.h"
#include "framework/time/TimeServer.h"
#include "framework/util/Utility.h"

namespace {
// The managers below are still being connected; until then a call is reported, never silently dropped.
void NotConnected(const char* what) { engine::Log::Error("record services: ", what, " is not connected yet"); }
} // namespace

void RecordServicesLive::CloudEarnVirtualCurrency(const std::string&, int, const std::string&,
                                                  const std::optional<TrackingParams>&) {
    NotConnected("TrackingManager::CloudEarnVirtualCurrency");
}
void RecordServicesLive::CloudSpendVirtualCurrency(const std::string&, int, const std::string&,
                                                   const std::optional<TrackingParams>&) {
    NotConnected("TrackingManager::CloudSpendVirtualCurrency");
}
void RecordServicesLive::TrackUnlockPart(int, eUnlockType, const std::string&) { NotConnected("GameTracking::TrackUnlockPart"); }
void RecordServicesLive::TrackUnlockCharacter(int, eUnlockType, const std::string&) {
    NotConnected("GameTracking::TrackUnlockCharacter");
}
void RecordServicesLive::PurchaseRemoveAds() { NotConnected("AdsManager::PurchaseRemoveAds"); }
// Queries return a fixed answer without logging; the error log is kept for calls that ask for an
// action.
bool RecordServicesLive::IsAdsRemoved() const { return false; }
void RecordServicesLive::ShowInter(std::function<void()> callBack, const std::string&, bool) {
    NotConnected("GameAds::ShowInter");
    // The callback runs before ShowInter returns, so a caller must have its state ready before
    // making the call. An empty callback is allowed.
    if (callBack) callBack();
}
void RecordServicesLive::AddBooster(int, int) { NotConnected("DailyRewardManager::AddBooster"); }
int RecordServicesLive::PlayedDay() const { return 0; }
void RecordServicesLive::CounterDailyTask(int) { NotConnected("DailyRewardManager::CounterDailyTask"); }
bool RecordServicesLive::GetClaimDailyTask(int) const { return false; }
int RecordServicesLive::BattlePassColumns() const { return 0; }
AdsPackSettings RecordServicesLive::AdsPackRemote() const { return {}; }
// No value means no price is known, which callers must keep apart from a price of 0.
std::optional<int> RecordServicesLive::AdsPackPrice(const std::string&) const { return std::nullopt; }
void RecordServicesLive::PushRewardPopup(std::vector<RewardData>, std::function<void()> action) {
    NotConnected("CanvasManager::Push(\"Popup/RewardPopup\")");
    // The rewards list is not used here; the action that would follow the popup's closing runs at
    // once, inside this call.
    if (action) action();
}

DateTime RecordServicesLive::Now() const {
    // The time server's clock comes first; the utility's current time serves while no server
    // instance exists.
    if (const KFramework::TimeServer* server = KFramework::TimeServer::I()) return server->CurrentDateTime();
    return KFramework::Utility::GetCurrentTime();
}
