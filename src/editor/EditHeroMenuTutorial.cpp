// The hero-editor tutorial's driver and lessons: on each arrival at the hub the lesson that is due runs, or
// else the hub's chain of return popups; the first-run picks' bookkeeping on the hub.
//
// Two gaps of the lesson plan are closed here: a part-type lesson that ends without its head lesson counts
// the head lesson as skipped (else no later lesson would ever be due, the tutorial would never end and the
// pack or remove-ads rule would never pass), and a skipped hand lesson starts the return chain as its end
// would (else that arrival shows no return popups at all).
#include <algorithm>

#include "data/record/GameData.h"
#include "framework/helpers/GameHelper.h"
#include "data/record/GlobalInfo.h"
#include "editor/AnimPartInfo.h"
#include "editor/EditHeroMenu.h"
#include "editor/TutorialEditHeroMenu.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "framework/ui/CanvasManager.h"
#include "services/tracking/GameTracking.h"
#include "services/tracking/TrackingManager.h"

namespace {


// Without a tracking manager the event is dropped and the tutorial carries on.
void Track(const std::string& name) {
    if (TrackingManager* tracking = TrackingManager::I()) tracking->TrackEvent(name);
}

// This counter is separate from the lesson step: each first-run pick raises it while the lesson
// step stays at 0. It is stored before the event goes out.
void NextTrackStep(GameData& data) {
    data.SetStepTutorialTrackStep(data.stepTutorialTrackStep() + 1);
    GameTracking::TrackTutorialStep();
}

void StartChain(std::function<void()> callback = nullptr) { GameData::EventCheckStepShowPopup.Invoke(false, std::move(callback)); }

// The overlay, pushed when it is not open.
TutorialEditHeroMenu* Overlay() {
    if (auto* open = dynamic_cast<TutorialEditHeroMenu*>(KFramework::CanvasManager::IsSpecificUIShown(TutorialEditHeroMenu::Identifier)))
        return open;
    // A push that throws is logged and turned into null, so callers have to test the result.
    // GetTutorialPart can still record a skipped lesson without an overlay.
    try {
        return dynamic_cast<TutorialEditHeroMenu*>(KFramework::CanvasManager::Push(TutorialEditHeroMenu::Identifier));
    } catch (const std::exception& e) {
        engine::Log::Error("editor tutorial: the overlay cannot open: ", e.what());
        return nullptr;
    }
}

// The lesson of a part type is skipped when the worn part is already the tutorial's, or is locked, or the
// last part a story level promised is still locked.
bool SkipPartLesson(GameData& data, ePartType type) {
    // Needs a loaded save with a current character, as the build is read without a test.
    const int worn = data.CurrentCharacter()->PartId(type);
    if (worn == GlobalInfo::charTutorial[static_cast<size_t>(EditHeroMenu::ConverIndexPartTutorial(type))]) return true;
    auto unlock = data.GetPartUnlockSave(worn);
    // A worn part without an unlock entry counts as locked.
    if (!unlock || !unlock->unlocked) return true;
    const auto& promised = data.listPartStoryInfo();
    // Only the newest entry of the promised list is looked at. An empty list, or an entry without
    // unlock data, does not skip the lesson.
    if (!promised.empty()) {
        auto last = data.GetPartUnlockSave(promised.back().partId);
        if (last && !last->unlocked) return true;
    }
    return false;
}

} // namespace

// Chooses by lesson step and story progress together. Step 2 at progress 3 gives the body lesson,
// but step 2 at progress 4 falls through to the plain popup chain. Step 4 has no branch here,
// because the end of the part-type lesson leads on to the head lesson itself.
void GlobalInfo::CheckTutorialEditHero() {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    const int s = data->stepTutorialEditHero();
    const int p = data->GetStoryModeProgress();
    engine::Log::Info("editor tutorial: step ", s, " at progress ", p);
    if (s >= 7) return StartChain();
    // Returns without starting the chain, so no return popup covers the first run.
    if (data->GetMatchCount() == 0 && s == 0) {
        if (EditHeroMenu* hub = EditHeroMenu::I()) hub->StartFirstRunLesson();
        return;
    }
    if (s == 1) {
        TutorialEditHeroMenu* overlay = Overlay();
        if (!overlay) return;
        overlay->indexStep = 1;
        if (TutorialEditHeroMenuItem* item = overlay->Item(1)) {
            // The pointer stays until FIGHT is pressed.
            item->eventStartStepAction = [] {};
            item->eventEndStepAction = [] {};
        }
        return;
    }
    // The body lesson is handed to the popup chain as its callback, while the other part lessons
    // start directly.
    if (p == 3 && s == 2) return StartChain([] { TutorialEditHeroMenu::GetTutorialPart(2, ePartType::Body, false); });
    if (p == 6 && s == 3) {
        if (EditHeroMenu* hub = EditHeroMenu::I()) hub->StartPartTypeLesson();
        return;
    }
    if (p == 9 && s == 5) return TutorialEditHeroMenu::GetTutorialPart(5, ePartType::R_Hand, false);
    // A range and not one exact value, so this last lesson stays due at 12, 13 and beyond until it
    // is done. The true marks it as the one that completes the tutorial.
    if (p > 11 && s == 6) return TutorialEditHeroMenu::GetTutorialPart(6, ePartType::R_Foot, true);
    StartChain();
}

// Common way to finish the current step: runs its end action, if there is one, then announces the
// next step. Nothing happens once the lesson step has passed 6.
void TutorialEditHeroMenu::CheckEventTutorialMenu() {
    GameData* data = GameData::I();
    if (!data || data->stepTutorialEditHero() > 6) return;
    if (TutorialEditHeroMenuItem* item = TutorialEditHeroMenu::currentStep.Get())
        if (item->eventEndStepAction) {
            // Runs a copy, because the end action may close the overlay or give an item new
            // actions, which would destroy the function while it is still executing.
            auto end = item->eventEndStepAction;
            end();
        }
    TutorialEditHeroMenu::eventCheckNextStepTutorial.Invoke();
}

// Brings the hub to the wanted part type, then either books the lesson as skipped or arms the
// overlay item with start and end actions. The lesson step moves on by one in both cases, at once
// for a skip and in the end action otherwise.
void TutorialEditHeroMenu::GetTutorialPart(int index, ePartType partType, bool setDoneTutorial) {
    GameData* data = GameData::I();
    EditHeroMenu* hub = EditHeroMenu::I();
    if (!data || !data->IsLoaded() || !hub) return;
    // 1.
    GlobalInfo::showPartTypeInit = partType;
    // The button index, the filter and the jump must agree on the type, or the strip would show
    // other parts than the lesson speaks of.
    hub->indexButtonFilter = static_cast<int>(partType);
    hub->UpdateFilter(partType, false);
    hub->DelayPartScrollerJump(false);
    hub->RefreshTypeButtons();
    // 2.
    TutorialEditHeroMenu* overlay = Overlay();
    // The index is appended to the text, so lesson 2 reports TUTORIAL_PART42.
    const std::string done = "TUTORIAL_PART4" + std::to_string(index);
    // Looks the singletons up again when it runs, since it is copied into the end action and may
    // run long after this call has returned.
    auto finish = [setDoneTutorial] {
        GameData* d = GameData::I();
        if (!d) return;
        d->SetIsDoneTutorialEditHero(true);
        if (EditHeroMenu* h = EditHeroMenu::I()) h->CheckShowIAPPopup();
        if (TrackingManager* tracking = TrackingManager::I()) tracking->CloudTutorialComplete();
    };
    // 3.-4.
    if (SkipPartLesson(*data, partType)) {
        // Does the same bookkeeping as a played lesson: one event, one lesson step, one tracking
        // step. The overlay was opened above, so it has to be closed again here.
        Track(done);
        data->SetStepTutorialEditHero(data->stepTutorialEditHero() + 1);
        NextTrackStep(*data);
        if (overlay) overlay->HideAndPop();
        if (setDoneTutorial) {
            finish();
            GameData::EventCheckStepShowPopup.Invoke(true, nullptr);
        } else if (partType == ePartType::R_Hand) {
            // A skipped hand lesson brings the return popups its end would have brought.
            GameData::EventCheckStepShowPopup.Invoke(true, nullptr);
        }
        return;
    }
    // 5.
    const int tutorialPart = GlobalInfo::charTutorial[static_cast<size_t>(EditHeroMenu::ConverIndexPartTutorial(partType))];
    auto& badges = GlobalInfo::newPartId;
    // RefreshCellView shows the new-part mark for ids in this list. The search keeps an id from
    // being entered twice.
    if (std::find(badges.begin(), badges.end(), tutorialPart) == badges.end()) badges.push_back(tutorialPart);
    hub->LockStripScrolling();
    if (!overlay) return;
    overlay->indexStep = index;
    TutorialEditHeroMenuItem* item = overlay->Item(index);
    if (!item) return;
    engine::Ref<TutorialEditHeroMenu> lesson(overlay);
    // Opens the gate that the end action tests, so a touch that arrives before the step has
    // started cannot finish the lesson.
    item->eventStartStepAction = [lesson] {
        if (lesson) lesson->canTouchScreen = true;
    };
    // The step is raised and the overlay closed before the popup event goes out last, so its
    // listeners see the lesson as done. With step 6 the save then holds 7, which
    // CheckTutorialEditHero takes as the end of the tutorial.
    item->eventEndStepAction = [lesson, index, done, setDoneTutorial, finish] {
        GameData* d = GameData::I();
        if (!d || !lesson || !lesson->canTouchScreen) return;
        if (EditHeroMenu* h = EditHeroMenu::I()) h->RestoreStripScrolling();
        d->SetStepTutorialEditHero(d->stepTutorialEditHero() + 1);
        NextTrackStep(*d);
        Track(done);
        lesson->HideAndPop();
        if (setDoneTutorial) finish();
        GameData::EventCheckStepShowPopup.Invoke(true, nullptr);
    };
}

// ---- the hub's side --------------------------------------------------------------------------------------------

void EditHeroMenu::LockStripScrolling() {
    // A second lock must not get past this line: it would store the already disabled flags as the
    // ones to restore, and the strip would stay fixed.
    if (!scrollRect || mStripScrollKept) return;
    mStripScrollKept = true;
    mKeptHorizontal = scrollRect->horizontal;
    mKeptVertical = scrollRect->vertical;
    scrollRect->horizontal = scrollRect->vertical = false;
}

// Counterpart of LockStripScrolling. Without a lock in force it changes nothing, so lesson endings
// can call it freely.
void EditHeroMenu::RestoreStripScrolling() {
    if (!scrollRect || !mStripScrollKept) return;
    mStripScrollKept = false;
    scrollRect->horizontal = mKeptHorizontal;
    scrollRect->vertical = mKeptVertical;
}

// Prepares the hub for the guided picks: other objects hidden, strip fixed, looping off and
// content at its origin. EndFirstRunLesson undoes this, so a setting changed here needs its
// counterpart there.
void EditHeroMenu::StartFirstRunLesson() {
    if (TrackingManager* tracking = TrackingManager::I()) tracking->CloudTutorialBegin();
    CheckShowOrHideObj(false);
    LockStripScrolling();
    if (partScroller) {
        // Kept for EndFirstRunLesson, which puts it back when the hide animation is over.
        mKeptLoop = partScroller->loop;
        partScroller->loop = false;
    }
    if (scrollRect && scrollRect->content) scrollRect->content->SetAnchoredPosition({0.0f, 0.0f});
    TutorialEditHeroMenu* overlay = Overlay();
    if (!overlay) return;
    overlay->indexStep = 0;
    if (TutorialEditHeroMenuItem* item = overlay->Item(0)) {
        engine::Ref<EditHeroMenu> self(this);
        engine::Ref<TutorialEditHeroMenu> lesson(overlay);
        // The actions are stored in the overlay's item and run later, so both objects are held by
        // references that are tested before use.
        item->eventStartStepAction = [self, lesson] {
            if (self && lesson) lesson->currentItem = self->imgBgView;
        };
        item->eventEndStepAction = [self] {
            if (self) self->EndFirstRunLesson();
        };
    }
}

// Teaches the player to step to another part type. Pressing the next button ends it, and the end
// action either moves on to the head lesson or books that one as skipped.
void EditHeroMenu::StartPartTypeLesson() {
    TutorialEditHeroMenu* overlay = Overlay();
    if (!overlay) return;
    overlay->indexStep = 3;
    TutorialEditHeroMenuItem* item = overlay->Item(3);
    if (!item) return;
    engine::Ref<EditHeroMenu> self(this);
    engine::Ref<TutorialEditHeroMenu> lesson(overlay);
    item->eventStartStepAction = [self, lesson] {
        if (!self || !lesson) return;
        // The press goes through CheckEventTutorialMenu to the end action below. The listener's id
        // is kept so that it can be removed there; otherwise each later press of the button would
        // still report to the tutorial.
        if (self->buttonNext)
            if (auto* button = self->buttonNext->GetComponent<engine::ui::Button>())
                self->mListenNextLesson = button->onClick.AddListener([] { TutorialEditHeroMenu::CheckEventTutorialMenu(); });
        lesson->canTouchScreen = true;
    };
    item->eventEndStepAction = [self, lesson] {
        GameData* data = GameData::I();
        if (!self || !lesson || !data || !lesson->canTouchScreen) return;
        // 1.
        data->SetStepTutorialEditHero(4);
        NextTrackStep(*data);
        // Closes the gate tested at the top, so a second press cannot run this ending again.
        lesson->canTouchScreen = false;
        // 3. (before the head lesson may set up its own item)
        if (self->buttonNext && self->mListenNextLesson != 0)
            if (auto* button = self->buttonNext->GetComponent<engine::ui::Button>()) button->onClick.RemoveListener(self->mListenNextLesson);
        self->mListenNextLesson = 0;
        // 2.
        const int head = data->CurrentCharacter()->PartId(ePartType::Head);
        auto unlock = data->GetPartUnlockSave(head);
        const auto& promised = data->listPartStoryInfo();
        bool promisedLocked = false;
        // Only the last promised part counts here, as in SkipPartLesson.
        if (!promised.empty())
            if (auto last = data->GetPartUnlockSave(promised.back().partId)) promisedLocked = !last->unlocked;
        // Beyond the worn and promised parts, the strip must really be showing heads. Stepping on
        // from Body leads to Head and the lesson can follow; stepping on from R_Hand leads to
        // R_Foot and it counts as skipped.
        const bool noHeadLesson = head == GlobalInfo::charTutorial[3] || !unlock || !unlock->unlocked ||
                                  self->currentFilterType != ePartType::Head || promisedLocked;
        if (noHeadLesson) {
            // The head lesson counts as skipped, so the later lessons stay due.
            Track("TUTORIAL_PART44");
            // The save goes from 3 through 4 to 5 in one press, with a tracking step for each.
            // Step 5 is what the hand lesson waits for at progress 9.
            data->SetStepTutorialEditHero(5);
            NextTrackStep(*data);
            lesson->HideAndPop();
            GameData::EventCheckStepShowPopup.Invoke(false, nullptr);
            return;
        }
        // Starts from step 4; its own ending raises that to 5, the same value the skip branch
        // sets.
        TutorialEditHeroMenu::GetTutorialPart(4, ePartType::Head, false);
    };
}

// The handle is cleared after stopping, so a later call does not stop the same routine again.
void EditHeroMenu::StopTutorialStepDisplay() {
    if (_CR_DelayShowStepTutorial) StopCoroutine(_CR_DelayShowStepTutorial);
    _CR_DelayShowStepTutorial = {};
}

// Books one first-run pick. The last pick ends the lesson; an earlier one removes its prompt and
// schedules the prompt of a part still to be chosen.
void EditHeroMenu::CountTutorialPick(const ConfigPart& part) {
    GameData* data = GameData::I();
    if (!data) return;
    // 1.
    const int count = ++TutorialEditHeroMenu::counterChoosedPart;
    Track("TUTORIAL_PART" + std::to_string(count));
    // 2.
    TutorialEditHeroMenu* overlay = TutorialEditHeroMenu::I();
    if (overlay && overlay->canvasHand) {
        // The running fade is stopped first, or two tweens would write the same alpha.
        engine::Tweens::Kill(overlay->canvasHand.Get(), false);
        engine::UiTweens::Fade(*overlay->canvasHand, 0.0f, 0.25f)->SetEase(engine::Ease::OutQuad);
    }
    if (count >= static_cast<int>(GlobalInfo::charTutorial.size())) {
        // 3.
        if (TutorialEditHeroMenuItem* item = TutorialEditHeroMenu::currentStep.Get(); item && item->eventEndStepAction) {
            // Copied for the same reason as in CheckEventTutorialMenu: the ending closes the
            // overlay that holds the action.
            auto end = item->eventEndStepAction;
            end();
        } else {
            // Without a current item the hub ends the first run itself, so the last pick leads to
            // the fight either way.
            EndFirstRunLesson();
        }
        TutorialEditHeroMenu::eventCheckNextStepTutorial.Invoke();
    } else {
        // 4.
        const auto& texts = TutorialEditHeroMenu::listStepPart;
        const std::string& picked = texts[static_cast<size_t>(ConverIndexPartTutorial(part.partType))];
        // Must be added before the remaining prompts are asked for in the next line.
        TutorialEditHeroMenu::listRemoveStepPart.push_back(picked);
        const std::vector<std::string> remaining = TutorialEditHeroMenu::RemainingStepParts();
        if (TutorialEditHeroMenuItem* item = TutorialEditHeroMenu::currentStep.Get(); item && item->canvasHolder) {
            engine::Ref<TutorialEditHeroMenu> lesson(overlay);
            engine::Tweens::Kill(item->canvasHolder.Get(), false);
            engine::UiTweens::Fade(*item->canvasHolder, 0.0f, 0.25f)->SetEase(engine::Ease::OutQuad).OnComplete([lesson] {
                if (lesson) lesson->StopRing();
            });
        }
        AnimPartInfo* show = AnimInfo();
        // The next prompt comes after nine tenths of the part's animation, so 1 second gives a
        // wait of 0.9. Without animation info it comes without a wait.
        const float wait = 0.9f * (show ? show->DurationOf(part.partType) : 0.0f);
        // A quick second pick cancels the prompt still waiting from the first, which would name a
        // part that may be chosen by now.
        StopTutorialStepDisplay();
        if (!remaining.empty()) _CR_DelayShowStepTutorial = StartCoroutine(DelayShowStepTutorial(remaining.front(), wait));
    }
    // 5.
    NextTrackStep(*data);
}

// The text is passed by value because the caller's list of remaining prompts is gone long before
// the wait is over.
engine::Routine EditHeroMenu::DelayShowStepTutorial(std::string nameContentPart, float durationShow) {
    co_await engine::WaitSeconds(durationShow);
    tutorialStepText = nameContentPart;
    // Overlay and item are fetched after the wait, since either may have closed or changed
    // meanwhile.
    TutorialEditHeroMenu* overlay = TutorialEditHeroMenu::I();
    TutorialEditHeroMenuItem* item = TutorialEditHeroMenu::currentStep.Get();
    if (overlay) overlay->StopRing();
    if (item && item->imgContentBg) item->imgContentBg->alpha = 0.0f;
    if (overlay && overlay->canvasHand) {
        overlay->canvasHand->alpha = 0.0f;
        engine::Ref<TutorialEditHeroMenu> lesson(overlay);
        // The pointing animation starts when the hand is fully visible, and not a second time
        // while its handle is still set.
        engine::UiTweens::Fade(*overlay->canvasHand, 1.0f, 0.25f)->SetEase(engine::Ease::OutQuad).OnComplete([lesson] {
            if (lesson && !lesson->mCR_ShowHand) lesson->mCR_ShowHand = lesson->StartCoroutine(lesson->CRShowHand(0.12f));
        });
    }
    if (item && item->textContent) item->textContent->SetTerm(nameContentPart);
    if (item && item->canvasHolder) {
        item->canvasHolder->alpha = 0.0f;
        engine::UiTweens::Fade(*item->canvasHolder, 1.0f, 0.25f)->SetEase(engine::Ease::OutQuad);
    }
    // The routine is about to end, so its handle is dropped and StopTutorialStepDisplay finds
    // nothing to stop.
    _CR_DelayShowStepTutorial = {};
}

// The end of the first-run picks: the first fight starts at once, and the tutorial parts are locked again.
void EditHeroMenu::EndFirstRunLesson() {
    GameData* data = GameData::I();
    // Step 0 is the pass to get in and is changed to 1 right away, so the ending runs once even if
    // it is reached both through the item's action and directly.
    if (!data || data->stepTutorialEditHero() != 0) return;
    data->SetStepTutorialEditHero(1);
    GameHelper::SetShown(highlightEffect, false);
    engine::Ref<EditHeroMenu> self(this);
    // The callback belongs to the end of the hide animation. The code after this call does not
    // wait for it, so the parts are relocked and the overlay is closed independently of the
    // animation.
    eventAnimMenu.PlayAnimHide(
        [self] {
            if (!self) return;
            self->StopFullCharHighLight();
            GameHelper::SetShown(self->highlightEffect, false);
            GameHelper::SetShown(self->particleFullBody, false);
            self->LoadingPreBattle();
            self->CheckShowOrHideObj(true);
            // Restores the looping that StartFirstRunLesson switched off.
            if (self->partScroller) self->partScroller->loop = self->mKeptLoop;
        },
        true);
    // These parts were the player's for the picks alone. An id without an unlock entry is passed
    // over.
    for (int id : GlobalInfo::charTutorial)
        if (auto unlock = data->GetPartUnlockSave(id)) unlock->unlocked = false;
    // The entries were edited directly, so the save has to be told that it changed.
    data->SetDataChanged(true);
    if (TutorialEditHeroMenu* overlay = TutorialEditHeroMenu::I()) overlay->HideAndPop();
    RestoreStripScrolling();
}

void EditHeroMenu::CloseTutorialOverlay() {
    // Pops the overlay just when it is really shown.
    if (KFramework::CanvasManager::IsSpecificUIShown(GlobalInfo::UITutorialEditHeroMenu))
        KFramework::CanvasManager::Pop(GlobalInfo::UITutorialEditHeroMenu);
}
