#pragma once
// `kfight --validate` for the economy's content: the daily, task and battle-pass tables against the screens
// that show them (one day item per day, one task row per task, one ad slot per ad gift, one season look per
// big boss), the rules the screens rely on (a task's part entry is a part or nothing, the special task counts
// the others, progress divisors and multipliers above 0, thresholds in order), and the sprites and terms the
// economy's screens name. Errors read "file: JSON path: message".
#include <string>
#include <vector>

class EconomyValidator {
public:
    // Appends every fault; true when there was none.
    static bool Validate(std::vector<std::string>& errors);
    // The templates the checks of sprites, terms and coin piles walk.
    static const std::vector<std::string>& Templates();
};
