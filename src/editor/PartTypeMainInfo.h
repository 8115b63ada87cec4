#pragma once
// One of the two part-type buttons beside the strip: it shows the icon and name of the type it leads to.
#include <vector>

#include "data/record/RecordEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ui/widgets/LocalizedText.h"

class PartTypeMainInfo : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> imgIconPartTile;
    engine::Ref<KFramework::LocalizedText> textContentPart;
    KF_FIELDS(PartTypeMainInfo, button, imgIconPartTile, textContentPart)

    // The icon of a type among the hub's four: body 0, hands 1, feet 2, head 3.
    static int IconIndex(ePartType partType);
    // Shows the type the button leads to from index (the next or the previous one).
    void UpdateUI(int index, bool isNext, const std::vector<std::string>& listSpriteParts);
};
