#pragma once
// The battle builder of the loaded map scene, and the battle-wide values the fighters and skills share: the
// two fighters, the arena box, the cut-scene flag and the ultimate-backdrop switch. Loading a battle from the
// map (LoadBattle) comes with the arena; the pools a fighter needs (GetIntPoolDatas) are computed here so
// every loader fills them the same way.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/pool/IntPoolData.h"

class BaseCharacter;
class BaseSkill;

// An axis-aligned box: centre and size.
struct MapBounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    glm::vec3 Min() const { return center - 0.5f * size; }
    glm::vec3 Max() const { return center + 0.5f * size; }
};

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

    // Switches the ultimate backdrop of the fighter's side (P2 for a computer fighter, P1 for the player).
    static void OpenOrHideUltimateBg(BaseCharacter* fighter, const glm::vec4& colour, bool status);
    // The colour a closed ultimate backdrop fades back to: the current map's fog colour (a neutral grey until
    // the arena's map gives its own).
    static glm::vec4 CurrentMapFogColor();
    // Every pool the fighter needs in this battle, in the loader's order. Overrides the fighter's skill and
    // ultimate slots with its skills' clips and copies the ultimate's backdrop colour, as loading does.
    static std::vector<KFramework::IntPoolData> GetIntPoolDatas(BaseCharacter& fighter);
    // A skill object's hit-effect and effect pools.
    static void AddPoolDataSkill(std::vector<KFramework::IntPoolData>& list, const BaseSkill& skill);

    // Tears the battle down; the task completes when it is gone.
    virtual engine::Task<void> UnloadBattle();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    inline static engine::Ref<BattleManager> sInstance;
};
