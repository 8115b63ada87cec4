#pragma once
// The table assets the game loads, in a fixed order: a fuzz input's first byte picks one (the seed script,
// scripts/fuzz-corpus.py, writes the same order).
#include <tuple>

#include "data/tables/CharacterInfo.h"
#include "data/tables/CharacterPower.h"
#include "data/tables/ConfigDataManager.h"

namespace fuzz {

using TableTypes = std::tuple<ConfigOffer, ConfigOffer, ConfigShowOffer, ConfigFighter, ConfigCharacters, ConfigMap,
                              ConfigAI, ConfigBigBossAI, ConfigBigBossInfo, ConfigDailyReward, ConfigBooster,
                              ConfigSoundCharacter, ConfigIntroAnimationCharacter, ConfigBattlePassNew,
                              ConfigShowNpcOnMatch, ConfigDailyTask, ConfigMoveCoin, ConfigPosAndSizePartUI,
                              ConfigFightGift, ConfigUpLevelNpc, CharacterInfo, CharacterPower>;

// Calls fn(T*) (a null pointer of the chosen type) for the kind-th table type.
template <class Fn, size_t I = 0> void WithTableType(size_t kind, Fn&& fn) {
    if constexpr (I < std::tuple_size_v<TableTypes>) {
        if (kind == I) fn(static_cast<std::tuple_element_t<I, TableTypes>*>(nullptr));
        else WithTableType<Fn, I + 1>(kind, std::forward<Fn>(fn));
    }
}

} // namespace fuzz
