#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged with the new value; the graphic (a
// checkmark) shows only while on. In a toggle group the group keeps the choice exclusive.
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() : onValueChanged(this) {}

    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    KF_FIELDS_DERIVED(Toggle, Selectable, isOn, graphic, group)

    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetGroup(ToggleGroup* newGroup);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    ToggleGroup* mRegistered = nullptr;
};

} // namespace engine::ui
