#pragma once
// The battle tutorial ("Menu/TutorialBattleMenu"), pushed by the battle screen right after FIGHT in a
// tutorial fight. Three phases over three fights, kept in the saved step (0 to 3):
//   A (step 0): lesson 0 (its button's presses), then lesson 1 (the ultimate, performed);
//   B (step 1): lesson 2 (the ultimate by ad, without an ad), then the done popup, whose continuation starts
//               the fight again with FIGHT;
//   C (step 2): lesson 3 (its presses, counted every 3 s) under the enemy's attacks.
// Each lesson unlocks its one button (the battle screen's touch buttons 1, 4, 5 and 2) and counts presses in
// the per-frame step: a press counts on its first frame, the next only after every lesson button is let go.
//
// Decisions: the stick, locked for the lessons, is unlocked with the buttons at each phase end and in phase
// B's continuation (kept locked, nobody could walk for the rest of that fight). A tutorial closed before its
// phase ends (a knock-out in phase A) stops its routine, puts back the game mode and the forced ad, unlocks
// the controls and keeps the step, so the phase runs again in the next tutorial fight. Phase B in a big-boss
// fight continues as in any other fight.
#include <vector>

#include "data/record/RecordEnums.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/ui/TouchButton.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/OpenOrHideByTween.h"
#include "screens/tutorial/TutorialBattleInfo.h"

class TutorialBattleMenu : public KFramework::BaseUIMenu {
public:
    KFramework::OpenOrHideByTween eventAnimPopup;
    std::vector<engine::Ref<TutorialBattleInfo>> stepTutorialBattle;
    KF_FIELDS_DERIVED(TutorialBattleMenu, KFramework::BaseUIMenu, eventAnimPopup, stepTutorialBattle)

    // The battle screen's touch buttons of lessons 0 to 3.
    inline static const int LessonButtons[4] = {1, 4, 5, 2};
    static constexpr double CheckEverySeconds = 3.0;

    std::vector<engine::Ref<engine::ui::TouchButton>> touchButtonRigs;
    int mCounterInput = 0;
    int mStep = -1;
    bool mCanTouch = false;
    bool mCanTouchHold = false;
    bool mCanReleased = false;
    bool isDoneTutorialBattle = false;

    void Init(const KFramework::OptionalInitParams& initParams) override;
    void GetPosMasked();
    void CheckTouchButton();
    engine::Routine CheckTutorial();
    // The presses the current lesson asks for.
    int RequiredCount() const { return mRequired; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void ShowLesson(int index);
    void HideLesson(int index);
    bool AnyLessonButtonHeld() const;
    // Puts back what the lessons changed, when the phase did not get to its end.
    void RestoreAfterEarlyClose();
    engine::Routine PhaseA();
    engine::Routine PhaseB();
    engine::Routine PhaseC();
    void EndPhase();
    engine::Routine CR_EndPhase();

    int mRequired = 0;
    GameMode mBackupMode = GameMode::STORY;
    bool mRunning = false;
    engine::RoutineHandle mRoutine;
};
