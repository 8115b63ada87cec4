#pragma once
// The game's own analytics events on top of the tracking manager: one static operation per event, each
// building its parameters from the run state at the moment of the call. The scene's tracking object is a
// GameTracking, so TrackingManager::I() reaches this one.
//
// The level-end event reads the fight that is ending through BattleState, which the battle fills in (the
// fight sits above this folder); without it, or when it answers none (no opponent fighter), nothing is sent.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/record/RecordEnums.h"
#include "services/tracking/TrackingManager.h"

// What the level-end event reads of the fight that is ending.
struct BattleTrackingState {
    std::vector<BoosterType> boosters; // this fight's boosters, in their list order
    float playTime = 0.0f;             // seconds of fighting
    float playerHp = 0.0f;
    float playerMaxHp = 0.0f;
    float opponentHp = 0.0f;
    float opponentMaxHp = 0.0f;
    int counterInputAtk = 0;
    int counterInputSkill = 0;
    int counterInputUltimate = 0;
    int playerHitOpponent = 0;
    int opponentHitPlayer = 0;
    int npcAi = 0; // the AI index the opponent fights with
};

class GameTracking : public TrackingManager {
public:
    // The item type of the rewarded ad now asked for or shown (set by the rewarded-ad flow).
    inline static std::string ADS_REWARD_TIEM_TYPE;
    // The fight that is ending; none when the battle has no opponent fighter.
    inline static std::function<std::optional<BattleTrackingState>()> BattleState;

    static void TrackPlay();
    // result: "win", "lose" or "exit".
    static void TrackEnd(const std::string& result);
    static void TrackUnlockCharacter(int id, eUnlockType type, const std::string& location);
    static void TrackUnlockPart(int id, eUnlockType type, const std::string& location);
    static void TrackDailyReward(int day);
    static void TrackMission(int id);
    static void TrackSkip();
    static void TrackUseBooster(BoosterType type, int use);
    static void TrackReachBattlePass();
    static void TrackClaimBattlePass(bool special, const std::string& tier, const std::string& season);
    static void TrackTutorialStep();
    static void TrackLoseAndWinBattleWithValueNpc();
    static void TrackShop(const std::string& packName);
    static void TrackButtonFullKi();
    static void TrackButtonSatellite();
    static void TrackFightGift(RewardType type);
    // Hooks that send nothing.
    static void TrackButtonClick(const std::string& /*buttonName*/, const std::string& /*location*/) {}
    static void TrackDifficult(const std::string& /*menuName*/) {}
    static void ShowDelogTrack(const ParameterMap& /*parameters*/) {}

    // The saved build as one number: body x 1e9 + head x 1e6 + right hand x 1e3 + right foot.
    static int64_t PartsId();
    // The story level being played or next to play (story progress + 1).
    static int Level();

    void TrackAdsReady(AdsType type, std::optional<ParameterMap> parameters) override;
    void TrackAdsView(AdsType type, std::optional<ParameterMap> parameters) override;

    static void ResetForTests();

private:
    static void AddRewardedParameters(AdsType type, std::optional<ParameterMap>& parameters);
    // "sub_level", "name_boss" and, outside a big-boss fight, "difficulty".
    static void AddLevelParameters(ParameterMap& parameters);
};
