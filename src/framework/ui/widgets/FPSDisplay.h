#pragma once
// The frame time and rate in the top-left corner: "{ms} ms ({fps} fps)" from a smoothed frame time. It draws
// through a label on its own overlay canvas, updated after every frame's Update.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Color.h"
#include "engine/ui/Text.h"

namespace KFramework {

class FPSDisplay : public engine::Component {
public:
    static constexpr int OverlaySortingOrder = 32000;

    engine::ui::Color textColor = engine::ui::Color::White();
    KF_FIELDS(FPSDisplay, textColor)

    float deltaTime = 0.0f;

    // "20.0 ms (50 fps)"; an empty text before the first frame.
    static std::string Format(float smoothedDelta);
    std::string LabelText() const { return Format(deltaTime); }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> mOverlay;
    engine::Ref<engine::ui::Text> mLabel;
};

} // namespace KFramework
