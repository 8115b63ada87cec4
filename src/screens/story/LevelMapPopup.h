#pragma once
// The level map ("Popup/LevelMapPopup"), shown between a big boss's knock-out and the win screen: a page of
// big-boss nodes with the beaten ones greyed and the current one marked. A tap anywhere (or the back key)
// closes it and runs the action it was pushed with (element 0), once.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Button.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByAnimator.h"
#include "screens/story/LevelMap_BossItem.h"

class LevelMapPopup : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Popup/LevelMapPopup";
    static constexpr float HideSeconds = 0.4166564f;

    KFramework::OpenOrHideByAnimator eventAnimator;
    engine::Ref<engine::ui::Button> buttonTabToContinue;
    engine::Ref<engine::GameObject> groupProgress;
    engine::Ref<engine::GameObject> groupAllBoss;
    std::vector<engine::Ref<LevelMap_BossItem>> nodeBoss;
    std::vector<LevelMapData> listLevelMapData;
    KF_FIELDS_DERIVED(LevelMapPopup, KFramework::BaseUIMenu, eventAnimator, buttonTabToContinue, groupProgress,
                      groupAllBoss, nodeBoss, listLevelMapData)

    KFramework::UIAction mAction;

    // The number of nodes of a page (of the open or cached level map; 0 when there is none).
    static int lenthNodeBigBoss();

    void Init(const KFramework::OptionalInitParams& initParams) override;
    int GetStartIndexBigBoss() const;
    void HandleSafeChoice() override { OnTapToContinue(); }
    void OnTapToContinue();

protected:
    void Awake() override;
};
