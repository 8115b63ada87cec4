#pragma once
// Effects lit one by one on the owner's bones (Vanguardo's and Plushor's ultimates): effect 0 on the body
// bone, every later one on the hand bone with its local scale x made positive, each at its record's offset
// as local position. They stay where a use left them until shown again; the end puts them back under the
// skill object at world position and Euler angles zero, hidden.
#include <cstdint>
#include <vector>

#include "skills/BaseSkill.h"

namespace engine {
class GameObject;
}

class BoneEffectRow {
public:
    // Shows effect `index` (which grows) while it is below the row's length; a missing bone leaves it hidden.
    static void ShowNext(const std::vector<EffectUltimateData>& row, int32_t& index, engine::GameObject* body,
                         engine::GameObject* hand);
    // Hidden where they stand.
    static void HideAll(const std::vector<EffectUltimateData>& row);
    // Back under `skillObject` at world position and Euler angles zero, hidden.
    static void PutBack(const std::vector<EffectUltimateData>& row, engine::GameObject* skillObject);
};
