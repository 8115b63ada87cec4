#pragma once
// The battle builder of the loaded map scene, and the battle-wide values the fighters and skills share: the
// two fighters, the arena box, the cut-scene flag and the ultimate-backdrop switch. LoadBattle and
// UnloadBattle live in fight/arena/BattleManagerLoad.cpp; the pools a fighter needs (GetIntPoolDatas) are
// computed here so every loader fills them the same way.
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "fight/arena/MapBounds.h"
#include "fight/arena/MapInfo.h"
#include "framework/pool/IntPoolData.h"

class BaseCharacter;
class BaseSkill;

// Where the last LoadBattle stands: the callers wait only for the task, then read this.
enum class eBattleLoadStatus { None, Loading, Loaded, Failed };

class BattleManager : public engine::Component {
public:
    // The battle manager of the loaded battle, or null when no battle is loaded.
    static BattleManager* I() { return sInstance.Get(); }
    static void ResetForTests();

    // Cleared at every load; set after a rewarded ad so the next result-screen interstitial is skipped.
    static bool canSkipInterstitial;
    // A cinematic ultimate is playing.
    static bool isInCutSceneUltimate;

    engine::Ref<BaseCharacter> PlayerCharacter;
    engine::Ref<BaseCharacter> EnemyCharacter;
    // The arena; its minimum y is the floor under the fighters' shadows.
    MapBounds MapBound;
    // The map of this scene, and the anchor a big boss is created under (both set in the scene).
    engine::Ref<MapInfo> currentMap;
    engine::Ref<engine::GameObject> bossPosition;

    KF_FIELDS(BattleManager, currentMap, bossPosition)

    // The state of the last load, and when it failed the step (1-11) and the message (file and cause).
    eBattleLoadStatus LoadStatus() const { return mLoadStatus; }
    int LoadFailedStep() const { return mLoadFailedStep; }
    const std::string& LoadError() const { return mLoadError; }

    // Switches the ultimate backdrop of the fighter's side (P2 for a computer fighter, P1 for the player).
    static void OpenOrHideUltimateBg(BaseCharacter* fighter, const glm::vec4& colour, bool status);
    // The colour a closed ultimate backdrop fades back to: the current map's light colour (a neutral grey
    // without a map).
    static glm::vec4 CurrentMapFogColor();
    // Every pool the fighter needs in this battle, in the loader's order. Overrides the fighter's skill and
    // ultimate slots with its skills' clips and copies the ultimate's backdrop colour, as loading does.
    static std::vector<KFramework::IntPoolData> GetIntPoolDatas(BaseCharacter& fighter);
    // A skill object's hit-effect and effect pools.
    static void AddPoolDataSkill(std::vector<KFramework::IntPoolData>& list, const BaseSkill& skill);

    // Builds both fighters over several frames (the first step inside this call; ten end-of-frame waits, nine
    // against a big boss). The task runs on this manager and completes whether or not the load succeeded: a
    // failure is logged with its step and file and left in LoadStatus().
    engine::Task<void> LoadBattle();
    // Tears the battle down and unloads the map scene of GameManager's currentMap; the task completes when
    // the scene is gone and unused assets are freed. It runs on a host of its own, since this manager goes
    // with its scene.
    virtual engine::Task<void> UnloadBattle();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task<void> LoadSteps();
    // Runs one load step; false (with the failure recorded and logged) when it threw.
    bool RunLoadStep(int step, const std::function<void()>& body);
    void LoadStepStart();
    void LoadStepPlayer();
    void LoadStepEnemy();
    void LoadStepBind();
    void LoadStepBossCutScenes();
    void PlaceFighters();
    void StartWarmUp(BaseCharacter* fighter, bool adsUltimate);

    eBattleLoadStatus mLoadStatus = eBattleLoadStatus::None;
    int mLoadFailedStep = 0;
    std::string mLoadError;
    bool mBigBossBattle = false;
    std::vector<engine::RoutineHandle> mWarmUps;

    inline static engine::Ref<BattleManager> sInstance;
};
