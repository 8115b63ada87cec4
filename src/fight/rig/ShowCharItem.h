#pragma once
// A whole hero shown in a reward popup: a fresh copy of the hero's model for every SetData, dressed with all
// the hero's parts and its menu idle.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "fight/rig/SkinMapping.h"
#include "framework/ui/BaseUIComp.h"

class ShowCharItem : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::GameObject> holderChar;
    engine::Ref<engine::GameObject> holderRotate;
    KF_FIELDS(ShowCharItem, holderChar, holderRotate)

    engine::GameObject* _objPart() const { return mObjPart.Get(); }

    void SetData(int charId);

private:
    engine::Ref<engine::GameObject> mObjPart;
};
