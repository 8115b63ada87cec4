#pragma once
// The hub's stats panel: the saved build's HP and damage, counted up or down after every change with an
// arrow that points the way the value went (green up, red down), the full-set bonus marker, and a bounce
// when a showcase completes a full set. Nothing changes before the first match; the first update after it
// counts from 0.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class EditHeroInfo : public engine::Component {
public:
    static constexpr float CountSeconds = 0.5f;
    static constexpr float BounceDelay = 0.75f;

    engine::Ref<engine::ui::Image> imgBg;
    engine::Ref<engine::ui::Text> textValueHp;
    engine::Ref<engine::ui::Image> imgArrowHpBg;
    engine::Ref<engine::ui::Image> imgArrowHp;
    engine::Ref<engine::ui::Text> textValueDmg;
    engine::Ref<engine::ui::Image> imgArrowDmgBg;
    engine::Ref<engine::ui::Image> imgArrowDmg;
    engine::Ref<engine::GameObject> objHolderBonus;
    // Hexadecimal RGB(A) digits without the "#".
    std::string hexColorGreenBg = "1E7B2E";
    std::string hexColorGreen = "5CFF7A";
    std::string hexColorRedBg = "7B1E1E";
    std::string hexColorRed = "FF6A5C";
    KF_FIELDS(EditHeroInfo, imgBg, textValueHp, imgArrowHpBg, imgArrowHp, textValueDmg, imgArrowDmgBg, imgArrowDmg,
              objHolderBonus, hexColorGreenBg, hexColorGreen, hexColorRedBg, hexColorRed)

    // The values shown now.
    int _backupValueHp = 0;
    int _backupValueDmg = 0;

    void UpdateUI(int valueHp, int valueDmg, bool canShowBonus);
    // One stat: counts the text from the shown value to the new one and points the arrow; backupValue
    // becomes value.
    void CheckCounterValueStat(engine::ui::Text* textValue, engine::ui::Image* imgArrowBg, engine::ui::Image* imgArrow,
                               int& backupValue, int value);
    // The full-set event: the panel shows the build (action) and bounces a little later.
    void EventFadeObjWhenMergePart(bool status, const std::function<void()>& action);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int mListen = 0;
};
