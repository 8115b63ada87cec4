/*
 * Builds each event's parameters from the saved data and the fight flags in GlobalInfo, then
 * passes them to the tracking manager. Most events go through Send; level start and end use the
 * manager's own level calls and share AddLevelParameters. The ad overrides add their reward
 * parameters before handing over to the base class. Saved data is reached through LoadedData, so
 * each user has a fallback or sends nothing while it is not loaded. BattleState and
 * ADS_REWARD_TIEM_TYPE are set from outside and must be current before the calls that read them.
 */
#include "services/tracking/GameTracking.h"

#include <algorithm>
#include <cmath>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "data/tables/EnumNames.h"
#include "data/tables/TableEnums.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/ProcessState.h"

KF_REGISTER_RESET(GameTracking::ResetForTests)

namespace {

// Null both when there is no valid instance and when it has not loaded yet, so callers need a
// single check.
const GameData* LoadedData() {
    const GameData* data = GameData::IsInstanceValid() ? GameData::I() : nullptr;
    return data && data->IsLoaded() ? data : nullptr;
}

// Gates level start and end: in other modes, or before the data is loaded, neither is sent.
bool InStoryOrVersus() {
    const GameData* data = LoadedData();
    if (!data) return false;
    const GameMode mode = data->CurrentGameMode();
    return mode == GameMode::VERSUS || mode == GameMode::STORY;
}

bool InBigBossFight() { return GlobalInfo::canShowBigBoss; }

// The remaining health as a percentage of the maximum, taken up to the next whole number; 0 without a maximum.
int RemainPercent(float hp, float maxHp) {
    // Written as a negation so that a NaN maximum also gives 0, not only zero and negative ones.
    if (!(maxHp > 0.0f)) return 0;
    // The small subtraction keeps rounding noise just above a whole number from adding a point. 1
    // of 300 is 0.33 and becomes 1, so a fighter barely alive does not read as 0; 50 of 100 stays
    // 50.
    return static_cast<int>(std::ceil(static_cast<double>(hp) * 100.0 / static_cast<double>(maxHp) - 1e-9));
}

TrackingManager* Tracker() { return TrackingManager::I(); }

// Takes the map by value because TrackEvent needs one it can change: sinks may add to it.
void Send(const char* name, ParameterMap parameters) { Tracker()->TrackEvent(name, parameters); }

} // namespace

void GameTracking::ResetForTests() {
    ADS_REWARD_TIEM_TYPE.clear();
    BattleState = nullptr;
}

// Without loaded data the level is 1, the same as for a story progress of 0.
int GameTracking::Level() {
    const GameData* data = LoadedData();
    return data ? data->GetStoryModeProgress() + 1 : 1;
}

int64_t GameTracking::PartsId() {
    const GameData* data = LoadedData();
    if (!data || !data->CurrentCharacter()) return 0;
    const CharacterPartsSave& build = *data->CurrentCharacter();
    // Each id is widened before multiplying, since a body id of 3 times 1e9 already exceeds a
    // 32-bit int. Body 12, head 3, right hand 45 and right foot 6 give 12003045006; the parts stay
    // readable only while the head, hand and foot ids are below 1000.
    return int64_t(build.PartId(ePartType::Body)) * 1000000000LL + int64_t(build.PartId(ePartType::Head)) * 1000000LL +
           int64_t(build.PartId(ePartType::R_Hand)) * 1000LL + int64_t(build.PartId(ePartType::R_Foot));
}

void GameTracking::AddLevelParameters(ParameterMap& parameters) {
    parameters.Set("sub_level", 0);
    // The flag alone is not enough, as the boss record is dereferenced next; without either, the
    // name is sent as empty text so that the key is still present.
    const bool bigBoss = InBigBossFight() && GlobalInfo::currentBigBoss;
    parameters.Set("name_boss", bigBoss ? GlobalInfo::currentBigBoss->nameBigBoss : std::string());
    // Unlike the two keys above, this one can be missing: in a big-boss fight or without loaded
    // data it is not set.
    if (!InBigBossFight())
        if (const GameData* data = LoadedData())
            parameters.Set("difficulty", std::string(EnumName(data->GetDifficulty(data->CurrentGameMode()))));
}

void GameTracking::TrackPlay() {
    if (!InStoryOrVersus()) return;
    ParameterMap parameters;
    AddLevelParameters(parameters);
    Tracker()->CloudLevelStart(Level(), InBigBossFight() ? "big_boss" : "story", &parameters);
}

void GameTracking::TrackEnd(const std::string& result) {
    if (!BattleState) return;
    const std::optional<BattleTrackingState> fight = BattleState();
    if (!fight || !InStoryOrVersus()) return;
    // Booster names are joined with commas and no spaces; a fight without boosters sends empty
    // text.
    std::string boosters;
    for (BoosterType b : fight->boosters) {
        if (!boosters.empty()) boosters += ",";
        boosters += EnumName(b);
    }
    // remain_process is the opponent's health left, so a lower number means the player got
    // further, while remain_hp is the player's own.
    ParameterMap parameters{
        {"result", result},
        {"character", PartsId()},
        {"booster", boosters},
        {"revive", GlobalInfo::canShowReplay ? 0 : 1},
        {"play_time", fight->playTime},
        {"remain_process", RemainPercent(fight->opponentHp, fight->opponentMaxHp)},
        {"remain_hp", RemainPercent(fight->playerHp, fight->playerMaxHp)},
        {"input_counter_atk", fight->counterInputAtk},
        {"input_counter_skill", fight->counterInputSkill},
        {"input_counter_ultimate", fight->counterInputUltimate},
        {"player_hit_opponent", fight->playerHitOpponent},
        {"opponent_hit_player", fight->opponentHitPlayer},
    };
    // The level values are gathered in their own map and copied over. The first two are
    // dereferenced unchecked because AddLevelParameters sets them on every path; a new early
    // return there would break this. Difficulty is optional and therefore tested.
    ParameterMap level;
    AddLevelParameters(level);
    parameters.Set("sub_level", *level.Find("sub_level"));
    parameters.Set("name_boss", *level.Find("name_boss"));
    parameters.Set("npc_ai", fight->npcAi);
    if (const TrackingValue* difficulty = level.Find("difficulty")) parameters.Set("difficulty", *difficulty);
    // Only the exact text "win" counts as success; "lose" and "exit" both report false.
    Tracker()->CloudLevelEnd(Level(), InBigBossFight() ? "big_boss" : "story", result == "win", &parameters);
}

void GameTracking::TrackUnlockCharacter(int id, eUnlockType type, const std::string& location) {
    Send("UNLOCK_CHARACTER", {{"id", id}, {"type", UnlockTypeName(type)}, {"local", location}, {"level", Level()}});
}

void GameTracking::TrackUnlockPart(int id, eUnlockType type, const std::string& location) {
    Send("UNLOCK_PART", {{"id", id}, {"type", UnlockTypeName(type)}, {"local", location}, {"level", Level()}});
}

void GameTracking::TrackDailyReward(int day) { Send("DAILY_REWARD", {{"day", day}, {"max_level", Level()}}); }

void GameTracking::TrackMission(int id) { Send("MISSION", {{"id", id}}); }

// A big-boss fight takes precedence over the configured opponent; with neither, the event still
// goes out with an empty type.
void GameTracking::TrackSkip() {
    std::string type;
    if (InBigBossFight()) type = "bigboss";
    else if (GlobalInfo::currentConfigShowNpc)
        type = GlobalInfo::currentConfigShowNpc->bossType == eBossType::Boss ? "miniboss" : "normal";
    Send("SKIP", {{"type", type}, {"level", Level()}});
}

void GameTracking::TrackUseBooster(BoosterType type, int use) {
    const char* name = nullptr;
    switch (type) {
    case BoosterType::HP: name = "POWER_BOOST_HP"; break;
    case BoosterType::DMG: name = "POWER_BOOST_DMG"; break;
    case BoosterType::MP: name = "POWER_BOOST_KI"; break;
    case BoosterType::JS: name = "POWER_BOOST_JS"; break;
    // A booster type without an event name of its own sends nothing.
    default: return;
    }
    Send(name, {{"value", use}});
}

void GameTracking::TrackReachBattlePass() {
    const GameData* data = LoadedData();
    if (!data || !data->isEnableEventBP_New()) return;
    // The rows counted are those whose id is one below the boss index: index 3 counts id 2, while
    // 0 and 1 both count id 0.
    const int season = std::max(data->indexBigBoss() - 1, 0);
    int rows = 0;
    if (ConfigDataManager::configBattlePassNew)
        for (const auto& r : ConfigDataManager::configBattlePassNew->records) rows += r.id == season ? 1 : 0;
    // The tier is the season level held between 1 and the number of rows: with 30 rows, level 12
    // gives 12, level 45 gives 30 and level 0 gives 1. No rows is handled apart, because clamp
    // must not get an upper bound of -1.
    const int tier = rows == 0 ? 1 : std::clamp(data->levelCounterSeason() - 1, 0, rows - 1) + 1;
    std::string seasonName;
    // The table is indexed only after both bounds are checked; an index outside it leaves the
    // season name empty.
    if (const auto& bosses = ConfigDataManager::configBigBossInfo;
        bosses && data->indexBigBoss() >= 0 && static_cast<size_t>(data->indexBigBoss()) < bosses->records.size())
        seasonName = bosses->records[static_cast<size_t>(data->indexBigBoss())].nameBigBoss;
    Send("REACH_BATTLE_PASS", {{"tier", tier}, {"season", seasonName}});
}

void GameTracking::TrackClaimBattlePass(bool special, const std::string& tier, const std::string& season) {
    Send("CLAIM_BATTLE_PASS", {{"type", special ? "ads" : "level"}, {"tier", tier}, {"season", season}});
}

void GameTracking::TrackTutorialStep() {
    const GameData* data = LoadedData();
    Send("TUTORIAL", {{"step", data ? data->stepTutorialTrackStep() : 0}});
}

void GameTracking::TrackLoseAndWinBattleWithValueNpc() {
    const int streak = GlobalInfo::loseCounter;
    // A streak of 0 or 1 means no easing, and reduce_AI is then left out rather than sent as 0.
    if (streak <= 1) {
        Send("LOSE_BATTLE", {{"loss_hp", "0%"}, {"reduce_dmg", "0%"}});
        return;
    }
    // The opponent's easing ladder: 20 % at a streak of 2, 30 % at 3, 40 % from 4 on.
    const int step = std::min(streak, 4);
    // A streak of 7 is held at 4, which gives "40%" for both shares and "3" for reduce_AI.
    const std::string share = std::to_string(step * 10) + "%";
    Send("LOSE_BATTLE", {{"loss_hp", share}, {"reduce_dmg", share}, {"reduce_AI", std::to_string(step - 1)}});
}

void GameTracking::TrackShop(const std::string& packName) { Send("SHOP", {{"package", packName}}); }

void GameTracking::TrackButtonFullKi() {
    // Raised before sending, so the count includes this press.
    ++GlobalInfo::inputButtonFullKiCount;
    Send("INGAME_ADS", {{"type", "full_kii"}, {"level", Level()}, {"count", GlobalInfo::inputButtonFullKiCount}});
}

void GameTracking::TrackButtonSatellite() {
    ++GlobalInfo::inputButtonSatelliteCount;
    Send("INGAME_ADS", {{"type", "Satellite"}, {"level", Level()}, {"count", GlobalInfo::inputButtonSatelliteCount}});
}

void GameTracking::TrackFightGift(RewardType type) {
    Send("FIGHT_GIFT", {{"type", std::string(EnumName(type))}, {"level", Level()}});
}

// Takes the optional by reference, so a map created here reaches the caller; other ad types pass
// through untouched, even without a map.
void GameTracking::AddRewardedParameters(AdsType type, std::optional<ParameterMap>& parameters) {
    if (type != AdsType::RewardedVideo) return;
    if (!parameters) parameters = ParameterMap{};
    parameters->Set("type", ADS_REWARD_TIEM_TYPE);
    parameters->Set("level", Level());
}

void GameTracking::TrackAdsReady(AdsType type, std::optional<ParameterMap> parameters) {
    AddRewardedParameters(type, parameters);
    // The qualified name runs the base version; a plain call would come back to this override
    // without end.
    TrackingManager::TrackAdsReady(type, std::move(parameters));
}

void GameTracking::TrackAdsView(AdsType type, std::optional<ParameterMap> parameters) {
    AddRewardedParameters(type, parameters);
    TrackingManager::TrackAdsView(type, std::move(parameters));
}

KF_REGISTER_COMPONENT(GameTracking)
