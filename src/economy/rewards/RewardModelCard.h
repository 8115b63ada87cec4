#pragma once
// The base of the views that show a hero or one of its parts. With a model view set (`partModel`, a part worn
// on the empty rig; `charModel`, a whole dressed hero) the part or hero is drawn as its model inside the
// card's frame. The model object is a direct child of the view, switched off in the template until the first
// part or hero is shown, so a view that never shows one builds no rig; a part given while the view is hidden
// is built when the view shows. Without a model view, or when the model cannot be built, the card shows the
// picture of the part's slot (a hero's avatar). The frame takes the rarity's colour and the
// label the name either way. The views work out what to show (which part, which hero, which placement
// record) and keep it for the caller.
#include <string>

#include "data/tables/TableEnums.h"
#include "economy/rewards/BaseRewardUI.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fight/rig/ShowCharItem.h"
#include "fight/rig/ShowPartItem.h"

struct ConfigPart;
struct ConfigCharacter;

class RewardModelCard : public BaseRewardUI {
public:
    engine::Ref<engine::ui::Image> imgModel;
    engine::Ref<engine::ui::Image> imgFrame;
    engine::Ref<engine::ui::Text> textName;
    engine::Ref<ShowPartItem> partModel;
    engine::Ref<ShowCharItem> charModel;
    KF_FIELDS_DERIVED(RewardModelCard, BaseRewardUI, imgModel, imgFrame, textName, partModel, charModel)

    // The part or hero shown now; -1 before anything was shown.
    int ShownPartId() const { return mShownPartId; }
    int ShownCharacterId() const { return mShownCharacterId; }
    // The part or hero is drawn as its model (not as the slot picture).
    bool ShowsModel() const { return mShowsModel; }

    // Sways the part (its model, else the picture) until CheckKillRotatePart (the reward popup turns a won
    // part this way).
    void StartSway();
    void CheckKillRotatePart();
    bool IsSwaying() const;

    static std::string PartSprite(ePartType type);
    static std::string RaritySprite(eRarity rarity);

protected:
    void OnEnable() override;
    void ShowPart(const ConfigPart& part, const ConfigCharacter* owner);
    void ShowCharacter(const ConfigCharacter& character);

    int mShownPartId = -1;
    int mShownCharacterId = -1;

private:
    // Switches the picture and the two model views to the one that shows now.
    void ShowOnly(bool picture, bool part, bool character);

    bool mShowsModel = false;
    // A part given while the view was hidden (and whether it was to sway), shown by OnEnable.
    bool mModelPending = false;
    bool mSwayPending = false;
};
