#pragma once
// A fighter's name plate on the hub's VS screen: the hero's name, a plate as wide as the name plus a margin,
// and the boss mark of a boss level.
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/widgets/LocalizedText.h"

class PanelInfo_Hero : public KFramework::BaseUIComp {
public:
    static constexpr float NameMargin = 200.0f;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Text> textFighterName;
    engine::Ref<KFramework::LocalizedText> i2FighterName;
    engine::Ref<engine::GameObject> effectBoss;
    KF_FIELDS(PanelInfo_Hero, rectTransform, textFighterName, i2FighterName, effectBoss)

    // The plate shows the hero's name term; its width follows the name.
    void SetName(const std::string& nameTerm);
    void ShowBoss(bool show);
};
