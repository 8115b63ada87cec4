/*
 * Works out which object pools a fighter needs and keeps the shared values of the running battle.
 * GetIntPoolDatas is the entry point: it walks the fighter's moves, skill and ultimate through the
 * file-local helpers, which meet again in AddPoolDataSkill for the pools nested inside a skill
 * object. Entries are appended in call order and duplicates are kept. Collecting also writes to
 * the fighter, so it is part of loading rather than a plain query. The current manager is held in
 * sInstance, set in Awake and released in OnDestroy, and the static helpers work without one.
 */
#include "fight/BattleManager.h"

#include <string>

#include "data/tables/BaseConfigHitData.h"
#include "data/tables/GameLoadData.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "fight/BattleMenu.h"
#include "fight/character/BaseCharacter.h"
#include "framework/ProcessState.h"
#include "skills/BaseSkill.h"

KF_REGISTER_COMPONENT(BattleManager)
KF_REGISTER_RESET(BattleManager::ResetForTests)

bool BattleManager::canSkipInterstitial = false;
bool BattleManager::isInCutSceneUltimate = false;

namespace {
// Adds a pool when it names one.
void AddPool(std::vector<KFramework::IntPoolData>& list, const KFramework::IntPoolData& data) {
    if (!data.namePoolObject.empty()) list.push_back(data);
}

// A combat move gives its hit effect; a bullet move gives its bullets and, where a bullet's
// template is itself a skill, that skill's pools too. For example, a bullet move with two named
// plain bullets and one named animation effect adds three entries.
void AddMovePools(std::vector<KFramework::IntPoolData>& list, const std::vector<HitDataPtr>& moves) {
    for (const HitDataPtr& move : moves) {
        // Empty slots in the move list are tolerated, and the effect loop below relies on this
        // check as well.
        if (!move) continue;
        if (const auto* combat = dynamic_cast<const ConfigHitDataCombat*>(move.get())) {
            AddPool(list, combat->hitEvent.effectHitData.intPoolData);
        } else if (const auto* bullet = dynamic_cast<const ConfigHitDataBullet*>(move.get())) {
            for (const KFramework::IntPoolData& entry : bullet->listBulletData) {
                AddPool(list, entry);
                if (const auto* skill = dynamic_cast<const BaseSkill*>(entry.TemplateData()))
                    BattleManager::AddPoolDataSkill(list, *skill);
            }
        }
        // Outside the type branches on purpose of reach: a move that is neither combat nor bullet
        // still contributes its animation effects.
        for (const EffectDataWithCheckTime& effect : move->listEffectAnim) AddPool(list, effect.intPoolData);
    }
}

// A skill's pool, its clips on the fighter's three slots of that kind, and its own pools; the skill object
// or null.
const BaseSkill* AddSkillPools(std::vector<KFramework::IntPoolData>& list, BaseCharacter& fighter,
                               const KFramework::IntPoolData& data, const char* slotPrefix) {
    // An unnamed entry means the fighter has no such skill: nothing is added and its slots stay as
    // they are.
    if (data.namePoolObject.empty()) return nullptr;
    list.push_back(data);
    const auto* skill = dynamic_cast<const BaseSkill*>(data.TemplateData());
    // The pool pushed above stays in the list even when its template is no BaseSkill; what is
    // skipped is the clips and the nested pools.
    if (skill == nullptr) return nullptr;
    std::vector<std::string> clips;
    std::vector<std::string> slots;
    // Clip i goes with slot i, so both lists must grow together. With the prefix "skil_" and two
    // phases the slots are skil_01 and skil_02; a fifth phase would not get one.
    for (size_t i = 0; i < skill->listAnimationInfo.size() && i < 3; ++i) {
        clips.push_back(skill->listAnimationInfo[i].nameAnim);
        slots.push_back(std::string(slotPrefix) + "0" + std::to_string(i + 1));
    }
    // The size is unsigned, so the subtraction relies on this test; five phases report two left
    // out.
    if (skill->listAnimationInfo.size() > 3)
        engine::Log::Warning("skill ", data.namePoolObject, ": ", skill->listAnimationInfo.size() - 3,
                             " phases past the three slots are not put on the fighter");
    // A big boss has no skill states, and its model carries only the boss's clips.
    if (!fighter.isBigBoss) fighter.SetAnimOverride(clips, slots);
    BattleManager::AddPoolDataSkill(list, *skill);
    return skill;
}
} // namespace

void BattleManager::ResetForTests() {
    sInstance.Reset();
    canSkipInterstitial = false;
    isInCutSceneUltimate = false;
}

void BattleManager::Awake() {
    // The last one created wins: a new map scene's battle replaces the old one.
    sInstance = engine::Ref<BattleManager>(this);
}

void BattleManager::OnDestroy() {
    // When a new battle has already replaced this one, its Awake ran before this call, and an
    // unconditional reset would drop the new instance.
    if (sInstance.Get() == this) sInstance.Reset();
}

// Sets the side's flag before raising the event, so a listener that reads the flag sees the new
// state. A null fighter does nothing; a fighter without a body transform still switches the
// backdrop, and listeners then receive a null transform.
void BattleManager::OpenOrHideUltimateBg(BaseCharacter* fighter, const glm::vec4& colour, bool status) {
    if (fighter == nullptr) return;
    engine::Transform* body = fighter->bodyTrans ? &fighter->BodyTransform() : nullptr;
    if (fighter->isNpc) {
        BattleMenu::IsUltimateP2 = status;
        BattleMenu::EventUpdateBlackSceenP2.Invoke(colour, status, body);
    } else {
        BattleMenu::IsUltimateP1 = status;
        BattleMenu::EventUpdateBlackSceenP1.Invoke(colour, status, body);
    }
}

glm::vec4 BattleManager::CurrentMapFogColor() {
    if (BattleManager* battle = I(); battle != nullptr && battle->currentMap) return battle->currentMap->backupMapFogColor;
    return glm::vec4(0.5f, 0.5f, 0.5f, 0.0f);
}

// The order is moves, boss extras, skill, ultimate, the two ultimate cut scenes, then the block
// effect. A fighter without animInfo gives an empty list and is left unchanged.
std::vector<KFramework::IntPoolData> BattleManager::GetIntPoolDatas(BaseCharacter& fighter) {
    std::vector<KFramework::IntPoolData> list;
    if (!fighter.animInfo) return list;
    const CharacterInfo& info = *fighter.animInfo;
    if (!fighter.isBigBoss) {
        AddMovePools(list, info.listConfigCombat);
    } else {
        // A big boss takes its moves from the shared table instead of its own info; its skill,
        // ultimate and block effect below still come from animInfo.
        AddMovePools(list, GameLoadData::listCurrentConfigCombatBigBoss);
        if (fighter.baseCutSceneBossIntro) list.push_back(*fighter.baseCutSceneBossIntro);
        if (fighter.baseCutSceneBossDead) list.push_back(*fighter.baseCutSceneBossDead);
        if (fighter.effectHitBigBossData) AddPool(list, fighter.effectHitBigBossData->intPoolData);
    }
    AddSkillPools(list, fighter, info.skillData, "skil_");
    // The backdrop colour is overwritten only when the ultimate's template is a BaseSkill;
    // otherwise the fighter keeps the colour it had.
    if (const BaseSkill* ultimate = AddSkillPools(list, fighter, info.ultimateData, "ultimate_"))
        fighter.colorUltimateBg = ultimate->colorUltimate;
    if (fighter.ultimateAdsCutSceneTimeLineData) list.push_back(*fighter.ultimateAdsCutSceneTimeLineData);
    if (fighter.ultimateCutSceneTimeLineData) list.push_back(*fighter.ultimateCutSceneTimeLineData);
    AddPool(list, info.blockEffect.intPoolData);
    return list;
}

void BattleManager::AddPoolDataSkill(std::vector<KFramework::IntPoolData>& list, const BaseSkill& skill) {
    for (const AnimationInfo& phase : skill.listAnimationInfo) {
        // A phase without hit events adds nothing, so its arrayEffectDatas are passed over too.
        if (phase.arrayHitEvents.empty()) continue;
        for (const HitEvent& hit : phase.arrayHitEvents) AddPool(list, hit.effectHitData.intPoolData);
        for (const EffectData& effect : phase.arrayEffectDatas) AddPool(list, effect.intPoolData);
    }
}
