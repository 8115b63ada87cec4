// The hero-editor tutorial's driver: on each arrival at the hub it runs the lesson that is due, or else the
// hub's chain of return popups; and the first-run picks' bookkeeping on the hub.
#include <algorithm>

#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "editor/AnimPartInfo.h"
#include "editor/EditHeroMenu.h"
#include "editor/TutorialEditHeroMenu.h"
#include "engine/core/Log.h"
#include "framework/ProcessState.h"
#include "services/tracking/GameTracking.h"
#include "services/tracking/TrackingManager.h"

KF_REGISTER_RESET(TutorialEditHeroMenu::ResetForTests)

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

void TutorialEditHeroMenu::ResetForTests() {
    counterChoosedPart = 0;
    listRemoveStepPart.clear();
    eventCheckNextStepTutorial.Clear();
}

std::vector<std::string> TutorialEditHeroMenu::RemainingStepParts() {
    std::vector<std::string> out;
    for (const std::string& text : listStepPart)
        if (std::find(listRemoveStepPart.begin(), listRemoveStepPart.end(), text) == listRemoveStepPart.end())
            out.push_back(text);
    return out;
}

void GlobalInfo::CheckTutorialEditHero() {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    const int step = data->stepTutorialEditHero();
    const int progress = data->GetStoryModeProgress();
    // The first-run picks and the FIGHT pointer come without return popups.
    const bool lessonOnly = (data->GetMatchCount() == 0 && step == 0) || step == 1;
    engine::Log::Info("editor tutorial: step ", step, " at progress ", progress,
                      lessonOnly ? ": its lesson, no return popups" : ": the return popups");
    if (lessonOnly) return;
    GameData::EventCheckStepShowPopup.Invoke(false, nullptr);
}

void EditHeroMenu::StopTutorialStepDisplay() {
    if (_CR_DelayShowStepTutorial) StopCoroutine(_CR_DelayShowStepTutorial);
    _CR_DelayShowStepTutorial = {};
}

void EditHeroMenu::CountTutorialPick(const ConfigPart& part) {
    GameData* data = GameData::I();
    if (!data) return;
    const int count = ++TutorialEditHeroMenu::counterChoosedPart;
    if (TrackingManager* tracking = TrackingManager::I()) tracking->TrackEvent("TUTORIAL_PART" + std::to_string(count));
    if (count >= static_cast<int>(GlobalInfo::charTutorial.size())) {
        EndFirstRunLesson();
    } else {
        const auto& texts = TutorialEditHeroMenu::listStepPart;
        const std::string& picked = texts[static_cast<size_t>(ConverIndexPartTutorial(part.partType))];
        auto& used = TutorialEditHeroMenu::listRemoveStepPart;
        if (std::find(used.begin(), used.end(), picked) == used.end()) used.push_back(picked);
        const std::vector<std::string> remaining = TutorialEditHeroMenu::RemainingStepParts();
        AnimPartInfo* show = AnimInfo();
        const float wait = 0.9f * (show ? show->DurationOf(part.partType) : 0.0f);
        StopTutorialStepDisplay();
        if (!remaining.empty()) _CR_DelayShowStepTutorial = StartCoroutine(DelayShowStepTutorial(remaining.front(), wait));
    }
    data->SetStepTutorialTrackStep(data->stepTutorialTrackStep() + 1);
    GameTracking::TrackTutorialStep();
}

engine::Routine EditHeroMenu::DelayShowStepTutorial(std::string nameContentPart, float durationShow) {
    co_await engine::WaitSeconds(durationShow);
    tutorialStepText = nameContentPart;
    engine::Log::Info("editor tutorial: ", nameContentPart);
    _CR_DelayShowStepTutorial = {};
}

// The fourth pick: the first fight starts at once, and the tutorial parts are locked again.
void EditHeroMenu::EndFirstRunLesson() {
    GameData* data = GameData::I();
    if (!data) return;
    data->SetStepTutorialEditHero(1);
    SetShown(highlightEffect, false);
    engine::Ref<EditHeroMenu> self(this);
    eventAnimMenu.PlayAnimHide(
        [self] {
            if (!self) return;
            self->StopFullCharHighLight();
            SetShown(self->highlightEffect, false);
            SetShown(self->particleFullBody, false);
            self->LoadingPreBattle();
            self->CheckShowOrHideObj(true);
        },
        true);
    for (int id : GlobalInfo::charTutorial)
        if (auto unlock = data->GetPartUnlockSave(id)) unlock->unlocked = false;
    data->SetDataChanged(true);
    CloseTutorialOverlay();
}
