/*
 * Turns pointer, wheel, key and text input into calls on the handler interfaces of components. A
 * pointer event updates that pointer's stored data, asks DrawOrder what is hit, adjusts the hover
 * and then sends press, drag or click to the nearest object upwards with a handler. Press state
 * lives in mPointers from PointerDown through PointerMove to PointerUp, and is read again after
 * handlers run, as they may change it. Keys go to the selected object and then to other listeners,
 * text to the selected object alone. EndFrame has to follow each frame's input to clear the
 * key-down state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIContext.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// Asked again right before each call, since an earlier handler of the same event may have disabled
// or destroyed this component.
bool Receives(const Component* c) { return c && !c->IsDestroyed() && c->IsActiveAndEnabled(); }

// One bit per handler interface.
template <class I> constexpr uint32_t kHandlerBit = 0;
// Each interface has its own bit, so a type's whole set fits in one number. One without a line
// here keeps 0, which AsHandler rejects at compile time. A new interface must also join the list
// in HandlerTypes::Of, or its bit is never set.
template <> constexpr uint32_t kHandlerBit<IPointerEnterHandler> = 1u << 0;
template <> constexpr uint32_t kHandlerBit<IPointerExitHandler> = 1u << 1;
template <> constexpr uint32_t kHandlerBit<IPointerDownHandler> = 1u << 2;
template <> constexpr uint32_t kHandlerBit<IPointerUpHandler> = 1u << 3;
template <> constexpr uint32_t kHandlerBit<IPointerClickHandler> = 1u << 4;
template <> constexpr uint32_t kHandlerBit<IInitializePotentialDragHandler> = 1u << 5;
template <> constexpr uint32_t kHandlerBit<IBeginDragHandler> = 1u << 6;
template <> constexpr uint32_t kHandlerBit<IDragHandler> = 1u << 7;
template <> constexpr uint32_t kHandlerBit<IEndDragHandler> = 1u << 8;
template <> constexpr uint32_t kHandlerBit<IScrollHandler> = 1u << 9;
template <> constexpr uint32_t kHandlerBit<ISelectHandler> = 1u << 10;
template <> constexpr uint32_t kHandlerBit<IDeselectHandler> = 1u << 11;
template <> constexpr uint32_t kHandlerBit<IKeyDownHandler> = 1u << 12;
template <> constexpr uint32_t kHandlerBit<ITextInputHandler> = 1u << 13;

// Casts once per interface and joins the bits: a component that handles pointer down and click
// gives 4 | 16 = 20.
template <class... I> uint32_t BitsOf(const Component& c) {
    return ((dynamic_cast<const I*>(&c) ? kHandlerBit<I> : 0u) | ...);
}

// The component as a handler of I, or nullptr (as dynamic_cast, without casting for types that are not).
template <class I, class Types> I* AsHandler(Types& types, Component* c) {
    static_assert(kHandlerBit<I> != 0, "every handler interface has a bit");
    return (types.Of(*c) & kHandlerBit<I>) ? dynamic_cast<I*>(c) : nullptr;
}

// Uses the same tests as Execute, so an object chosen by it has a component that Execute can call.
template <class I, class Types> bool HasHandler(Types& types, const GameObject* o) {
    if (!IsAlive(o) || !o->ActiveInHierarchy()) return false;
    for (const auto& c : o->Components())
        if (Receives(c.get()) && (types.Of(*c) & kHandlerBit<I>)) return true;
    return false;
}

// Calls every live handler of interface I on the object, each inside its own error boundary.
template <class I, class Types, class F> bool Execute(Types& types, GameObject* o, const char* what, F&& call) {
    if (!IsAlive(o) || !o->ActiveInHierarchy()) return false;
    // A copy of the list, because a handler may add or remove components on this object while the
    // loop runs.
    const auto components = o->Components();
    bool any = false;
    for (const auto& c : components) {
        if (!Receives(c.get())) continue;
        I* handler = AsHandler<I>(types, c.get());
        if (!handler) continue;
        // Set before the call, so a handler that throws still counts as having received the event.
        any = true;
        try {
            call(*handler);
        } catch (const std::exception& e) {
            Log::Error("exception in ", what, " of '", o->Name(), "' (", c->TypeName(), "): ", e.what());
        } catch (...) {
            Log::Error("unknown exception in ", what, " of '", o->Name(), "' (", c->TypeName(), ")");
        }
    }
    return any;
}

// Starts at the object itself. An inactive object is passed over but the climb goes on, and a null
// start gives nullptr.
template <class I, class Types> GameObject* HandlerUp(Types& types, GameObject* o) {
    for (GameObject* p = o; p; p = p->Parent())
        if (HasHandler<I>(types, p)) return p;
    return nullptr;
}

// Only the nearest object with a handler gets the event; it doesn't travel further up. The target
// is returned even when its handler threw.
template <class I, class Types, class F> GameObject* ExecuteUp(Types& types, GameObject* o, const char* what, F&& call) {
    GameObject* target = HandlerUp<I>(types, o);
    if (target) Execute<I>(types, target, what, std::forward<F>(call));
    return target;
}

// The object comes first and its root last, the order in which UpdateHover sends its events.
std::vector<GameObject*> ChainUp(GameObject* o) {
    std::vector<GameObject*> out;
    for (GameObject* p = o; IsAlive(p); p = p->Parent()) out.push_back(p);
    return out;
}

double RealNow() {
    Engine* e = Engine::Current();
    return e ? e->GetTime().unscaledTime : 0.0;
}

} // namespace

EventSystem& EventSystem::Current() { return UIContext::Current().Events(); }

uint32_t EventSystem::HandlerTypes::Of(const Component& c) {
    // Keyed by the component's dynamic type, so the casts run once per class and later events cost
    // one lookup. The set of interfaces is fixed per class, so an entry can't go stale.
    auto [it, added] = bits.try_emplace(&typeid(c), 0u);
    if (added)
        it->second = BitsOf<IPointerEnterHandler, IPointerExitHandler, IPointerDownHandler, IPointerUpHandler,
                            IPointerClickHandler, IInitializePotentialDragHandler, IBeginDragHandler, IDragHandler,
                            IEndDragHandler, IScrollHandler, ISelectHandler, IDeselectHandler, IKeyDownHandler,
                            ITextInputHandler>(c);
    return it->second;
}

PointerEventData& EventSystem::PointerData(int pointerId) {
    auto [it, inserted] = mPointers.try_emplace(pointerId);
    if (inserted) it->second.pointerId = pointerId;
    return it->second;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screen) {
    std::vector<RaycastResult> out;
    const auto items = DrawOrder::Collect();
    // The items are listed back to front, so going backwards puts the top-most hit first in the
    // result.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->group.blocksRaycasts) continue;
        if (!it->Hits(screen)) continue;
        RaycastResult r;
        r.gameObject.Reset(it->object);
        r.graphic.Reset(it->graphic);
        r.screenPosition = screen;
        r.sortingOrder = it->sortingOrder;
        r.depth = it->depth;
        out.push_back(r);
    }
    return out;
}

GameObject* EventSystem::Raycast(glm::vec2 screen) {
    const auto hit = DrawOrder::FrontHit(screen);
    return hit ? hit->object : nullptr;
}

GameObject* EventSystem::Hit(PointerEventData& p) {
    // Starts empty, so a miss clears the pointer's last raycast instead of leaving the old object
    // in it.
    RaycastResult r;
    if (const auto hit = DrawOrder::FrontHit(p.position)) {
        r.gameObject.Reset(hit->object);
        r.graphic.Reset(hit->graphic);
        r.screenPosition = p.position;
        r.sortingOrder = hit->sortingOrder;
        r.depth = hit->depth;
    }
    p.pointerCurrentRaycast = r;
    return p.pointerCurrentRaycast.gameObject.Get();
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    auto it = mPointers.find(pointerId);
    // Answers from the last hover update without a new raycast; a pointer that has sent nothing
    // yet is over nothing.
    return it != mPointers.end() && it->second.pointerEnter;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = mPointers.find(pointerId);
    return it == mPointers.end() ? nullptr : &it->second;
}

void EventSystem::UpdateHover(PointerEventData& p, GameObject* over) {
    GameObject* old = p.pointerEnter.Get();
    if (old == over) return;
    const auto oldChain = ChainUp(old);
    const auto newChain = ChainUp(over);
    // The nearest object that both chains hold. It and everything above it stay entered: going
    // from one button to its neighbour in a panel exits the first and enters the second, and the
    // panel hears nothing. With no common object both chains run to their roots.
    GameObject* common = nullptr;
    for (GameObject* o : oldChain)
        if (std::find(newChain.begin(), newChain.end(), o) != newChain.end()) {
            common = o;
            break;
        }
    // Changed before any handler runs, so exit and enter handlers already see the new object in
    // the event data.
    p.pointerEnter.Reset(over);
    for (GameObject* o : oldChain) {
        if (o == common) break;
        Execute<IPointerExitHandler>(mHandlerTypes, o, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    }
    for (GameObject* o : newChain) {
        if (o == common) break;
        Execute<IPointerEnterHandler>(mHandlerTypes, o, "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
    }
}

void EventSystem::PointerDown(glm::vec2 screen, int pointerId, PointerButton button) {
    PointerEventData& p = PointerData(pointerId);
    if (p.pressed) PointerUp(p.position, pointerId); // a lost release: finish the old press first
    p.delta = screen - p.position;
    p.position = screen;
    p.button = button;
    p.used = false;
    GameObject* over = Hit(p);
    // Hover comes before the press, so an object gets its enter before its down even when the
    // pointer appears without having moved.
    UpdateHover(p, over);

    p.pressed = true;
    p.eligibleForClick = true;
    // The hover handlers above saw the jump to this position; for the press itself nothing has
    // moved yet.
    p.delta = {0.0f, 0.0f};
    p.dragging = false;
    p.useDragThreshold = true;
    p.pressPosition = screen;
    p.pointerPressRaycast = p.pointerCurrentRaycast;

    // A press elsewhere takes the focus away.
    if (HandlerUp<ISelectHandler>(mHandlerTypes, over) != Selected()) SetSelected(nullptr);

    // Runs after the focus was taken away, so a handler that selects its object here keeps the
    // selection.
    GameObject* pressed = ExecuteUp<IPointerDownHandler>(mHandlerTypes, over, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // With no down handler, the nearest click handler becomes the pressed object, so the release
    // can still click it.
    if (!pressed) pressed = HandlerUp<IPointerClickHandler>(mHandlerTypes, over);
    const double now = RealNow();
    if (pressed && pressed == p.pointerPress.Get() && now - p.clickTime < multiClickTime) ++p.clickCount;
    else p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress.Reset(pressed);
    p.rawPointerPress.Reset(over);
    // Looked up apart from the pressed object, so a button can take the press while a parent of it
    // stands ready to take the drag.
    p.pointerDrag.Reset(HandlerUp<IDragHandler>(mHandlerTypes, over));
    if (GameObject* drag = p.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(mHandlerTypes, drag, "OnInitializePotentialDrag",
                                                 [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::ProcessDrag(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.Get();
    if (!drag) return;
    if (!p.dragging) {
        const glm::vec2 moved = p.position - p.pressPosition;
        // Compares squares to save a root. With a threshold of 10, a move of 6, 8 gives 100, which
        // is not below 100, so the drag begins. A handler can clear useDragThreshold at the press
        // to begin at the first move.
        if (p.useDragThreshold && moved.x * moved.x + moved.y * moved.y < dragThreshold * dragThreshold) return;
        Execute<IBeginDragHandler>(mHandlerTypes, drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        // OnBeginDrag still sees dragging as false; from here on moves skip the threshold and the
        // release sends an end drag.
        p.dragging = true;
    }
    // A drag taken by something else than the pressed object ends the press: no click.
    if (GameObject* press = p.pointerPress.Get(); press && press != drag) {
        // The pressed object gets its up now, so it can leave its pressed look. Clearing
        // pointerPress below makes this happen once and keeps PointerUp from sending a second up.
        Execute<IPointerUpHandler>(mHandlerTypes, press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress.Reset();
        p.rawPointerPress.Reset();
    }
    // Fetched again, since the handlers above may have destroyed or replaced the drag target.
    if (IsAlive(p.pointerDrag.Get())) Execute<IDragHandler>(mHandlerTypes, p.pointerDrag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::PointerMove(glm::vec2 screen, int pointerId) {
    PointerEventData& p = PointerData(pointerId);
    p.delta = screen - p.position;
    p.position = screen;
    p.used = false;
    GameObject* over = Hit(p);
    // Hover is settled before the drag, so drag handlers see the current object under the pointer.
    UpdateHover(p, over);
    if (p.pressed) ProcessDrag(p);
}

void EventSystem::PointerUp(glm::vec2 screen, int pointerId) {
    PointerEventData& p = PointerData(pointerId);
    // A release away from the last position counts as a move first, so hover and drag catch up
    // before the press ends.
    if (screen != p.position) PointerMove(screen, pointerId);
    if (!p.pressed) return;
    p.delta = {0.0f, 0.0f};
    p.used = false;
    GameObject* over = Hit(p);

    if (GameObject* press = p.pointerPress.Get())
        Execute<IPointerUpHandler>(mHandlerTypes, press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // Looked up from what is under the pointer now, so releasing away from the pressed object is
    // no click. Nor is it one when a child took the press and only its parent handles clicks.
    GameObject* clickTarget = HandlerUp<IPointerClickHandler>(mHandlerTypes, over);
    // Read again because OnPointerUp may have changed the press.
    GameObject* press = p.pointerPress.Get();
    if (press && press == clickTarget && p.eligibleForClick) {
        // Noted before the handler runs; ClickPath reads it to learn who took the click.
        mLastClicked.Reset(press);
        Execute<IPointerClickHandler>(mHandlerTypes, press, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    // Only a drag that has begun gets an end. The click comes before it, and the press state is
    // cleared after both, so these handlers can still read it.
    if (GameObject* drag = p.pointerDrag.Get(); drag && p.dragging)
        Execute<IEndDragHandler>(mHandlerTypes, drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(p); });

    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
    p.pointerDrag.Reset();
    p.dragging = false;
    p.pressed = false;
    // Handlers may have moved things: look again at what is under the pointer.
    UpdateHover(p, Hit(p));
}

void EventSystem::Scroll(glm::vec2 screen, glm::vec2 wheelSteps) {
    // The wheel belongs to pointer 0, so scrolling also moves that pointer and its hover.
    PointerEventData& p = PointerData(0);
    if (screen != p.position) PointerMove(screen, 0);
    p.scrollDelta = wheelSteps;
    p.used = false;
    ExecuteUp<IScrollHandler>(mHandlerTypes, Hit(p), "OnScroll", [&](IScrollHandler& h) { h.OnScroll(p); });
    // Cleared so that later events of this pointer don't carry old wheel steps.
    p.scrollDelta = {0.0f, 0.0f};
}

void EventSystem::Click(glm::vec2 screen, int pointerId) {
    PointerDown(screen, pointerId);
    PointerUp(screen, pointerId);
}

void EventSystem::Drag(glm::vec2 from, glm::vec2 to, int steps, int pointerId) {
    // At least one step, which also keeps the division below from dividing by zero. Four steps
    // from x 0 to 100 move to 25, 50, 75 and 100.
    steps = std::max(1, steps);
    PointerDown(from, pointerId);
    for (int i = 1; i <= steps; ++i) PointerMove(from + (to - from) * (static_cast<float>(i) / steps), pointerId);
    PointerUp(to, pointerId);
}

GameObject* EventSystem::FindByPath(const std::string& path) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    std::string rest = path;
    while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
    const size_t slash = rest.find('/');
    // "/Canvas/Panel/Button" splits into the root "Canvas" and the path "Panel/Button" below it.
    // Without a slash the whole text is the root's name.
    const std::string rootName = rest.substr(0, slash);
    const std::string below = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    for (Scene* s : e->LoadedScenes()) {
        for (const auto& root : s->Roots()) {
            if (root->IsDestroyed() || root->Name() != rootName) continue;
            GameObject* found = below.empty() ? root.get() : root->Find(below);
            // A root with the right name but without the path doesn't end the search; later roots
            // of that name are tried too.
            if (IsAlive(found)) return found;
        }
    }
    return nullptr;
}

GameObject* EventSystem::ClickPath(const std::string& path) {
    GameObject* target = FindByPath(path);
    if (!target) {
        Log::Warning("click: no element at '", path, "'");
        return nullptr;
    }
    if (!target->ActiveInHierarchy()) {
        Log::Warning("click: '", path, "' is not active");
        return nullptr;
    }
    RectTransform* rt = RectTransform::Of(target);
    if (!rt) {
        Log::Warning("click: '", path, "' has no rect");
        return nullptr;
    }
    // The centre is measured from the rect, so pending layout has to be applied first.
    LayoutRebuilder::RebuildAll();
    const glm::vec2 point = rt->LocalToScreen(rt->LocalRect().Center());
    // Cleared so that the value read after the click can't come from an earlier one.
    mLastClicked.Reset();
    Click(point);
    // This can be a parent of the target or an object that covers it, so a caller who needs the
    // target itself must compare.
    GameObject* clicked = mLastClicked.Get();
    if (!clicked) {
        GameObject* top = Raycast(point);
        Log::Warning("click: nothing took the click on '", path, "'", top ? " (the pointer is over '" + top->Path() + "')" : "");
    }
    return clicked;
}

// ---- keys ---------------------------------------------------------------------------------------------------

void EventSystem::KeyDown(Key key, int rawCode) {
    // Recorded before any handler runs, so the key queries count the key even when a handler uses
    // the event.
    mHeld.insert(key);
    mDownThisFrame.insert(key);
    mAnyDown = true;
    KeyEventData e;
    e.key = key;
    e.rawCode = rawCode;
    GameObject* focus = Selected();
    if (focus) Execute<IKeyDownHandler>(mHandlerTypes, focus, "OnKeyDown", [&](IKeyDownHandler& h) { h.OnKeyDown(e); });
    if (e.used) return;
    Engine* engine = Engine::Current();
    if (!engine) return;
    // Every other listener, in hierarchy order, until one uses the key.
    std::vector<Ref<Component>> listeners;
    // Gathered as Refs before any call, because one listener may destroy another. The focused
    // object is left out, as it has already had its turn.
    for (Component* c : engine->FindObjectsOfType<Component>())
        if (c->GetGameObject() != focus && dynamic_cast<IKeyDownHandler*>(c)) listeners.emplace_back(c);
    for (auto& ref : listeners) {
        Component* c = ref.Get();
        if (!Receives(c)) continue;
        // The same boundary as in Execute: an exception is logged and the next listener still gets
        // the key.
        try {
            dynamic_cast<IKeyDownHandler*>(c)->OnKeyDown(e);
        } catch (const std::exception& ex) {
            Log::Error("exception in OnKeyDown of '", c->Name(), "' (", c->TypeName(), "): ", ex.what());
        } catch (...) {
            Log::Error("unknown exception in OnKeyDown of '", c->Name(), "' (", c->TypeName(), ")");
        }
        if (e.used) break;
    }
}

// Leaves mDownThisFrame alone, so a key pressed and released within one frame still shows in
// GetKeyDown.
void EventSystem::KeyUp(Key key) { mHeld.erase(key); }

void EventSystem::TypeText(const std::string& utf8) {
    GameObject* focus = Selected();
    if (!focus || utf8.empty()) return;
    TextInputEventData e;
    e.text = Utf8::Sanitize(utf8);
    Execute<ITextInputHandler>(mHandlerTypes, focus, "OnTextInput", [&](ITextInputHandler& h) { h.OnTextInput(e); });
}

bool EventSystem::GetKeyDown(Key key) const { return mDownThisFrame.count(key) > 0; }
bool EventSystem::AnyKeyDown() const { return mAnyDown; }
bool EventSystem::GetKey(Key key) const { return mHeld.count(key) > 0; }

void EventSystem::SetSelected(GameObject* object) {
    if (object == Selected()) return;
    // A focus handler that tries to move the focus is ignored, which keeps the two events paired
    // and stops endless recursion.
    if (mSelecting) {
        Log::Warning("focus: changed again while it was changing; ignored");
        return;
    }
    mSelecting = true;
    GameObject* old = Selected();
    // Set before the events, so OnDeselect already finds the new object in Selected().
    mSelected.Reset(object);
    BaseEventData e;
    if (old) Execute<IDeselectHandler>(mHandlerTypes, old, "OnDeselect", [&](IDeselectHandler& h) { h.OnDeselect(e); });
    if (object) Execute<ISelectHandler>(mHandlerTypes, object, "OnSelect", [&](ISelectHandler& h) { h.OnSelect(e); });
    // Reached even when a handler throws, since Execute catches it; otherwise the focus would stay
    // locked.
    mSelecting = false;
}

void EventSystem::EndFrame() {
    // Held keys stay in mHeld until their KeyUp.
    mDownThisFrame.clear();
    mAnyDown = false;
}

void EventSystem::Reset() {
    // State is dropped silently: no exit, up, end drag or deselect is sent to the objects that
    // held it.
    mPointers.clear();
    mSelected.Reset();
    mLastClicked.Reset();
    mHeld.clear();
    EndFrame();
}

} // namespace engine::ui
