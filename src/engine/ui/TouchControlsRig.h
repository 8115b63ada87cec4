#pragma once
// The on-screen controls as one group: a canvas group over the buttons and the stick. Hiding takes the
// touch controls away at once (no press survives it) and either clears the group at once or fades it out;
// showing gives them back and fades the group in over `fadeSeconds`.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

class TouchControlsRig : public Component {
public:
    Ref<CanvasGroup> canvasGroup;
    float fadeSeconds = 0.25f;
    KF_FIELDS(TouchControlsRig, canvasGroup, fadeSeconds)

    // immediate: at once; otherwise a fade of fadeSeconds (the controls stop taking presses at once).
    void Hide(bool immediate);
    void Show(bool immediate);
    bool IsShown() const;

protected:
    void OnDestroy() override;
};

} // namespace engine::ui
