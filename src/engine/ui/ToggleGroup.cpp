/*
 * Keeps the member list and enforces the exclusive choice by calling back into the toggles. They
 * register themselves and report when they turn on; the group then switches the others off through
 * their own setters, which ask it in turn whether one must stay on. Loops that call setters run
 * over a copied list, so joining or leaving in a callback does not disturb them.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

KF_REGISTER_COMPONENT(ToggleGroup)

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (auto& t : mToggles)
        if (t.Get() == toggle) return;
    mToggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Entries whose toggle is gone are dropped in the same pass.
    mToggles.erase(std::remove_if(mToggles.begin(), mToggles.end(), [&](const Ref<Toggle>& t) { return !t || t.Get() == toggle; }),
                   mToggles.end());
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : mToggles)
        if (Toggle* p = t.Get()) out.push_back(p);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* t : Toggles()) {
        // The reporting toggle already has isOn set, so AnyTogglesOn is true while the others
        // switch off and none of them is forced back on.
        if (t == toggle || !t->isOn) continue;
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->isOn) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Lifted for the loop, or Set would turn the last toggle on again.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) {
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    const auto toggles = Toggles();
    if (toggles.empty()) return;
    if (!allowSwitchOff && !AnyTogglesOn()) toggles.front()->SetIsOn(true);
    // Registration order decides: with B and C on in A, B, C, only C is turned off.
    auto on = ActiveToggles();
    // More than one on: the first keeps it.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

} // namespace engine::ui
