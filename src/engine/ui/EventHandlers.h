#pragma once
// What the event system sends, and the small interfaces a component implements to receive it. A component
// gets an event when it is active and enabled and sits on the object the event goes to.
//
//   pointer down / up / click   to the first object, from the one hit up through its parents, with a handler
//   enter / exit                 to every object that the pointer comes onto or leaves, hit object first
//   begin drag / drag / end drag to the first object up from the press with a drag handler, once the pointer
//                                has moved dragThreshold pixels; a drag that starts on something else than
//                                the pressed object takes the press away (no click)
//   scroll (mouse wheel)         like pointer down
//   select / deselect            focus changes (input fields)
//   key down, text input         the focused object first, then every key listener
// Positions and deltas are screen pixels: origin bottom-left, y up (as engine::Screen and the cameras).
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {

class Graphic;

enum class PointerButton { Left, Right, Middle };

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    glm::vec2 screenPosition{0.0f};
    int sortingOrder = 0;
    int depth = 0; // draw order: higher is on top
    bool IsValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used = false;
    void Use() { used = true; }
};

class PointerEventData : public BaseEventData {
public:
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};        // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};  // wheel steps (y up)
    int clickCount = 0;
    double clickTime = 0.0;       // real time of the last click
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool pressed = false;         // the button is down

    Ref<GameObject> pointerEnter;    // the object under the pointer
    Ref<GameObject> pointerPress;    // the object that took the press
    Ref<GameObject> rawPointerPress; // the object hit at the press
    Ref<GameObject> pointerDrag;     // the object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
};

enum class Key { Unknown, Escape, Return, Backspace, Delete, Tab, Space, Left, Right, Up, Down, Home, End, Other };

class KeyEventData : public BaseEventData {
public:
    Key key = Key::Unknown;
    int rawCode = 0; // the platform's key code, when known
    bool IsBack() const { return key == Key::Escape; }
    bool IsSubmit() const { return key == Key::Return; }
};

class TextInputEventData : public BaseEventData {
public:
    std::string text; // UTF-8
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Sent to the drag target at the press, before any movement (a scroll view stops its glide here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};
// Key presses: the focused object gets them first; every other listener gets those it did not use.
class IKeyDownHandler {
public:
    virtual ~IKeyDownHandler() = default;
    virtual void OnKeyDown(KeyEventData& e) = 0;
};
// Typed text, for the focused object only.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(TextInputEventData& e) = 0;
};

} // namespace engine::ui
