#pragma once
// Building UI in code (tests, overlays a screen makes for itself): objects with a rect transform and the
// usual widgets, set up the way a template would. Every object is created under `parent` (nullptr: a root of
// the active scene).
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/Color.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Button;
class Canvas;
class Image;
class InputField;
class ListView;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;

class UIFactory {
public:
    // A root canvas (reference 1920x1080) with the given sorting order.
    static Canvas* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0, GameObject* parent = nullptr);
    // An empty rect of a size, centred in its parent.
    static RectTransform* CreateRect(const std::string& name, GameObject* parent, glm::vec2 size = {100.0f, 100.0f});
    // Places a rect: its pivot at `position` from the anchor point (anchors and pivot both `anchor`).
    static void Place(RectTransform* rt, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    static Image* CreateImage(const std::string& name, GameObject* parent, const std::string& sprite = "",
                              Color color = Color::White(), glm::vec2 size = {100.0f, 100.0f});
    static Text* CreateText(const std::string& name, GameObject* parent, const std::string& text, float fontSize = 28.0f,
                            glm::vec2 size = {300.0f, 60.0f});
    // A button: an image that takes the clicks and a centred label child "Text".
    static Button* CreateButton(const std::string& name, GameObject* parent, const std::string& label,
                                const std::string& sprite = "", glm::vec2 size = {240.0f, 80.0f});
    // A toggle: a background image with a checkmark image child "Checkmark".
    static Toggle* CreateToggle(const std::string& name, GameObject* parent, bool isOn = true, glm::vec2 size = {60.0f, 60.0f});
    // A text entry: a background image, a "Text" label and a "Placeholder" label.
    static InputField* CreateInputField(const std::string& name, GameObject* parent, const std::string& placeholder = "",
                                        glm::vec2 size = {400.0f, 70.0f});
    // A scroll view: the object with an image and a ScrollRect, a clipped "Viewport" child and a "Content" rect.
    static ScrollRect* CreateScrollView(const std::string& name, GameObject* parent, glm::vec2 size, glm::vec2 contentSize);
    // A horizontal recycling list: an image and a ScrollRect with a clipped viewport, and the ListView.
    static ListView* CreateListView(const std::string& name, GameObject* parent, glm::vec2 size);
};

} // namespace engine::ui
