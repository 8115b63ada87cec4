#include "skills/BaseCutSceneBoss.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(BaseCutSceneBoss)

void BaseCutSceneBoss::SetAllPart() {
    engine::Log::Info("cinematic: no parts to dress (the big-boss cinematics are not built yet)");
}

void BaseCutSceneBoss::EndCutScene() {
    engine::Log::Info("cinematic: nothing to end (the big-boss cinematics are not built yet)");
}
