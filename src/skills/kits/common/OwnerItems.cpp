/*
 * Sets the active state of the owner's item objects in one pass, skipping empty references and
 * doing nothing without an owner or item data.
 */
#include "skills/kits/common/OwnerItems.h"

#include "fight/character/BaseCharacter.h"
#include "fight/rig/CharacterItemsData.h"

void OwnerItems::Show(BaseCharacter* owner, bool shown) {
    CharacterItemsData* items = owner ? owner->characterItems.Get() : nullptr;
    if (items == nullptr) return;
    for (const engine::Ref<engine::GameObject>& item : items->arrayObjItems)
        if (engine::GameObject* o = item.Get()) o->SetActive(shown);
}
