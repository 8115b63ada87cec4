#pragma once
// "Menu/BattlePassMenuNew": the battle pass of the shown season (the current big boss's, or the one just
// ended right after its boss was beaten). Columns are built from a column template once and kept for the
// run; a shorter season hides the extra ones. Each unlocked column gives its level gift for free and its ad
// gifts for one rewarded ad; claim-all takes every ready level gift; the grand reward costs one ad. The
// countdown runs to the season's end (UTC) and ends the season when it passes while the menu is open.
#include <string>
#include <vector>

#include "data/tables/ConfigBattlePassNew.h"
#include "framework/time/DateTime.h"
#include "economy/battlepass/ColumnGiftInfo.h"
#include "economy/battlepass/DataBattlePassNew.h"
#include "economy/battlepass/GrandRewardInfo.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "framework/ui/widgets/LocalizedText.h"

class BattlePassMenuNew : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Menu/BattlePassMenuNew";
    inline static const std::string Reason = "BattlePass";
    inline static const std::string AdsItem = "Claim BP Ads";
    inline static const std::string GrandItem = "Claim Grand Reward BP";

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Button> buttonBack;
    engine::Ref<engine::ui::Image> imgBgTopOut;
    engine::Ref<engine::ui::Image> imgRawTopFill;
    engine::Ref<engine::ui::RectTransform> columnParent; // where the column copies go (the scroll content)
    std::string columnGiftInfoItemPrefab;                 // the column template's resource path
    engine::Ref<engine::ui::Button> buttonLevelClaimAll;
    engine::Ref<engine::ui::RectTransform> imgColorSeason;
    engine::Ref<KFramework::LocalizedText> textNameBigBoss;
    engine::Ref<engine::ui::Button> buttonInfo;
    engine::Ref<engine::ui::CanvasGroup> imgContentInfo;
    engine::Ref<engine::GameObject> objLimitTime;
    engine::Ref<engine::ui::Text> textLimitTime;
    engine::Ref<GrandRewardInfo> areaGrandReward;
    std::vector<DataBattlePassNew> listDataBattlePass;
    std::string spriteDotBlue;
    std::string spriteDotYellow;
    KF_FIELDS_DERIVED(BattlePassMenuNew, KFramework::BaseUIMenu, eventAnimator, buttonBack, imgBgTopOut, imgRawTopFill,
                      columnParent, columnGiftInfoItemPrefab, buttonLevelClaimAll, imgColorSeason, textNameBigBoss,
                      buttonInfo, imgContentInfo, objLimitTime, textLimitTime, areaGrandReward, listDataBattlePass,
                      spriteDotBlue, spriteDotYellow)

    // The open menu, else the cached one, else null.
    static BattlePassMenuNew* I();
    // Columns of the shown season (0 before the menu was first built).
    static int LengthListConfig();

    std::vector<engine::Ref<ColumnGiftInfo>> listColumnGiftInfo;
    DataBattlePassNew currentDataBattlePass;
    const ConfigBattlePassNewRecord* lastConfig = nullptr;
    int lengthListConfig = 0;
    int currentLevelDot = 0;
    int shownSeason = 0;

    // [callback (UIAction)] or nothing.
    void Init(const KFramework::OptionalInitParams& initParams) override;
    void CheckSpawnColumnGifts();
    void UpdateUI();
    void OnClaimLevel(int column);
    void OnClaimAds(int column);
    void OnClaimAll();
    void OnClaimGrand();
    void OnInfo();
    void OnBack();
    bool IsGrandButtonShown() const { return areaGrandReward && areaGrandReward->ButtonShown(); }
    // "2d : 5h : 30m" (days only when at least one), "5h : 30m".
    static std::string LimitText(const TimeSpan& left);

protected:
    void Awake() override;

private:
    engine::Routine CRTick();
    void RefreshAfterClaim(int column);
    std::string SeasonName() const { return currentDataBattlePass.nameBigBoss; }

    KFramework::UIAction mAction;
    engine::RoutineHandle mCRTick;
    bool mLeaving = false;
};
