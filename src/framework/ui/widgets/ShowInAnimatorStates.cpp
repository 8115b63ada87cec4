/*
 * Compares the animator's current and next state names with the list in Awake and every
 * LateUpdate, and switches the target to match.
 */
#include "framework/ui/widgets/ShowInAnimatorStates.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(KFramework::ShowInAnimatorStates)

namespace KFramework {

bool ShowInAnimatorStates::Showing() const {
    if (!animator) return false;
    auto listed = [&](const std::string& name) { return std::find(states.begin(), states.end(), name) != states.end(); };
    // Counting the next state shows the target from the start of a fade in; counting the current
    // one keeps it through the fade out.
    return listed(animator->CurrentStateName()) || listed(animator->NextStateName());
}

void ShowInAnimatorStates::Apply() {
    if (!target) return;
    const bool show = Showing();
    if (target->ActiveSelf() != show) target->SetActive(show);
}

} // namespace KFramework
