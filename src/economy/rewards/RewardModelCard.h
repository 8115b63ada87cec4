#pragma once
// The base of the views that show a hero or one of its parts. A part is drawn as a card: the picture of its
// slot, a frame in its rarity's colour and its name; a hero as its avatar and name. The views work out what to
// show (which part, which hero, which placement record) and keep it for the caller.
#include <string>

#include "data/tables/TableEnums.h"
#include "economy/rewards/BaseRewardUI.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

struct ConfigPart;
struct ConfigCharacter;

class RewardModelCard : public BaseRewardUI {
public:
    engine::Ref<engine::ui::Image> imgModel;
    engine::Ref<engine::ui::Image> imgFrame;
    engine::Ref<engine::ui::Text> textName;
    KF_FIELDS_DERIVED(RewardModelCard, BaseRewardUI, imgModel, imgFrame, textName)

    // The part or hero shown now; -1 before anything was shown.
    int ShownPartId() const { return mShownPartId; }
    int ShownCharacterId() const { return mShownCharacterId; }

    // Sways the picture gently until CheckKillRotatePart (the reward popup turns a won part this way).
    void StartSway();
    void CheckKillRotatePart();
    bool IsSwaying() const;

    static std::string PartSprite(ePartType type);
    static std::string RaritySprite(eRarity rarity);

protected:
    void ShowPart(const ConfigPart& part, const ConfigCharacter* owner);
    void ShowCharacter(const ConfigCharacter& character);

    int mShownPartId = -1;
    int mShownCharacterId = -1;
};
