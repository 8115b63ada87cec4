/*
 * Feeds simulated pointer, text and key input to the UI event system and checks which objects get
 * which events, and in what order. Recording components append their object's name and the event
 * to one shared trace, which the fixture's Take hands over and empties. A test builds canvases and
 * targets, sends input through Events() and compares the trace, click counters or captured log
 * with what it expects. The tests go from choosing the topmost target through clicks, enter and
 * exit, drags and failing handlers to the way keys pass from the focused field to the listeners.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "UITestSupport.h"

namespace engine::ui::testing {
namespace {

using kftest::operator<<; // cases print as their names

using Trace = std::vector<std::string>;

// Writes every pointer event it gets as "<object>:<event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    // Not owned, and shared by several recorders so that the order of events across objects shows
    // up. While it is null, events are dropped.
    Trace* trace = nullptr;
    bool throwOnClick = false;
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override {
        // Recorded before the throw, so the trace shows the call even when the handler fails.
        Add("click");
        if (throwOnClick) throw std::runtime_error("handler failed");
    }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }

private:
    void Add(const char* what) {
        if (trace) trace->push_back(Name() + ":" + what);
    }
};

class DragRecorder : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Trace* trace = nullptr;
    std::vector<glm::vec2> deltas;
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }

private:
    void Add(const char* what, PointerEventData& e) {
        // Deltas are kept for begin, drag and end alike and in order of arrival, whether or not a
        // trace is set.
        deltas.push_back(e.delta);
        if (trace) trace->push_back(Name() + ":" + what);
    }
};

class KeyListener : public Component, public IKeyDownHandler {
public:
    Trace* trace = nullptr;
    bool use = false;
    void OnKeyDown(KeyEventData& e) override {
        // Back is tested before submit, and a key that is neither is written as key.
        if (trace) trace->push_back(Name() + (e.IsBack() ? ":back" : e.IsSubmit() ? ":submit" : ":key"));
        // Marks the key as used only after recording it, so the trace still shows who took it.
        if (use) e.Use();
    }
};

class EventSystemTest : public UITest {
protected:
    // Makes an image that can be hit and records its events into the shared trace. The centre
    // counts from the parent's bottom-left corner: {300, 300} in a 600 x 600 parent is that
    // parent's middle.
    Recorder* Target(const std::string& name, GameObject* parent, glm::vec2 center, glm::vec2 size = {200, 200}) {
        Image* image = UIFactory::CreateImage(name, parent);
        PlaceAt(RectTransform::Of(image->GetGameObject()), center, size);
        Recorder* r = image->GetGameObject()->AddComponent<Recorder>();
        r->trace = &trace;
        return r;
    }
    // Empties the trace as it returns it, so the next check sees only events that came after this
    // call.
    Trace Take() { return std::exchange(trace, {}); }
    Trace trace;
};

// ---- which target a pointer reaches --------------------------------------------------------------------------

struct RoutingCase {
    const char* name;
    // Changes the finished scene just before the click; each case alters only what its name is
    // about.
    std::function<void(GameObject* back, GameObject* front, Canvas* overlay)> setup;
    const char* clicked; // "" when nothing takes it
};

class RoutingTest : public EventSystemTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(RoutingTest, ThePointerReachesTheTopmostTarget) {
    // All three targets share one centre, so only the drawing order and the case's change decide.
    // Unchanged, Front wins: it is the later sibling on Main, and Overlay sorts below Main.
    Canvas* main = MakeCanvas("Main", 0);
    Canvas* overlay = MakeCanvas("Overlay", -1);
    GameObject* back = Target("Back", main->GetGameObject(), {960, 540})->GetGameObject();
    GameObject* front = Target("Front", main->GetGameObject(), {960, 540})->GetGameObject();
    Target("Cover", overlay->GetGameObject(), {960, 540});
    GetParam().setup(back, front, overlay);
    Events().Click({960, 540});
    const Trace t = Take();
    const std::string expected = GetParam().clicked;
    if (expected.empty()) {
        EXPECT_TRUE(t.empty());
    } else {
        // Comparing the whole trace also shows that the targets underneath got no event, not even
        // an enter.
        EXPECT_EQ(t, (Trace{expected + ":enter", expected + ":down", expected + ":up", expected + ":click"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutingTest,
    ::testing::Values(
        RoutingCase{"LaterSiblingOnTop", [](GameObject*, GameObject*, Canvas*) {}, "Front"},
        RoutingCase{"SiblingOrderChanged", [](GameObject* back, GameObject*, Canvas*) { back->SetAsLastSibling(); }, "Back"},
        RoutingCase{"HigherCanvasOnTop", [](GameObject*, GameObject*, Canvas* overlay) { overlay->sortingOrder = 1; }, "Cover"},
        RoutingCase{"NotARaycastTarget",
                    [](GameObject*, GameObject* front, Canvas*) { front->GetComponent<Image>()->raycastTarget = false; }, "Back"},
        RoutingCase{"DisabledGraphic", [](GameObject*, GameObject* front, Canvas*) { front->GetComponent<Image>()->SetEnabled(false); }, "Back"},
        RoutingCase{"InactiveObject", [](GameObject*, GameObject* front, Canvas*) { front->SetActive(false); }, "Back"},
        RoutingCase{"GroupLetsThrough",
                    [](GameObject*, GameObject* front, Canvas*) { front->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
        RoutingCase{"NestedGroupLetsThrough",
                    [](GameObject*, GameObject*, Canvas* overlay) {
                        // Raised above Main first, so Cover would take the click if its canvas's
                        // group did not let it through.
                        overlay->sortingOrder = 1;
                        overlay->GetGameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                    },
                    "Front"},
        RoutingCase{"GroupIgnoringParentsBlocksAgain",
                    [](GameObject*, GameObject*, Canvas* overlay) {
                        overlay->sortingOrder = 1;
                        overlay->GetGameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                        // Cover's own group ignores the one on the canvas above it, so that
                        // group's blocksRaycasts = false no longer reaches Cover.
                        GameObject* cover = overlay->GetGameObject()->Find("Cover");
                        cover->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
                    },
                    "Cover"},
        RoutingCase{"LowerCanvasWhenNothingAbove",
                    [](GameObject* back, GameObject* front, Canvas*) {
                        // With both targets on Main gone, the click falls to the canvas sorted
                        // below it.
                        back->SetActive(false);
                        front->SetActive(false);
                    },
                    "Cover"},
        RoutingCase{"EverythingHidden",
                    [](GameObject* back, GameObject* front, Canvas* overlay) {
                        back->SetActive(false);
                        front->SetActive(false);
                        // Disabling the Canvas component is enough to take its targets out of
                        // reach; the object itself stays active.
                        overlay->SetEnabled(false);
                    },
                    ""}),
    kftest::CaseName());

TEST_F(EventSystemTest, NonInteractableGroupBlocksButTheButtonDoesNothing) {
    Canvas* canvas = MakeCanvas();
    Target("Back", canvas->GetGameObject(), {960, 540});
    Button* button = UIFactory::CreateButton("Ok", canvas->GetGameObject(), "OK");
    PlaceAt(RectTransform::Of(button->GetGameObject()), {960, 540}, {200, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    CanvasGroup* group = button->GetGameObject()->AddComponent<CanvasGroup>();
    // The button stays a pointer target and so shields what lies behind it, but its onClick
    // doesn't fire.
    group->interactable = false;
    Events().Click({960, 540});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Take().empty()); // the back target never saw it
    group->interactable = true;
    Events().Click({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ClicksGoUpToTheNearestHandler) {
    Canvas* canvas = MakeCanvas();
    Recorder* panel = Target("Panel", canvas->GetGameObject(), {960, 540}, {400, 400});
    Image* icon = UIFactory::CreateImage("Icon", panel->GetGameObject());
    PlaceAt(RectTransform::Of(icon->GetGameObject()), {200, 200}, {50, 50});
    // The raycast reports the icon, the topmost graphic at that point. The icon has no handler, so
    // the events go up to the panel, and LastClicked names the panel, not the icon.
    EXPECT_EQ(Events().Raycast({960, 540}), icon->GetGameObject());
    Events().Click({960, 540});
    EXPECT_EQ(Take(), (Trace{"Panel:enter", "Panel:down", "Panel:up", "Panel:click"}));
    EXPECT_EQ(Events().LastClicked(), panel->GetGameObject());
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClick) {
    Canvas* canvas = MakeCanvas();
    Target("A", canvas->GetGameObject(), {300, 300});
    Target("B", canvas->GetGameObject(), {900, 300});
    Events().PointerDown({300, 300});
    // The pointer first moves to the new place, hence A's exit and B's enter before the release.
    // The up goes to A, which was pressed, and as the pointer is no longer over A there is no
    // click.
    Events().PointerUp({900, 300});
    EXPECT_EQ(Take(), (Trace{"A:enter", "A:down", "A:exit", "B:enter", "A:up"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerThroughNestedObjects) {
    Canvas* canvas = MakeCanvas();
    Recorder* outer = Target("Outer", canvas->GetGameObject(), {960, 540}, {600, 600});
    Recorder* inner = Target("Inner", outer->GetGameObject(), {300, 300}, {100, 100});
    (void)inner;
    // Outer spans x from 660 to 1260 and Inner from 910 to 1010, so 700 lies on Outer alone.
    Events().PointerMove({700, 540}); // on the outer only
    Events().PointerMove({960, 540}); // onto the inner, still inside the outer
    // Moving onto a child doesn't exit the parent, so both are still entered here and leave from
    // the innermost outwards.
    Events().PointerMove({100, 100}); // off both
    EXPECT_EQ(Take(), (Trace{"Outer:enter", "Inner:enter", "Inner:exit", "Outer:exit"}));
    EXPECT_FALSE(Events().IsPointerOverUI());
}

TEST_F(EventSystemTest, ClickByPathGoesThroughTheRealPointer) {
    LogCapture log;
    Canvas* canvas = MakeCanvas();
    GameObject* popup = UIFactory::CreateRect("Popup", canvas->GetGameObject(), {800, 600})->GetGameObject();
    Button* ok = UIFactory::CreateButton("OkButton", popup, "OK");
    UIFactory::Place(RectTransform::Of(ok->GetGameObject()), {0.5f, 0}, {0, 50}, {240, 80});
    int clicks = 0;
    ok->onClick.AddListener([&] { ++clicks; });

    // ClickPath returns the object that took the click, or null with the reason in the log. A path
    // to the label therefore still gives the button.
    EXPECT_EQ(Events().ClickPath("Canvas/Popup/OkButton"), ok->GetGameObject());
    EXPECT_EQ(Events().ClickPath("/Canvas/Popup/OkButton/Text"), ok->GetGameObject()); // the label passes it on
    EXPECT_EQ(clicks, 2);

    EXPECT_EQ(Events().ClickPath("Canvas/Popup/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("no element at 'Canvas/Popup/Missing'"));

    // An input block over everything takes the click.
    Canvas* block = MakeCanvas("Block", 10);
    UIFactory::CreateImage("Blocker", block->GetGameObject())->GetGameObject()->GetComponent<RectTransform>()->Stretch();
    // The button is found and active, but a click at its place would land on the blocker, so
    // ClickPath refuses it and logs what is in the way.
    EXPECT_EQ(Events().ClickPath("Canvas/Popup/OkButton"), nullptr);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(log.Contains("the pointer is over 'Block/Blocker'"));

    // The block is hidden first, so the only obstacle left is the inactive button.
    block->GetGameObject()->SetActive(false);
    ok->GetGameObject()->SetActive(false);
    EXPECT_EQ(Events().ClickPath("Canvas/Popup/OkButton"), nullptr);
    EXPECT_TRUE(log.Contains("'Canvas/Popup/OkButton' is not active"));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndReportsPixelDeltas) {
    Canvas* canvas = MakeCanvas();
    Recorder* handle = Target("Handle", canvas->GetGameObject(), {960, 540});
    DragRecorder* drag = handle->GetGameObject()->AddComponent<DragRecorder>();
    // Recorder and DragRecorder sit on one object and write to one trace, which shows how pointer
    // and drag events interleave.
    drag->trace = &trace;
    Events().PointerDown({960, 540});
    Events().PointerMove({964, 543}); // 5 px: below the threshold
    // The distance counts from the press: {972, 540} is 12 px from {960, 540}, although this move
    // itself is only 8 px across.
    Events().PointerMove({972, 540}); // 12 px from the press: the drag begins
    Events().PointerMove({1000, 520});
    Events().PointerUp({1000, 520});
    // A drag that the pressed object takes itself still ends in its click.
    EXPECT_EQ(Take(), (Trace{"Handle:enter", "Handle:down", "Handle:begin", "Handle:drag", "Handle:drag", "Handle:up",
                             "Handle:click", "Handle:end"}));
    // One begin, two drags and one end. The 5 px move left no entry, and the move that crosses the
    // threshold is delivered twice, as begin and as drag.
    ASSERT_EQ(drag->deltas.size(), 4u);
    EXPECT_EQ(drag->deltas[0], glm::vec2(8, -3)); // begin carries the move that started it
    EXPECT_EQ(drag->deltas[1], glm::vec2(8, -3));
    EXPECT_EQ(drag->deltas[2], glm::vec2(28, -20));
}

TEST_F(EventSystemTest, ADragTakenByAScrollViewCancelsTheButtonClick) {
    Canvas* canvas = MakeCanvas();
    ScrollRect* scroll = UIFactory::CreateScrollView("List", canvas->GetGameObject(), {800, 400}, {2000, 400});
    PlaceAt(RectTransform::Of(scroll->GetGameObject()), {960, 540}, {800, 400});
    scroll->vertical = false;
    // Without inertia the content stays where the drag leaves it, so its position can be checked
    // exactly.
    scroll->inertia = false;
    Button* cell = UIFactory::CreateButton("Cell", scroll->content->GetGameObject(), "Cell");
    UIFactory::Place(RectTransform::Of(cell->GetGameObject()), {0, 1}, {0, 0}, {400, 400});
    int clicks = 0;
    cell->onClick.AddListener([&] { ++clicks; });

    // The view starts at x = 560 and the cell is 400 wide, so 760 is the middle of the cell. This
    // plain click shows that the button works before the drag.
    Events().Click({760, 540});
    EXPECT_EQ(clicks, 1);
    Events().Drag({760, 540}, {660, 540}); // four moves of 25 px; the drag begins after the first
    EXPECT_EQ(clicks, 1);
    // The move that starts the drag doesn't shift the content; the other three give 3 * 25 = 75 px
    // to the left.
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.x, -75.0f);
    // Once the scroll view has the drag, the button is no longer pressed, so the release doesn't
    // click it.
    EXPECT_FALSE(cell->IsPointerDown());
}

TEST_F(EventSystemTest, AFailingHandlerIsLoggedWithItsObjectAndTheRestStillRun) {
    LogCapture log;
    Canvas* canvas = MakeCanvas();
    Recorder* first = Target("Faulty", canvas->GetGameObject(), {960, 540});
    first->throwOnClick = true;
    // Sits on the same object as the failing recorder and was added after it, so it gets the click
    // only if the exception doesn't stop the round. The button added next checks the same for its
    // list of listeners.
    Recorder* second = first->GetGameObject()->AddComponent<Recorder>();
    second->trace = &trace;
    Button* button = first->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([] { throw std::runtime_error("listener failed"); });
    button->onClick.AddListener([&] { ++clicks; });
    Events().Click({960, 540});
    const Trace t = Take();
    // Both recorders wrote their click: the first before throwing, the second after that failure
    // was logged.
    EXPECT_EQ(std::count(t.begin(), t.end(), "Faulty:click"), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains("exception in OnPointerClick of 'Faulty'"));
    EXPECT_TRUE(log.Contains("handler failed"));
    EXPECT_TRUE(log.Contains("exception in a UI listener of 'Faulty': listener failed"));
}

TEST_F(EventSystemTest, KeysGoToTheFocusedFieldFirstThenToListeners) {
    Canvas* canvas = MakeCanvas();
    GameObject* listeners = GameObject::Create("Listeners");
    KeyListener* a = GameObject::Create("A", listeners)->AddComponent<KeyListener>();
    KeyListener* b = GameObject::Create("B", listeners)->AddComponent<KeyListener>();
    a->trace = b->trace = &trace;

    // With no field focused, every listener gets the key, in the order of the objects.
    Events().KeyDown(Key::Escape);
    Events().KeyDown(Key::Return);
    EXPECT_EQ(Take(), (Trace{"A:back", "B:back", "A:submit", "B:submit"}));
    EXPECT_TRUE(Events().GetKeyDown(Key::Escape));
    EXPECT_TRUE(Events().AnyKeyDown());
    EXPECT_TRUE(Events().GetKey(Key::Return));
    // Ends the frame in which the keys went down. GetKeyDown answers for that frame only, GetKey
    // until the KeyUp.
    engine.Tick();
    EXPECT_FALSE(Events().GetKeyDown(Key::Escape)); // presses last one frame
    EXPECT_TRUE(Events().GetKey(Key::Escape));      // held until released
    Events().KeyUp(Key::Escape);
    EXPECT_FALSE(Events().GetKey(Key::Escape));

    a->use = true; // a listener that uses the key keeps it from the rest
    Events().KeyDown(Key::Other);
    EXPECT_EQ(Take(), (Trace{"A:key"}));
    a->use = false;

    // Made only now, so the checks above run without any field that could take the keys.
    InputField* field = UIFactory::CreateInputField("Name", canvas->GetGameObject());
    PlaceAt(RectTransform::Of(field->GetGameObject()), {960, 540}, {400, 70});
    Events().Click({960, 540});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(Events().Selected(), field->GetGameObject());
    Events().TypeText("Kai");
    Events().KeyDown(Key::Backspace); // the field uses it
    Events().KeyDown(Key::Space);     // the field does not: listeners get it
    EXPECT_EQ(field->text, "Ka");
    // Backspace is missing because the field used it, turning Kai into Ka. Space reaches both
    // listeners and adds nothing to the text.
    EXPECT_EQ(Take(), (Trace{"A:key", "B:key"}));

    Events().Click({100, 100}); // a press elsewhere ends the edit
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Events().Selected(), nullptr);
    // With no field selected, typed text goes nowhere and the field keeps Ka.
    Events().TypeText("x");
    EXPECT_EQ(field->text, "Ka");
}

} // namespace
} // namespace engine::ui::testing
