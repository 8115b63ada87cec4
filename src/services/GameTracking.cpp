/*
 * Turns game events into named analytics events. Each operation that sends builds a fresh JSON
 * object of parameters and passes it to Send, which forwards it to the tracking manager. No state
 * is kept between calls, and the level is read from the player record at the moment of the event.
 */
#include "services/GameTracking.h"

#include "data/record/GameData.h"
#include "data/tables/TableEnums.h"
#include "engine/core/Log.h"
#include "services/TrackingManager.h"

namespace {

// The story level being played or next to play; 1 before the record is loaded.
int Level() {
    // The record is tested for presence and loading before its progress is read. Progress counts
    // from zero here, so a progress of 4 reports level 5.
    const GameData* data = GameData::I();
    return data && data->IsLoaded() ? data->GetStoryModeProgress() + 1 : 1;
}

void Send(const std::string& name, const TrackingManager::ParameterMap& parameters) {
    // Without a tracking manager the event is dropped, so callers need no check of their own.
    if (TrackingManager* tracking = TrackingManager::I()) tracking->TrackEvent(name, parameters);
}

} // namespace

void GameTracking::TrackEnd(const std::string& result) {
    engine::Log::Info("tracking: level end '", result, "' not sent (the level-end event is not built yet)");
}

void GameTracking::TrackDailyReward(int day) {
    TrackingManager::ParameterMap p = TrackingManager::ParameterMap::object();
    p["day"] = day;
    p["max_level"] = Level();
    Send("DAILY_REWARD", p);
}

void GameTracking::TrackMission(int id) {
    TrackingManager::ParameterMap p = TrackingManager::ParameterMap::object();
    p["id"] = id;
    Send("MISSION", p);
}

void GameTracking::TrackClaimBattlePass(bool special, const std::string& tier, const std::string& season) {
    TrackingManager::ParameterMap p = TrackingManager::ParameterMap::object();
    p["type"] = special ? "ads" : "level";
    p["tier"] = tier;
    p["season"] = season;
    Send("CLAIM_BATTLE_PASS", p);
}

void GameTracking::TrackFightGift(RewardType type) {
    TrackingManager::ParameterMap p = TrackingManager::ParameterMap::object();
    // The type is sent as its name instead of its number, so the reported value does not depend on
    // the order of the enum.
    p["type"] = std::string(EnumName(type));
    p["level"] = Level();
    Send("FIGHT_GIFT", p);
}

void GameTracking::TrackShop(const std::string& packName) {
    TrackingManager::ParameterMap p = TrackingManager::ParameterMap::object();
    p["package"] = packName;
    Send("SHOP", p);
}

void GameTracking::TrackButtonClick(const std::string&, const std::string&) {}
