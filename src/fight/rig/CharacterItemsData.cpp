/*
 * Looks up a model's item objects by index, answering null instead of reading outside the list.
 */
#include "fight/rig/CharacterItemsData.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(CharacterItemsData)

engine::GameObject* CharacterItemsData::GetObjItem(int index) const {
    if (index < 0 || index >= static_cast<int>(arrayObjItems.size())) return nullptr;
    return arrayObjItems[static_cast<size_t>(index)].Get();
}
