#pragma once
// The item objects of a fighter model (a weapon, a prop) that some skill kits attach effects to.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class CharacterItemsData : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> arrayObjItems;
    KF_FIELDS(CharacterItemsData, arrayObjItems)

    // The item at the index; null for a negative index or one not below the item count.
    engine::GameObject* GetObjItem(int index) const;
};
