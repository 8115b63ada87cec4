#pragma once
// The hero-editor tutorial's overlay ("Menu/TutorialEditHeroMenu"), drawn over the hub: one item per lesson
// (first-run picks, FIGHT, body, part type, head, hand, foot), a pointing hand with its ring and a text
// bubble. The driver (GlobalInfo::CheckTutorialEditHero, EditHeroMenuTutorial.cpp) sets indexStep and the
// item's actions; eventCheckNextStepTutorial shows the item at indexStep. While canTouchScreen is set, a
// release of the primary pointer ends the current item (checked after the frame's updates, so a click on a
// button that ends it too runs the end action once).
#include <string>
#include <vector>

#include "data/record/GameEvent.h"
#include "data/record/RecordEnums.h"
#include "editor/TutorialEditHeroMenuItem.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByTween.h"

class TutorialEditHeroMenu : public KFramework::BaseUIMenu {
public:
    inline static const std::string Identifier = "Menu/TutorialEditHeroMenu";
    static constexpr float ItemFadeSeconds = 0.3f;
    static constexpr float BubbleLowY = 310.0f;
    static constexpr float BubbleHighY = 412.0f;

    KFramework::OpenOrHideByTween eventAnimTween;
    engine::Ref<engine::GameObject> currentItem;
    engine::Ref<engine::GameObject> imgBlock;
    std::vector<engine::Ref<TutorialEditHeroMenuItem>> arrayStepTutorial;
    engine::Ref<engine::ui::CanvasGroup> canvasHand;
    engine::Ref<engine::ui::RectTransform> rectTransHand;
    engine::Ref<engine::GameObject> vFX_Ring;
    KF_FIELDS_DERIVED(TutorialEditHeroMenu, BaseUIMenu, eventAnimTween, imgBlock, arrayStepTutorial, canvasHand,
                      rectTransHand, vFX_Ring)

    int indexStep = 0;
    bool canTouchScreen = false;
    engine::RoutineHandle mCR_ShowHand;

    // Shared across the run.
    inline static int counterChoosedPart = 0;
    inline static const std::vector<std::string> listStepPart = {"Pick your body", "Pick your hand", "Pick your leg",
                                                                 "Pick your head"};
    inline static std::vector<std::string> listRemoveStepPart;
    inline static engine::Ref<TutorialEditHeroMenuItem> currentStep;
    inline static GameEvent<> eventCheckNextStepTutorial{"eventCheckNextStepTutorial"};

    // The open (or cached) overlay, or null.
    static TutorialEditHeroMenu* I();
    // The part lesson of item `index` for a part type (setDoneTutorial: the last lesson), and the end of the
    // current item followed by the next one; the driver itself is GlobalInfo::CheckTutorialEditHero
    // (EditHeroMenuTutorial.cpp).
    static void GetTutorialPart(int index, ePartType partType, bool setDoneTutorial);
    static void CheckEventTutorialMenu();
    // The pick texts still to show, in their order.
    static std::vector<std::string> RemainingStepParts();
    static void ResetForTests();

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void CheckShowStepTutorial();
    void PlayAnimStep();
    // The item of a lesson, or null.
    TutorialEditHeroMenuItem* Item(int index) const;
    // Plays the hide transition (blocking input) and pops the overlay.
    void HideAndPop();
    // Starts the ring and the bubble rising into place after `bubbleDelay`.
    engine::Routine CRShowHand(float bubbleDelay);
    void StopRing();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void FadeItem(TutorialEditHeroMenuItem& item, float alpha, bool takesInput);
    int mListenNext = 0;
    double mSeenPress = -1.0;
};
