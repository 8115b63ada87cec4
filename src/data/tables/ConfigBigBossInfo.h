#pragma once
// The big bosses, in the order the story meets them (position = big-boss index), with the boss's moves, the
// clips it overrides on its own model and on the player's, and its pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/AssetRef.h"
#include "data/tables/BaseConfigHitData.h"
#include "data/tables/ZRDataTable.h"
#include "engine/data/Reflect.h"

class ConfigBigBossInfoRecord {
public:
    std::string nameBigBoss;
    std::string nameLinkBigBossPrefab;
    int32_t hp = 0;
    int32_t dmgNormal = 0;
    int32_t dmgHard = 0;
    int32_t rewardAmount = 0;
    std::string nameParentPartLink;
    MaterialRef matSkin;
    std::string titlePopup;

    ConfigBigBossInfoRecord() = default;
    ConfigBigBossInfoRecord(std::string nameBigBoss, std::string nameLinkBigBossPrefab, int32_t hp, int32_t dmgNormal,
                            int32_t dmgHard, int32_t rewardAmount, std::string nameParentPartLink, MaterialRef matSkin,
                            std::string titlePopup)
        : nameBigBoss(std::move(nameBigBoss)), nameLinkBigBossPrefab(std::move(nameLinkBigBossPrefab)), hp(hp),
          dmgNormal(dmgNormal), dmgHard(dmgHard), rewardAmount(rewardAmount),
          nameParentPartLink(std::move(nameParentPartLink)), matSkin(std::move(matSkin)),
          titlePopup(std::move(titlePopup)) {}

    KF_FIELDS(ConfigBigBossInfoRecord, nameBigBoss, nameLinkBigBossPrefab, hp, dmgNormal, dmgHard, rewardAmount,
              nameParentPartLink, matSkin, titlePopup)
};

// A clip swap: `animLink` replaces the clip of slot `animBase`.
struct BaseNameAnim {
    std::string animLink;
    std::string animOriginal;
    std::string animBase;

    KF_FIELDS(BaseNameAnim, animLink, animOriginal, animBase)
};

struct SpriteData {
    std::string nameSprite; // the boss's name
    SpriteRef sprite;

    KF_FIELDS(SpriteData, nameSprite, sprite)
};

class ConfigBigBossInfo : public ZRDataTable<ConfigBigBossInfoRecord> {
public:
    std::vector<HitDataPtr> listConfigCombatType01;
    std::vector<BaseNameAnim> arrayNameAnimBase;
    std::vector<BaseNameAnim> arrayNameAnimHittedNormal;
    std::vector<BaseNameAnim> arrayNameAnimHittedHard;
    std::vector<BaseNameAnim> arrayNameAnimHittedSkill;
    std::vector<BaseNameAnim> arrayNameAnimHittedUltimate;
    std::vector<BaseNameAnim> arrayNameAnimWakeUp;
    std::vector<SpriteData> listSpirteBigBossAvatar;
    std::vector<SpriteData> listSpirteBigBossEditHero;
    std::vector<SpriteData> listSpirteBigBossPopup;

    ConfigBigBossInfo() { primaryKeyName = "nameBigBoss"; }

    // First boss with that name, or null.
    const ConfigBigBossInfoRecord* GetByName(const std::string& nameBigBoss) const;
    // First sprite of the list whose name is the boss's, or null.
    static const SpriteData* FindSprite(const std::vector<SpriteData>& list, const std::string& nameBigBoss);

    KF_FIELDS_DERIVED(ConfigBigBossInfo, ZRDataTable<ConfigBigBossInfoRecord>, listConfigCombatType01,
                      arrayNameAnimBase, arrayNameAnimHittedNormal, arrayNameAnimHittedHard, arrayNameAnimHittedSkill,
                      arrayNameAnimHittedUltimate, arrayNameAnimWakeUp, listSpirteBigBossAvatar,
                      listSpirteBigBossEditHero, listSpirteBigBossPopup)
};
