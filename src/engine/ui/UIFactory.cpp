/*
 * Assembles widgets from game objects, components and child objects, and keeps no state of its
 * own. The larger widgets build on the small ones: button, toggle, input field and both scrolling
 * views start from CreateImage, which starts from CreateRect, so the rect transform is there
 * before the image and the widget's component joins them on the same object. Parts are created
 * before the references that link them are set. Each create function returns the component its
 * caller will work with, not the game object.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>();
    Canvas* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    RectTransform::Of(o)->SyncTransform();
    return c;
}

RectTransform* UIFactory::CreateRect(const std::string& name, GameObject* parent, glm::vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
}

void UIFactory::Place(RectTransform* rt, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // Equal anchors mean no stretching, so sizeDelta is the real size. With anchor (1, 1) and
    // position (-20, -10), the rect's top-right corner lies 20 units left of and 10 below the
    // parent's. The setter comes last, when the other values are already in place.
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
}

Image* UIFactory::CreateImage(const std::string& name, GameObject* parent, const std::string& sprite, Color color, glm::vec2 size) {
    RectTransform* rt = CreateRect(name, parent, size);
    Image* image = rt->GetGameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

Text* UIFactory::CreateText(const std::string& name, GameObject* parent, const std::string& text, float fontSize, glm::vec2 size) {
    RectTransform* rt = CreateRect(name, parent, size);
    Text* t = rt->GetGameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->raycastTarget = false; // labels let clicks through to what they label
    return t;
}

Button* UIFactory::CreateButton(const std::string& name, GameObject* parent, const std::string& label, const std::string& sprite,
                                glm::vec2 size) {
    Image* image = CreateImage(name, parent, sprite, Color::White(), size);
    GameObject* o = image->GetGameObject();
    Button* button = o->AddComponent<Button>();
    Text* text = CreateText("Text", o, label, 32.0f);
    // Replaces the default label size from CreateText, so the label covers the button whatever its
    // size and the centred alignment is centred on the button.
    RectTransform::Of(text->GetGameObject())->Stretch();
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::Black();
    return button;
}

Toggle* UIFactory::CreateToggle(const std::string& name, GameObject* parent, bool isOn, glm::vec2 size) {
    Image* background = CreateImage(name, parent, "toggle_bg", Color::White(), size);
    GameObject* o = background->GetGameObject();
    // At the default 60 by 60 the checkmark is 42 by 42, which leaves a rim of 9 units on each
    // side.
    Image* check = CreateImage("Checkmark", o, "toggle_check", Color::White(), size * 0.7f);
    // A click on the checkmark has to reach the background, whose object carries the Toggle.
    check->raycastTarget = false;
    Toggle* toggle = o->AddComponent<Toggle>();
    // The graphic is linked before the state is set, because Set ends by showing or hiding it.
    // With isOn false the checkmark gets alpha 0 here, and no event is raised.
    toggle->graphic.Reset(check);
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

InputField* UIFactory::CreateInputField(const std::string& name, GameObject* parent, const std::string& placeholder, glm::vec2 size) {
    Image* background = CreateImage(name, parent, "input_bg", Color::White(), size);
    GameObject* o = background->GetGameObject();
    Text* text = CreateText("Text", o, "", 32.0f);
    RectTransform::Of(text->GetGameObject())->Stretch();
    text->alignment = TextAnchor::MiddleLeft;
    text->color = Color::Black();
    // Typed text stays on one line instead of breaking at the field's right edge.
    text->wordWrap = false;
    // Same size, area and alignment as the text label, so the hint stands where typing will begin.
    Text* hint = CreateText("Placeholder", o, placeholder, 32.0f);
    RectTransform::Of(hint->GetGameObject())->Stretch();
    hint->alignment = TextAnchor::MiddleLeft;
    hint->color = Color(0.5f, 0.5f, 0.5f, 1.0f);
    InputField* field = o->AddComponent<InputField>();
    field->textComponent.Reset(text);
    field->placeholder.Reset(hint);
    return field;
}

ScrollRect* UIFactory::CreateScrollView(const std::string& name, GameObject* parent, glm::vec2 size, glm::vec2 contentSize) {
    Image* background = CreateImage(name, parent, "scroll_bg", Color(1, 1, 1, 0.2f), size);
    GameObject* o = background->GetGameObject();
    RectTransform* viewport = CreateRect("Viewport", o);
    viewport->Stretch();
    // The mask sits on the viewport and not on the outer object, so it clips the content below it
    // while the background image stays outside the clipping.
    viewport->GetGameObject()->AddComponent<RectMask2D>();
    RectTransform* content = CreateRect("Content", viewport->GetGameObject(), contentSize);
    // Content hangs from the viewport's top-left corner.
    content->anchorMin = {0.0f, 1.0f};
    content->anchorMax = {0.0f, 1.0f};
    content->pivot = {0.0f, 1.0f};
    // With the pivot and both anchors on one corner, a zero position brings the two corners
    // together. Content of 300 by 900 in a view of 300 by 400 then reaches 500 units below the
    // viewport's bottom edge.
    content->SetAnchoredPosition({0.0f, 0.0f});
    ScrollRect* scroll = o->AddComponent<ScrollRect>();
    scroll->viewport.Reset(viewport);
    scroll->content.Reset(content);
    return scroll;
}

ListView* UIFactory::CreateListView(const std::string& name, GameObject* parent, glm::vec2 size) {
    Image* background = CreateImage(name, parent, "list_bg", Color(1, 1, 1, 0.2f), size);
    GameObject* o = background->GetGameObject();
    RectTransform* viewport = CreateRect("Viewport", o);
    viewport->Stretch();
    viewport->GetGameObject()->AddComponent<RectMask2D>();
    ScrollRect* scroll = o->AddComponent<ScrollRect>();
    scroll->viewport.Reset(viewport);
    // Turns vertical scrolling off for the sideways list; CreateScrollView leaves the axes at
    // their defaults.
    scroll->vertical = false;
    // Added last, when the ScrollRect on the same object already has its viewport. Unlike
    // CreateScrollView, no content rect is made or linked here.
    return o->AddComponent<ListView>();
}

} // namespace engine::ui
