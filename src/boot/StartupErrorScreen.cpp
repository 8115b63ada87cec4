/*
 * Builds the start-up error panel on first use and refills it afterwards. Show logs the message,
 * looks the panel up by its object name, creates it if needed and writes the text from ComposeText
 * into its "Message" child. No pointer is kept between calls, so the name is the only link to an
 * existing panel.
 */
#include "boot/StartupErrorScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

std::string StartupErrorScreen::ComposeText(const std::string& message, const std::vector<std::string>& details) {
    std::string text = message;
    for (size_t i = 0; i < details.size() && i < MaxDetailLines; ++i) text += "\n" + details[i];
    // With 11 details the first 8 are listed and the last line says "... and 3 more (see the
    // log)". With exactly 8 there is no such line.
    if (details.size() > MaxDetailLines)
        text += "\n... and " + std::to_string(details.size() - MaxDetailLines) + " more (see the log)";
    return text;
}

engine::GameObject* StartupErrorScreen::Find() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindObjectByName(ObjectName) : nullptr;
}

engine::GameObject* StartupErrorScreen::Show(const std::string& message, const std::vector<std::string>& details) {
    // Logged before the engine is looked up, so the message is recorded even when no panel can be
    // shown.
    engine::Log::Error("start-up stopped: ", message);
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    engine::GameObject* root = Find();
    if (!root) {
        engine::ui::Canvas* canvas = engine::ui::UIFactory::CreateCanvas(ObjectName, SortingOrder);
        root = canvas->GetGameObject();
        // Keeps the panel alive when another scene is loaded.
        e->DontDestroyOnLoad(root);
        engine::ui::Image* back =
            engine::ui::UIFactory::CreateImage("Background", root, "", engine::ui::Color{0.08f, 0.05f, 0.06f, 1.0f});
        back->GetRectTransform()->Stretch();
        engine::ui::Text* title = engine::ui::UIFactory::CreateText("Title", root, "kfight cannot start", 64.0f);
        engine::ui::UIFactory::Place(title->GetRectTransform(), {0.5f, 1.0f}, {0.0f, -140.0f}, {1600.0f, 100.0f});
        title->alignment = engine::ui::TextAnchor::MiddleCenter;
        title->color = engine::ui::Color{0.95f, 0.35f, 0.3f, 1.0f};
        engine::ui::Text* body = engine::ui::UIFactory::CreateText("Message", root, "", 34.0f);
        engine::ui::UIFactory::Place(body->GetRectTransform(), {0.5f, 0.5f}, {0.0f, -60.0f}, {1600.0f, 700.0f});
        body->alignment = engine::ui::TextAnchor::UpperCenter;
        body->richText = false; // file names and messages are shown as they are
    }
    // New and reused panels both get their text here, since the body is created empty. The name
    // must match the one given at creation, or the text is not set.
    if (engine::GameObject* label = root->Find("Message"))
        if (auto* text = label->GetComponent<engine::ui::Text>()) text->SetText(ComposeText(message, details));
    return root;
}
