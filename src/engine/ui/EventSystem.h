#pragma once
// Routes pointer and key input to UI components (see EventHandlers.h for what goes where). Pointers hit the
// topmost graphic under them that is a raycast target and whose canvas groups block raycasts, in draw order
// (DrawOrder.h): canvas sorting order first, then hierarchy order, later siblings on top.
//
// Input is injected: the desktop window pump feeds mouse, touch and keys; tests press, move, release, click,
// drag and type directly, or click an element by its path. Each call is handled at once. Every handler runs
// inside an error boundary that logs the exception with the object's name.
//
// One per engine (UIContext owns it): EventSystem::Current().
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Component;
class GameObject;
}

namespace engine::ui {

class EventSystem {
public:
    static EventSystem& Current();

    // Pixels a pressed pointer must move before a drag begins.
    float dragThreshold = 10.0f;
    // Presses on the same object within this many real seconds count up clickCount.
    double multiClickTime = 0.3;

    // ---- pointers (screen pixels, origin bottom-left, y up) ----
    void PointerDown(glm::vec2 screen, int pointerId = 0, PointerButton button = PointerButton::Left);
    void PointerMove(glm::vec2 screen, int pointerId = 0);
    // Moves to the point first when the pointer is elsewhere.
    void PointerUp(glm::vec2 screen, int pointerId = 0);
    void Scroll(glm::vec2 screen, glm::vec2 wheelSteps);
    void Click(glm::vec2 screen, int pointerId = 0);
    // Press at `from`, move to `to` in `steps` equal moves, release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4, int pointerId = 0);
    // Clicks the centre of the element at a path of names from a scene root ("Canvas/Popup/OkButton"), as a
    // real pointer would (something covering it takes the click). Returns the object whose click handler took
    // it, or nullptr (logged) when the path is not found, the element is hidden or no handler took it.
    GameObject* ClickPath(const std::string& path);
    static GameObject* FindByPath(const std::string& path);
    // The object that took the last click, if it still exists.
    GameObject* LastClicked() const { return mLastClicked.Get(); }

    // ---- hits ----
    // Everything hit at a point, topmost first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screen);
    GameObject* Raycast(glm::vec2 screen);
    bool IsPointerOverUI(int pointerId = 0) const;
    const PointerEventData* Pointer(int pointerId) const;

    // ---- keys ----
    void KeyDown(Key key, int rawCode = 0);
    void KeyUp(Key key);
    void TypeText(const std::string& utf8);
    bool GetKeyDown(Key key) const; // went down this frame
    bool AnyKeyDown() const;        // some key went down this frame
    bool GetKey(Key key) const;     // held now

    // ---- focus ----
    GameObject* Selected() const { return mSelected.Get(); }
    void SetSelected(GameObject* object);

    // Drops the frame's key presses (the engine calls it at the end of every frame).
    void EndFrame();
    // Forgets pointers, keys and focus.
    void Reset();

private:
    PointerEventData& PointerData(int pointerId);
    void UpdateHover(PointerEventData& p, GameObject* over);
    void ProcessDrag(PointerEventData& p);
    GameObject* Hit(PointerEventData& p);

    // Which handler interfaces a type of component implements, one bit each, worked out once per type:
    // routing asks for every component on the way up from a hit, and a cast per interface was most of it.
    struct HandlerTypes {
        std::unordered_map<const std::type_info*, uint32_t> bits;
        uint32_t Of(const Component& c);
    };
    HandlerTypes mHandlerTypes;

    std::map<int, PointerEventData> mPointers;
    Ref<GameObject> mSelected;
    Ref<GameObject> mLastClicked;
    bool mSelecting = false;
    std::set<Key> mHeld;
    std::set<Key> mDownThisFrame;
    bool mAnyDown = false;
};

} // namespace engine::ui
