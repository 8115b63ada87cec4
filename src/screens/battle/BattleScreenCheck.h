#pragma once
// `kfight --validate` checks of the battle screen's template: it needs at least six touch buttons, in the
// order the fight and the battle tutorial count on (KI, ATK, BLOCK, CHARGE, ULTIMATE, ULTIMATE_ADS).
#include <string>
#include <vector>

#include "engine/data/Json.h"

class BattleScreenCheck {
public:
    inline static const std::vector<std::string> ButtonOrder{"KI", "ATK", "BLOCK", "CHARGE", "ULTIMATE", "ULTIMATE_ADS"};

    // Checks one battle-screen template (`file` names it in the messages).
    static void CheckTemplate(const engine::Json& root, const std::string& file, std::vector<std::string>& errors);
};
