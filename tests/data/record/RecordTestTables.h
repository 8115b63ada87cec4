#pragma once
// Small hand-made tables for the record tests: 30 heroes of six parts each (ids 0-179, hero = id / 6,
// slot = id % 6), so the default build 155-160 and the tutorial build 30-35 exist. Heroes 0-4 are Common,
// the rest Rare, except hero 20 (Epic) and hero 21 (Legendary). Every part is Coin-priced except hero 0's and
// hero 26's, which are Free.
#include <memory>

#include "data/tables/ConfigDataManager.h"

namespace recordtest {

inline ConfigPart MakePart(int id) {
    ConfigPart p;
    p.partId = id;
    p.characterId = id / 6;
    p.partType = static_cast<ePartType>(id % 6);
    p.hp = 100.0f + id;
    p.dmg = 10.0f + id % 6;
    p.energy = 10.0f;
    p.bonusPercentHp = 0.1f;
    p.bonusPercentDmg = 0.2f;
    const int hero = id / 6;
    p.rarity = hero < 5 ? eRarity::Common : hero == 20 ? eRarity::Epic : hero == 21 ? eRarity::Legendary : eRarity::Rare;
    p.unlockType = (hero == 0 || hero == 26) ? eUnlockType::Free : eUnlockType::Coin;
    p.unlockPrice = 100;
    p.isWeaponPart = (hero == 3 && (p.partType == ePartType::R_Hand || p.partType == ePartType::L_Hand));
    return p;
}

// Installs the tables; ConfigDataManager::ResetForTests() in TearDown removes them.
inline void InstallTables() {
    auto characters = std::make_shared<ConfigCharacters>();
    for (int hero = 0; hero < 30; ++hero) {
        ConfigCharacter c;
        c.characterId = hero;
        c.mappingId = 1000 + hero;
        c.mappingName = "Hero" + std::to_string(hero);
        characters->characters.push_back(c);
    }
    for (int id = 0; id < 180; ++id) characters->parts.push_back(MakePart(id));
    ConfigDataManager::configCharacters = characters;

    auto bosses = std::make_shared<ConfigBigBossInfo>();
    bosses->records.resize(3);
    ConfigDataManager::configBigBossInfo = bosses;

    auto upLevel = std::make_shared<ConfigUpLevelNpc>();
    for (auto rarity : {eRarity::Rare, eRarity::Epic})
        for (auto difficulty : {GameDifficult::EASY, GameDifficult::MEDIUM, GameDifficult::HARD}) {
            ConfigUpLevelNpcRecord r;
            r.rarity = rarity;
            r.difficulty = difficulty;
            r.percentUpNpc = 1.0f + 0.1f * (1 + static_cast<int>(rarity)) + 0.01f * static_cast<int>(difficulty);
            upLevel->records.push_back(r);
        }
    ConfigDataManager::configUpLevelNpc = upLevel;

    auto offers = std::make_shared<ConfigOffer>();
    offers->records.resize(4);
    ConfigDataManager::configOfferMain = offers;
}

} // namespace recordtest
