#pragma once
// Shows or hides every item object of the owner's model (its rig's arrayObjItems).
class BaseCharacter;

class OwnerItems {
public:
    static void Show(BaseCharacter* owner, bool shown);
};
