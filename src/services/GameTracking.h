#pragma once
// The game's analytics vocabulary on top of the tracking manager: one operation per game event, each
// building its parameters from the run state. The level-end report sends nothing yet and says so in the log.
#include <string>

#include "data/record/RecordEnums.h"

class GameTracking {
public:
    // The level-end event with "win", "lose" or "exit".
    static void TrackEnd(const std::string& result);
    // "DAILY_REWARD": "day" (1 for the first), "max_level" (the level).
    static void TrackDailyReward(int day);
    // "MISSION": "id" (the daily task's id).
    static void TrackMission(int id);
    // "CLAIM_BATTLE_PASS": "type" ("ads" when special, else "level"), "tier", "season".
    static void TrackClaimBattlePass(bool special, const std::string& tier, const std::string& season);
    // "FIGHT_GIFT": "type" (the reward type's name), "level".
    static void TrackFightGift(RewardType type);
    // "SHOP": "package" (the pack claimed for rewarded ads).
    static void TrackShop(const std::string& packName);
    // A hook of the game's buttons: it sends nothing.
    static void TrackButtonClick(const std::string& buttonName, const std::string& location);
};
