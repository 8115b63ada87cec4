#pragma once
// The testing panel of the cheat menu: jump to a story level, open the offer, win and lose screens for it
// without playing, and re-import the offer table. The level is typed counted from 1; anything that is not a
// whole number of 1 or more means level 1. A screen that cannot be opened (no template yet) is logged and
// nothing else happens.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/ui/BaseUIComp.h"
#include "framework/ui/InitParams.h"

class ConfigOffer;

class OfferCheat : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::Button> buttonShowOffer;
    engine::Ref<engine::ui::Button> buttonShowOfferMain;
    engine::Ref<engine::ui::Button> buttonUpdateOfferConfig;
    engine::Ref<engine::ui::Button> buttonShowWin;
    engine::Ref<engine::ui::Button> buttonShowLose;
    engine::Ref<engine::ui::Button> buttonSetLevel;
    engine::Ref<engine::ui::InputField> inputOfferLevel;
    KF_FIELDS(OfferCheat, buttonShowOffer, buttonShowOfferMain, buttonUpdateOfferConfig, buttonShowWin, buttonShowLose,
              buttonSetLevel, inputOfferLevel)

    // The story level index (0-based) of a typed level number.
    static int LevelIndexOf(const std::string& text);
    // The index typed in inputOfferLevel.
    int GetLevel() const;

    void OnSetLevel();
    // Pushes "Popup/OfferPopup" with [const LevelOfferInfo*, empty callback].
    void OnShowOffer();
    void OnShowOfferMain();
    void OnShowWin();
    void OnShowLose();
    void OnUpdateOfferConfig();

protected:
    void Awake() override;

private:
    void ShowOffer(const std::shared_ptr<ConfigOffer>& table, const char* tableName);
    static bool TryPush(const std::string& identifier, const KFramework::OptionalInitParams& params);

    // The level offer table loaded when the panel was made: the one the re-import refreshes.
    std::shared_ptr<ConfigOffer> mConfigOffer;
};
