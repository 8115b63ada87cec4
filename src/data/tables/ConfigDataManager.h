#pragma once
// Loads every tuning table once at start into static fields, where the whole game reads them for the rest of
// the run, and fills the per-character caches of GameLoadData in the same pass.
//
// A table that is missing or does not read is an error naming its file and JSON path; the load then reports
// failure to its caller instead of leaving the game half loaded.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/ConfigAI.h"
#include "data/tables/ConfigBattlePassNew.h"
#include "data/tables/ConfigBigBossAI.h"
#include "data/tables/ConfigBigBossInfo.h"
#include "data/tables/ConfigBooster.h"
#include "data/tables/ConfigCharacters.h"
#include "data/tables/ConfigDailyReward.h"
#include "data/tables/ConfigDailyTask.h"
#include "data/tables/ConfigFightGift.h"
#include "data/tables/ConfigFighter.h"
#include "data/tables/ConfigIntroAnimationCharacter.h"
#include "data/tables/ConfigMap.h"
#include "data/tables/ConfigMoveCoin.h"
#include "data/tables/ConfigOffer.h"
#include "data/tables/ConfigPosAndSizePartUI.h"
#include "data/tables/ConfigShowNpcOnMatch.h"
#include "data/tables/ConfigShowOffer.h"
#include "data/tables/ConfigSoundCharacter.h"
#include "data/tables/ConfigUpLevelNpc.h"
#include "data/tables/GameLoadData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "framework/singleton/SingletonMono.h"

// What a load ended with; `errors` holds one line per problem ("<file>: <JSON path>: <what>"). A missing or
// unreadable per-character asset does not stop the game: its character is dropped (CharacterInfo) or the
// asset cached as absent (CharacterPower, model template), each with its line in `errors` and again in
// `absentAssets`. `ok` is false only for the rest: a table, a base fighter template, the part controller.
struct ConfigLoadResult {
    bool ok = false;
    std::vector<std::string> errors;
    std::vector<std::string> absentAssets;
};

class ConfigDataManager : public KFramework::SingletonMono<ConfigDataManager> {
public:
    static std::shared_ptr<ConfigOffer> configOffer;
    static std::shared_ptr<ConfigOffer> configOfferMain;
    static std::shared_ptr<ConfigShowOffer> configShowOffer;
    static std::shared_ptr<ConfigFighter> configFighter;
    static std::shared_ptr<ConfigCharacters> configCharacters;
    static std::shared_ptr<ConfigMap> configMap;
    static std::shared_ptr<ConfigAI> configAI;
    static std::shared_ptr<ConfigBigBossAI> configBigBossAI;
    static std::shared_ptr<ConfigBigBossInfo> configBigBossInfo;
    static std::shared_ptr<ConfigDailyReward> configDailyReward;
    static std::shared_ptr<ConfigBooster> configBooster;
    static std::shared_ptr<ConfigSoundCharacter> configSoundCharacter;
    static std::shared_ptr<ConfigIntroAnimationCharacter> configIntroAnimationCharacter;
    static std::shared_ptr<ConfigBattlePassNew> configBattlePassNew;
    static std::shared_ptr<ConfigShowNpcOnMatch> configShowNpcOnMatch;
    static std::shared_ptr<ConfigDailyTask> configDailyTask;
    static std::shared_ptr<ConfigMoveCoin> configMoveCoin;
    static std::shared_ptr<ConfigPosAndSizePartUI> configPosAndSizePartUI;
    static std::shared_ptr<ConfigFightGift> configFightGift;
    static std::shared_ptr<ConfigUpLevelNpc> configUpLevelNpc;

    // Resource paths of the assets, in load order.
    static const std::vector<std::string>& TablePaths();
    // The heroes table, which nearly every caller needs loaded: throws std::logic_error when it is not.
    static const ConfigCharacters& Characters();
    // Where the per-character assets and templates live.
    static std::string CharacterInfoPath(const std::string& key) { return "CharacterInfo/" + key; }
    static std::string CharacterPowerPath(const std::string& key) { return "CharacterPower/" + key; }
    static std::string CharacterPrefabPath(const std::string& link) { return "Prefabs/Characters/Ver_Color/" + link; }
    static const char* IdlePartControlPath() { return "Animation/Controllers/Idle_Part_Control"; }

    // The display name of each part slot, by ePartType number (set in the start scene).
    std::vector<std::string> partNames = DefaultPartNames();
    static const std::vector<std::string>& DefaultPartNames();

    // Starts the load routine. `callBack` (may be empty) runs at the end of the frame in which loading
    // finished, with the result; a second Init after a successful load only waits for the end of the frame.
    void Init(std::function<void(const ConfigLoadResult&)> callBack);
    bool InitDone() const { return mInitDone; }

    static void LoadConfigShowNpcOnMatch();

    // Part previews: the target's local x and y become 0 (z kept), then the target moves in world space so that
    // the centre of its first shape's bounds (the part's drawn mesh) sits on the parent's position. A target
    // without a shape only gets the reset.
    static void UpdateCenter(engine::GameObject* target, engine::GameObject* parent);

    // Loads every table and fills the caches now (no frame waits): the routine's body, also used by tools,
    // the validator and tests. Every problem is reported, not only the first.
    static ConfigLoadResult LoadAll();
    // True when every table field is set.
    static bool AllTablesLoaded();

    // Clears every table and cache, and forgets the instance.
    static void ResetForTests();

private:
    engine::Routine CRLoad(std::function<void(const ConfigLoadResult&)> callBack);

    bool mInitDone = false;
    bool mLoading = false;
};
