/*
 * Update folds each frame's time into a running average and LateUpdate turns that average into the
 * label's text, so the figures include the frame just begun. Awake builds the canvas and the label
 * under this object and keeps references to both. Enabling, disabling and destroying the component
 * are passed on to that overlay.
 */
#include "framework/ui/widgets/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Json.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

KF_REGISTER_COMPONENT(KFramework::FPSDisplay)

namespace KFramework {

std::string FPSDisplay::Format(float smoothedDelta) {
    // Written as a negated test so that NaN is caught along with zero and negative values, before
    // the division. A delta of 0.016 gives about 62.5, shown as "16.0 ms (62 fps)".
    if (!(smoothedDelta > 0.0f)) return {};
    char buffer[64];
    const double fps = engine::RoundHalfEven(1.0 / static_cast<double>(smoothedDelta));
    std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", static_cast<double>(smoothedDelta) * 1000.0, fps);
    return buffer;
}

void FPSDisplay::Awake() {
    // Pixel units: the label's height and font size follow the screen height as the text does.
    engine::GameObject* overlay = engine::GameObject::Create("[FPSDisplay]", GetGameObject());
    auto* canvas = overlay->AddComponent<engine::ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = OverlaySortingOrder;
    canvas->uiScaleMode = engine::ui::ScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 1.0f;
    engine::GameObject* label = engine::GameObject::Create("Label", overlay);
    auto* rect = engine::ui::RectTransform::Ensure(label);
    // Anchored along the whole top edge, so the zero width delta set in LateUpdate means full
    // screen width.
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.0f, 1.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    auto* text = label->AddComponent<engine::ui::Text>();
    text->alignment = engine::ui::TextAnchor::UpperLeft;
    // The label spans the screen, so as a raycast target it would take clicks meant for the UI
    // below it.
    text->raycastTarget = false;
    text->wordWrap = false;
    mOverlay.Reset(overlay);
    mLabel.Reset(text);
}

// Each frame closes a tenth of the gap: starting from 0, steady 0.02 s frames give 0.002, then
// 0.0038, and approach 0.02.
void FPSDisplay::Update() { deltaTime += (static_cast<float>(engine::Time::DeltaTime()) - deltaTime) * 0.1f; }

void FPSDisplay::LateUpdate() {
    engine::ui::Text* text = mLabel.Get();
    if (!text) return;
    // Integer arithmetic, worked out every frame so that a resized window is followed: a height of
    // 1080 gives 2160 / 80 = 27.
    const int size = engine::Screen::Height() * 2 / 80;
    engine::ui::RectTransform::Of(text->GetGameObject())->SetSizeDelta({0.0f, static_cast<float>(size)});
    text->SetFontSize(static_cast<float>(size));
    text->SetColor(textColor);
    text->SetText(LabelText());
}

void FPSDisplay::OnEnable() {
    if (mOverlay) mOverlay->SetActive(true);
}

void FPSDisplay::OnDisable() {
    if (mOverlay) mOverlay->SetActive(false);
}

void FPSDisplay::OnDestroy() {
    if (engine::GameObject* o = mOverlay.Get()) engine::Engine::I().Destroy(o);
}

} // namespace KFramework
