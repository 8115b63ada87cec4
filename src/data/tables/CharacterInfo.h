#pragma once
// A fighter's animation and move set (asset "CharacterInfo/<key>"): its model, the clips of its base slots,
// its combo steps, the reaction clips its blows give the opponent, and the pools of its skills.
#include <string>
#include <vector>

#include "data/tables/BaseConfigHitData.h"
#include "data/tables/EffectData.h"
#include "engine/data/Reflect.h"
#include "framework/pool/IntPoolData.h"

class CharacterInfo {
public:
    // Slot counts of the opponent's reaction lists that one fighter's blows fill.
    static constexpr size_t MaxComboSteps = 5;
    static constexpr size_t HittedNormalCount = 7;
    static constexpr size_t HittedHardCount = 7;
    static constexpr size_t HittedSkillCount = 2;
    static constexpr size_t HittedUltimateCount = 2;
    static constexpr size_t WakeUpCount = 2;

    std::string linkCharacterPrefab;
    std::string idleAnim;
    std::string moveForwardAnim;
    std::string moveBackwardAnim;
    std::string jumpUpAnim;
    std::string jumpDownAnim;
    std::string blockAnim;
    std::vector<HitDataPtr> listConfigCombat;
    std::vector<std::string> listNameAnimHittedNormal;
    std::vector<std::string> listNameAnimHittedHard;
    std::vector<std::string> listNameAnimHittedSkill;
    std::vector<std::string> listNameAnimHittedUltimate;
    std::vector<std::string> listNameAnimWakeUp;
    KFramework::IntPoolData skillData;
    KFramework::IntPoolData ultimateData;
    std::string nameLinkUltimateCutSceneTimeLineData;
    std::string nameLinkUltimateCutSceneTimeLineBigBossData;
    EffectData blockEffect;

    KF_FIELDS(CharacterInfo, linkCharacterPrefab, idleAnim, moveForwardAnim, moveBackwardAnim, jumpUpAnim, jumpDownAnim,
              blockAnim, listConfigCombat, listNameAnimHittedNormal, listNameAnimHittedHard, listNameAnimHittedSkill,
              listNameAnimHittedUltimate, listNameAnimWakeUp, skillData, ultimateData,
              nameLinkUltimateCutSceneTimeLineData, nameLinkUltimateCutSceneTimeLineBigBossData, blockEffect)
};
