/*
 * Runs the battle tutorial as a chain of coroutines: Init starts CheckTutorial, which picks a
 * phase by the saved step, and CR_EndPhase advances that step and gives the fight back. The phases
 * do not count input themselves; Update raises mCounterInput, and they wait for it to reach the
 * mRequired that ShowLesson set. mStep indexes the lesson panels and the lesson buttons alike, so
 * both lists must keep the same order. mRunning tells OnDisable whether a phase was cut short and
 * its changes must be undone.
 */
#include "screens/tutorial/TutorialBattleMenu.h"

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "fight/BattleManager.h"
#include "fight/BattleMenu.h"
#include "fight/ai/AIBossControl.h"
#include "fight/ai/AIControl.h"
#include "fight/character/BaseCharacter.h"
#include "fight/character/NpcBossControl.h"
#include "fight/character/NpcControl.h"
#include "fight/states/CharacterAtkComboState.h"
#include "fight/states/StateID.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/StartupScreen.h"
#include "screens/battle/InputUltimateAds.h"
#include "services/tracking/GameTracking.h"
#include "services/tracking/TrackingManager.h"

KF_REGISTER_COMPONENT(TutorialBattleMenu)

namespace {

BaseCharacter* Player() {
    BattleManager* b = BattleManager::I();
    return b ? b->PlayerCharacter.Get() : nullptr;
}

BaseCharacter* Enemy() {
    BattleManager* b = BattleManager::I();
    return b ? b->EnemyCharacter.Get() : nullptr;
}

void TrackStep(int step) {
    if (GameData* data = GameData::I()) data->SetStepTutorialTrackStep(step);
    GameTracking::TrackTutorialStep();
}

void TrackEvent(const std::string& name) {
    if (TrackingManager* tracking = TrackingManager::I()) tracking->TrackEvent(name);
}

// A dynamic_cast of a null pointer gives null, so a missing enemy and an enemy that is not an
// NpcControl both end as null here.
AIControl* EnemyAi() {
    auto* npc = dynamic_cast<NpcControl*>(Enemy());
    return npc ? npc->aiControl.Get() : nullptr;
}

// Both controls of the battle screen free again (the buttons, and the stick with them).
void UnlockControls() {
    BattleMenu* screen = BattleMenu::I();
    if (screen == nullptr) return;
    for (const auto& button : screen->touchButtonRigs)
        if (button) button->SetLocked(false);
    if (screen->touchDynamicJoyRigs) screen->touchDynamicJoyRigs->SetLocked(false);
}

void FaceEachOther() {
    if (BaseCharacter* p = Player()) p->UpdateFacingEnemy();
    if (BaseCharacter* e = Enemy()) e->UpdateFacingEnemy();
}

bool InState(BaseCharacter* fighter, StateID id) { return fighter != nullptr && fighter->stateID() == id; }

} // namespace

void TutorialBattleMenu::Init(const KFramework::OptionalInitParams& initParams) {
    if (KFramework::StartupScreen::isLoading) return;
    isDoneTutorialBattle = false;
    touchButtonRigs.clear();
    // A button missing on the battle screen is kept as an empty reference, so that entry i still
    // belongs to lesson i. Leaving it out would shift the later lessons to the wrong button.
    if (BattleMenu* screen = BattleMenu::I())
        for (int index : LessonButtons)
            touchButtonRigs.push_back(index < static_cast<int>(screen->touchButtonRigs.size()) ? screen->touchButtonRigs[index]
                                                                                               : engine::Ref<engine::ui::TouchButton>());
    BaseUIMenu::Init(initParams);
    eventAnimPopup.PlayAnimShow(nullptr, false);
    for (const auto& panel : stepTutorialBattle)
        if (panel && panel->canvasHolder) panel->canvasHolder->SetAlpha(0.0f);
    if (mRoutine) StopCoroutine(mRoutine);
    mStep = -1;
    mCanTouch = false;
    mRunning = true;
    mRoutine = StartCoroutine(CheckTutorial());
}

// Counts a press on the frame it starts. mCanTouch goes false while a lesson button tests true and
// comes back once none does, so a button seen over five frames as up, down, down, up, down takes
// the counter through 0, 1, 1, 1, 2.
void TutorialBattleMenu::Update() {
    if (KFramework::StartupScreen::isLoading || isDoneTutorialBattle) return;
    bool any = false;
    for (const auto& button : touchButtonRigs) {
        if (!button) continue;
        const bool test = mCanReleased ? button->IsReleasedThisFrame() : button->IsHeld();
        if (test && mCanTouch) ++mCounterInput;
        any = any || test;
    }
    mCanTouchHold = any;
    mCanTouch = !any;
}

bool TutorialBattleMenu::AnyLessonButtonHeld() const {
    for (const auto& button : touchButtonRigs)
        if (button && button->IsHeld()) return true;
    return false;
}

void TutorialBattleMenu::GetPosMasked() {
    if (mStep < 0 || mStep >= static_cast<int>(touchButtonRigs.size())) return;
    if (const auto& button = touchButtonRigs[mStep]) button->GetGameObject()->SetAsLastSibling();
}

void TutorialBattleMenu::CheckTouchButton() {
    for (int i = 0; i < static_cast<int>(touchButtonRigs.size()); ++i)
        if (touchButtonRigs[i]) touchButtonRigs[i]->SetLocked(i != mStep);
}

// mStep is set first because GetPosMasked and CheckTouchButton read it. A lesson without a panel
// still works: it takes one plain press.
void TutorialBattleMenu::ShowLesson(int index) {
    mStep = index;
    GetPosMasked();
    CheckTouchButton();
    TutorialBattleInfo* panel = index < static_cast<int>(stepTutorialBattle.size()) ? stepTutorialBattle[index].Get() : nullptr;
    if (panel) {
        if (panel->imgContentBg) {
            engine::Transform& bubble = panel->imgContentBg->GetTransform();
            engine::Tweens::Kill(panel->imgContentBg->GetGameObject());
            // The bubble starts at zero width and height, waits 0.5 s and then grows for 0.25 s,
            // so it is full size 0.75 s after the lesson opens, well after the panel's own 0.2 s
            // fade.
            bubble.SetLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));
            engine::Tweens::Scale(bubble, 1.0f, 0.25f)->SetDelay(0.5f).SetEase(engine::Ease::OutBack);
        }
        if (panel->canvasHolder) {
            engine::Tweens::Kill(panel->canvasHolder.Get());
            engine::UiTweens::Fade(*panel->canvasHolder, 1.0f, 0.2f)->SetEase(engine::Ease::Linear);
        }
    }
    // The count restarts, so presses from the previous lesson do not carry over. As mCanTouch
    // starts true, a button still held here would count at once in a press lesson, which is why
    // PhaseA waits for release before it opens lesson 1.
    mCanTouch = true;
    mCounterInput = 0;
    mCanReleased = panel && panel->isReleasedInputType;
    mRequired = panel ? panel->pressNumberTimes : 1;
}

void TutorialBattleMenu::HideLesson(int index) {
    TutorialBattleInfo* panel = index >= 0 && index < static_cast<int>(stepTutorialBattle.size()) ? stepTutorialBattle[index].Get() : nullptr;
    if (panel && panel->canvasHolder) {
        engine::Tweens::Kill(panel->canvasHolder.Get());
        engine::UiTweens::Fade(*panel->canvasHolder, 0.0f, 0.2f)->SetEase(engine::Ease::Linear);
    }
}

engine::Routine TutorialBattleMenu::CheckTutorial() {
    GameData* data = GameData::I();
    if (data == nullptr) co_return;
    // The mode must be saved before TRAINING replaces it, since both CR_EndPhase and
    // RestoreAfterEarlyClose put this copy back.
    mBackupMode = data->CurrentGameMode();
    data->SetCurrentGameMode(GameMode::TRAINING);
    const int step = data->stepTutorialBattle();
    if (step == 0) co_await PhaseA();
    else if (step == 1) co_await PhaseB();
    else co_await PhaseC();
    co_await CR_EndPhase();
}

engine::Routine TutorialBattleMenu::PhaseA() {
    ShowLesson(0);
    co_await engine::WaitUntil([this] { return mCounterInput >= mRequired; });
    mCanTouch = false;
    // In a big-boss fight the boss is made to attack after lesson 0, and lesson 1 opens once it is
    // idle again.
    if (GlobalInfo::canShowBigBoss)
        if (auto* boss = dynamic_cast<NpcBossControl*>(Enemy()); boss && boss->aiBossControl)
            if (CharacterAtkComboState* combo = boss->AtkComboStep(1)) boss->aiBossControl->ForceExecuteState(combo);
    HideLesson(0);
    TrackStep(5);
    co_await engine::WaitSeconds(0.2);
    co_await engine::WaitUntil([this] { return !AnyLessonButtonHeld(); });
    if (GlobalInfo::canShowBigBoss) co_await engine::WaitUntil([] { return InState(Enemy(), StateID::IdleStateID); });

    ShowLesson(1);
    co_await engine::WaitUntil([this] { return mCounterInput >= mRequired; });
    mCanTouch = false;
    TrackEvent("TUTORIAL_FIGHT1");
    TrackStep(6);
    co_await engine::NextFrame();
    BaseCharacter* player = Player();
    const StateID ultimate = player && player->ultimateCutSceneTimeLineData ? StateID::UltimateCutSceneTimeLineStateID
                                                                            : StateID::UltimateStateID;
    // The lambdas hold a pointer to a local, which stays valid across the waits because the local
    // lives in the coroutine's frame.
    const StateID* wanted = &ultimate;
    // Entering and leaving the state need separate waits. Waiting just for the player to be out of
    // the state could pass at once, because the ultimate may not have begun yet.
    co_await engine::WaitUntil([wanted] { return InState(Player(), *wanted); });
    HideLesson(1);
    co_await engine::WaitUntil([wanted] { return !InState(Player(), *wanted); });
    co_await engine::WaitSeconds(0.2);
    co_await engine::WaitUntil([this] { return !AnyLessonButtonHeld(); });
    TrackEvent("TUTORIAL_FIGHT2");
}

engine::Routine TutorialBattleMenu::PhaseB() {
    // Stays set for the length of this phase and is cleared at its end; RestoreAfterEarlyClose
    // clears it when the phase is cut short.
    GlobalInfo::canForceAdsState = true;
    ShowLesson(2);
    co_await engine::WaitUntil([this] { return mCounterInput >= mRequired; });
    mCanTouch = false;
    TrackStep(7);
    co_await engine::NextFrame();
    co_await engine::WaitUntil([] { return InState(Player(), StateID::UltimateAdsCutSceneTimeLineStateID); });
    HideLesson(2);
    co_await engine::WaitUntil([] { return !InState(Player(), StateID::UltimateAdsCutSceneTimeLineStateID); });
    co_await engine::WaitSeconds(0.2);
    co_await engine::WaitUntil([this] { return !AnyLessonButtonHeld(); });
    if (BattleMenu* screen = BattleMenu::I())
        if (auto* ads = dynamic_cast<InputUltimateAds*>(screen->inputButtonRigUltimateAds.Get()); ads && ads->imgAds)
            ads->imgAds->SetActive(true);
    GlobalInfo::canForceAdsState = false;
}

engine::Routine TutorialBattleMenu::PhaseC() {
    // ShowLesson follows 3 s later, but the lesson's button is freed now, before the first attack.
    // Presses made in that time do not count, because ShowLesson zeroes the counter.
    mStep = 3;
    GetPosMasked();
    CheckTouchButton();
    auto attack = [] {
        if (AIControl* ai = EnemyAi()) {
            ai->ForceChangeTask(TaskIndex::WantToAtk);
            ai->IdleStateThinking(true);
        }
    };
    attack();
    co_await engine::WaitSeconds(CheckEverySeconds);
    ShowLesson(3);
    // The count is looked at every 3 s, each time after sending the enemy in again.
    while (mCounterInput < mRequired) {
        co_await engine::WaitSeconds(CheckEverySeconds);
        attack();
    }
    // A pass of the loop sends the enemy in before the count is tested, so an attack task can
    // still be pending when the loop ends.
    if (AIControl* ai = EnemyAi()) ai->ForceStopTask();
    if (BaseCharacter* enemy = Enemy()) enemy->CroosFadeAnimation(enemy->nameAnimIdle, 0.1f, 0.0f, 0.0f);
    mCanTouch = false;
    HideLesson(3);
    co_await engine::WaitUntil([this] { return !AnyLessonButtonHeld(); });
    if (GameData* data = GameData::I()) TrackStep(data->stepTutorialTrackStep() + 1);
}

// The step is advanced before anything else, so the tests below see the new value: 1 after phase
// A, 2 after phase B, 3 when phase C ran from step 2.
engine::Routine TutorialBattleMenu::CR_EndPhase() {
    GameData* data = GameData::I();
    if (data) data->SetStepTutorialBattle(data->stepTutorialBattle() + 1);
    isDoneTutorialBattle = true;
    mRunning = false;
    BattleMenu* screen = BattleMenu::I();
    if (screen && screen->inputRig) screen->inputRig->GetGameObject()->SetAsFirstSibling();
    co_await engine::NextFrame();
    const GameMode backup = mBackupMode;
    if (data && data->stepTutorialBattle() == 2) {
        // Phase B ended: the done popup, whose continuation starts the fight again with FIGHT.
        for (BaseCharacter* f : {Player(), Enemy()})
            if (f) f->CroosFadeAnimation(f->nameAnimIdle, 0.1f, 0.0f, 0.0f);
        co_await engine::NextFrame();
        engine::Ref<TutorialBattleMenu> self(this);
        // The continuation may run after this coroutine has finished, so it holds the mode by
        // value and the menu through a reference that it tests before popping.
        KFramework::UIAction next = [self, backup] {
            for (BaseCharacter* f : {Player(), Enemy()})
                if (f) f->SetIsPause(true);
            if (GameData* d = GameData::I()) d->SetCurrentGameMode(backup);
            FaceEachOther();
            UnlockControls();
            BattleMenu::EventUpdateStartBattle.Invoke();
            if (self) KFramework::CanvasManager::PopSelf(self.Get(), true);
        };
        try {
            // On success the menu stays open until the continuation pops it. When Push fails or
            // throws, the continuation runs directly, so the fight is not left with its controls
            // locked.
            if (KFramework::CanvasManager::Push(GlobalInfo::UIDoneTutorialBattlePopup, KFramework::InitParams{next})) co_return;
        } catch (const std::exception& e) {
            engine::Log::Error("battle tutorial: the done popup cannot open: ", e.what());
        }
        next();
        co_return;
    }
    if (data) data->SetCurrentGameMode(backup);
    FaceEachOther();
    if (BaseCharacter* p = Player()) p->SetHP(p->maxHP);
    UnlockControls();
    // After the first lessons the first fight goes on without a pause button.
    if (screen && screen->buttonPause) screen->buttonPause->GetGameObject()->SetActive(!(data && data->stepTutorialBattle() == 1));
    Pop();
}

// Does nothing before Init or after a finished phase, when mRunning is false. The saved step is
// not advanced here.
void TutorialBattleMenu::RestoreAfterEarlyClose() {
    if (!mRunning) return;
    mRunning = false;
    if (mRoutine) StopCoroutine(mRoutine);
    mRoutine = {};
    mCanTouch = false;
    if (GameData* data = GameData::I()) data->SetCurrentGameMode(mBackupMode);
    GlobalInfo::canForceAdsState = false;
    UnlockControls();
}

void TutorialBattleMenu::OnDisable() { RestoreAfterEarlyClose(); }
