#pragma once
// Makes its toggles exclusive: turning one on turns the others off. Without allowSwitchOff one stays on:
// the last one on cannot be turned off, and at start the first toggle is turned on when none is.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    KF_FIELDS(ToggleGroup, allowSwitchOff)

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle off (with their callbacks when notify).
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    void EnsureValidState();
    std::vector<Toggle*> Toggles() const;

protected:
    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> mToggles;
};

} // namespace engine::ui
