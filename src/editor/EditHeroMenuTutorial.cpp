// The hero-editor tutorial's driver: on each arrival at the hub it runs the lesson that is due, or else the
// hub's chain of return popups.
#include "data/record/GameData.h"
#include "data/record/GlobalInfo.h"
#include "editor/EditHeroMenu.h"
#include "engine/core/Log.h"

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
