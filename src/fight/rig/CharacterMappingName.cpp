/*
 * Reads one hero's parts by slot and toggles them together; short lists and empty entries are
 * tolerated, so incomplete heroes work too.
 */
#include "fight/rig/CharacterMappingName.h"

engine::GameObject* CharacterMappingName::Part(ePartType type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(parts.size())) return nullptr;
    return parts[static_cast<size_t>(index)].Get();
}

void CharacterMappingName::SetActiveAll(bool active) const {
    for (const auto& part : parts)
        if (engine::GameObject* o = part.Get()) o->SetActive(active);
}
