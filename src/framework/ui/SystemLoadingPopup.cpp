/*
 * Builds a dark full-screen backdrop and a centred label in code, then animates the label. Start
 * creates the backdrop first, because later siblings draw over earlier ones, and keeps a reference
 * to the label for Update to rewrite. The dots are worked out from the clock alone, so there is no
 * timer to reset.
 */
#include "framework/ui/SystemLoadingPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/CanvasManager.h"

namespace KFramework {

std::string SystemLoadingPopup::TextAt(double realSeconds) {
    // At 7.5 s the remainder is 1.5, which gives two dots and one padding space.
    const double t = std::fmod(realSeconds, 3.0);
    std::string s = "Loading.";
    s += t >= 1.0 ? "." : " ";
    s += t >= 2.0 ? "." : " ";
    return s;
}

void SystemLoadingPopup::Start() {
    _UILayer = eUILayer::AlwaysOnTop;
    engine::GameObject* self = GetGameObject();

    engine::GameObject* bg = engine::GameObject::Create("Background", self);
    CanvasManager::SetFullScreenRect(engine::ui::RectTransform::Ensure(bg));
    bg->AddComponent<engine::ui::Image>()->SetColor(engine::ui::Color(0.0f, 0.0f, 0.0f, 0.75f));

    engine::GameObject* label = engine::GameObject::Create("WaitText", self);
    auto* rect = engine::ui::RectTransform::Ensure(label);
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetColor(engine::ui::Color::White());
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    if (CanvasManager::UICanvas() && CanvasManager::UIRectTrans()) {
        const glm::vec2 size = CanvasManager::UIRectTrans()->Size();
        // On a 1920 by 1080 canvas the label is 1920 wide and 54 high, and auto-sizing fits the
        // text up to size 80.
        rect->SetSizeDelta({std::max(size.x, size.y), 0.05f * std::min(size.x, size.y)});
        text->fontSize = 80.0f;
        text->autoSize = true;
        text->fontSizeMax = 80.0f;
    } else {
        rect->SetSizeDelta({1920.0f, 80.0f});
        text->fontSize = 60.0f;
        text->wordWrap = false;
    }
    text->SetText(WaitText);
    mWaitText.Reset(text);
}

void SystemLoadingPopup::Update() {
    // Repeated on each update, since a sibling added later would otherwise cover the overlay.
    GetGameObject()->SetAsLastSibling();
    if (mWaitText) mWaitText->SetText(TextAt(engine::Time::UnscaledTime()));
}

} // namespace KFramework
