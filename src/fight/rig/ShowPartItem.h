#pragma once
// One part shown alone in a menu cell or popup: a copy of the rig template "Char_Empty" under the turning
// holder, every part hidden but the one shown, placed by the part-pose table and swaying back and forth.
#include <string>

#include "data/tables/ConfigPosAndSizePartUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "fight/rig/SkinMapping.h"
#include "framework/ui/BaseUIComp.h"

class ShowPartItem : public KFramework::BaseUIComp {
public:
    inline static const std::string TemplateName = "Char_Empty";

    engine::Ref<engine::GameObject> holderPart;
    engine::Ref<engine::GameObject> holderRotate;
    KF_FIELDS(ShowPartItem, holderPart, holderRotate)

    engine::GameObject* _objPart() const { return mObjPart.Get(); }
    SkinMapping* _skinMapping() const { return mSkinMapping.Get(); }
    engine::GameObject* transParent() const { return mTransParent.Get(); }

    void SetData(int partId, bool canPlayAnimRotate);
    void SetDataInWinPopup(int partId);
    // Stops the sway (without completing it) and faces the holder front again.
    void CheckKillRotatePart();

    // The pose of a part in a view (main menu or win screen), looked up in order: the part's special pose,
    // the weapon pose when the part sits under "Weapon_Arm", the animal pose for an other part, the type's
    // pose. Null when none matches.
    static const ConfigPosAndSizePartUIRecord* FindPose(const ConfigPosAndSizePartUI& table, const ConfigPart& part,
                                                        bool underWeaponArm, bool inWinPopup);

protected:
    void Awake() override;

private:
    void MakeModel(bool noShadows);
    void Show(int partId, bool inWinPopup, bool rotate);
    // The endless back-and-forth turn of the holder, from the front.
    void StartSway();

    engine::Ref<engine::GameObject> mObjPart;
    engine::Ref<SkinMapping> mSkinMapping;
    engine::Ref<engine::GameObject> mTransParent;
};
