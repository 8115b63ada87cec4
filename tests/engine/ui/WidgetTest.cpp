/*
 * Builds widgets on one canvas in a fresh engine, drives them with pointer, key and text events or
 * direct calls, and reads back their state, tint, text, geometry and draw items. The checks on
 * clicks and typing read the result straight after the event, while fades, gliding, a toggle
 * group's start and destruction at frame end need engine ticks first. Typing rules and fill shapes
 * are tables of cases, each run as its own test with its own fixture. Positions are canvas units
 * with y up, equal to pixels on the 1920x1080 test screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "UITestSupport.h"

namespace engine::ui::testing {
namespace {

using kftest::operator<<; // cases print as their names

// The canvas is made in SetUp, after the base class has built the engine and set the screen size,
// and every widget in the tests hangs below it.
class WidgetTest : public UITest {
protected:
    void SetUp() override { canvas = MakeCanvas(); }
    // Hands back the widget it was given, with its own type, so a factory call can be wrapped and
    // placed in one expression. The centre is where the tests then aim their pointers.
    template <class T> T* At(T* widget, glm::vec2 center, glm::vec2 size) {
        PlaceAt(RectTransform::Of(widget->GetGameObject()), center, size);
        return widget;
    }
    Canvas* canvas = nullptr;
};

// ---- button -------------------------------------------------------------------------------------------------

TEST_F(WidgetTest, ButtonTintsItsGraphicByState) {
    // Centred at (960, 540) with size 300x100, the button spans x 810 to 1110 and y 490 to 590, so
    // (960, 540) hits it and (100, 100) misses.
    Button* button = At(UIFactory::CreateButton("Fight", canvas->GetGameObject(), "FIGHT"), {960, 540}, {300, 100});
    // With no fade the tint reaches its target at once, which lets the colours be read right after
    // each event without a tick.
    button->colors.fadeDuration = 0.0f;
    button->colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->colors.disabledColor = Color(0.3f, 0.3f, 0.3f, 0.5f);
    Graphic* g = button->TargetGraphic();
    ASSERT_EQ(g, button->GetGameObject()->GetComponent<Image>());
    EXPECT_EQ(g->CanvasColor(), Color::White());
    Events().PointerMove({960, 540});
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(g->CanvasColor(), Color(0.9f, 0.9f, 0.9f, 1));
    Events().PointerDown({960, 540});
    EXPECT_EQ(g->CanvasColor(), Color(0.5f, 0.5f, 0.5f, 1));
    Events().PointerUp({960, 540});
    // Coming up over the button would leave it highlighted, so the pointer has to move off before
    // the normal white tint returns.
    Events().PointerMove({100, 100});
    EXPECT_EQ(g->CanvasColor(), Color::White());
    // A canvas group above turning interaction off shows as disabled once the button updates.
    canvas->GetGameObject()->AddComponent<CanvasGroup>()->interactable = false;
    // No pointer event follows the group change, so only the button's own update can notice it.
    engine.Tick();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(g->CanvasColor(), Color(0.3f, 0.3f, 0.3f, 0.5f));
    // The authored colour is never touched: the tint is separate.
    EXPECT_EQ(g->color, Color::White());
}

TEST_F(WidgetTest, ButtonTintFadesOnRealTime) {
    Button* button = At(UIFactory::CreateButton("Fight", canvas->GetGameObject(), "FIGHT"), {960, 540}, {300, 100});
    button->colors.fadeDuration = 0.1f;
    button->colors.pressedColor = Color(0, 0, 0, 1);
    engine.Tick();
    engine.GetTime().timeScale = 0.0; // paused game: menus still respond
    Events().PointerDown({960, 540});
    // Read straight after the press, before any frame has moved the fade along.
    const float before = button->TargetGraphic()->CanvasColor().r;
    // Three frames must land inside the 0.1 second fade, giving a red value between the start and
    // 0. The ten after it carry the fade past its end, so the last value is exactly the pressed
    // colour.
    engine.RunFrames(3);
    const float mid = button->TargetGraphic()->CanvasColor().r;
    engine.RunFrames(10);
    EXPECT_GT(before, mid);
    EXPECT_GT(mid, 0.0f);
    EXPECT_FLOAT_EQ(button->TargetGraphic()->CanvasColor().r, 0.0f);
}

TEST_F(WidgetTest, ButtonPressRespectsInteractable) {
    Button* button = UIFactory::CreateButton("Ok", canvas->GetGameObject(), "OK");
    int clicks = 0;
    const int id = button->onClick.AddListener([&] { ++clicks; });
    // Of the three presses only this one counts: the second meets a button that is not
    // interactable, the third has no listener left. Hence one click.
    button->Press();
    button->SetInteractable(false);
    button->Press();
    button->SetInteractable(true);
    button->onClick.RemoveListener(id);
    button->Press();
    EXPECT_EQ(clicks, 1);
}

// A widget keeps the groups above it between calls: every kind of change on the way up must still count at
// the very next call, as the full lookup sees it.
TEST_F(WidgetTest, InteractableFollowsEveryGroupChangeAboveIt) {
    // Panel and Other are siblings, so moving the button from one to the other swaps the groups
    // above it while the canvas stays a common ancestor.
    GameObject* panel = UIFactory::CreateRect("Panel", canvas->GetGameObject(), {400, 400})->GetGameObject();
    GameObject* other = UIFactory::CreateRect("Other", canvas->GetGameObject(), {400, 400})->GetGameObject();
    Button* button = UIFactory::CreateButton("Ok", panel, "OK");
    GameObject* self = button->GetGameObject();
    // Filled in by the steps below, which capture these pointers by reference. A step that uses
    // one must come after the step that adds that group.
    CanvasGroup* panelGroup = nullptr;
    CanvasGroup* own = nullptr;
    struct Step {
        const char* name;
        std::function<void()> change;
        bool interactable;
    };
    // The steps build on each other and cannot be reordered. For example, once the panel's group
    // is destroyed, the canvas group blocks the button, its own group then ignores that parent,
    // and destroying the own group at frame end lets the canvas group count again, giving false.
    const std::vector<Step> steps = {
        {"no group", [] {}, true},
        {"group added above", [&] { (panelGroup = panel->AddComponent<CanvasGroup>())->interactable = false; }, false},
        {"its field written", [&] { panelGroup->interactable = true; }, true},
        {"written back", [&] { panelGroup->interactable = false; }, false},
        {"group disabled", [&] { panelGroup->SetEnabled(false); }, true},
        {"group enabled", [&] { panelGroup->SetEnabled(true); }, false},
        {"own group ignores parents", [&] { (own = self->AddComponent<CanvasGroup>())->ignoreParentGroups = true; }, true},
        {"own group stops ignoring", [&] { own->ignoreParentGroups = false; }, false},
        {"moved out from under the group", [&] { self->SetParent(other, false); }, true},
        {"group added to the new parent", [&] { other->AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"moved back", [&] { panelGroup->interactable = true; self->SetParent(panel, false); }, true},
        {"group above destroyed now", [&] { panelGroup->interactable = false; engine.DestroyImmediate(panelGroup); }, true},
        {"group on the canvas", [&] { canvas->GetGameObject()->AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"own group ignores parents again", [&] { own->ignoreParentGroups = true; }, true},
        {"own group destroyed at frame end", [&] { engine.Destroy(own); engine.Tick(); }, false},
        {"own flag off", [&] { button->interactable = false; }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Asking before the change makes the button hold an answer for the old state, so a stale
        // one would show up right after the change. StateFor covers only the groups, so the
        // button's own flag is combined with it here.
        EXPECT_EQ(button->IsInteractable(), button->interactable && CanvasGroup::StateFor(self).interactable); // before
        s.change();
        EXPECT_EQ(button->IsInteractable(), s.interactable);
        EXPECT_EQ(button->IsInteractable(), button->interactable && CanvasGroup::StateFor(self).interactable);
    }
}

// ---- toggles ------------------------------------------------------------------------------------------------

TEST_F(WidgetTest, ToggleFlipsAndShowsItsCheckmark) {
    // The toggle starts on, so the first click reports false and the second true.
    Toggle* toggle = At(UIFactory::CreateToggle("Sound", canvas->GetGameObject(), true), {960, 540}, {60, 60});
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    Events().Click({960, 540});
    EXPECT_FALSE(toggle->IsOn());
    // The checkmark is hidden by the alpha of its tint, not by disabling the graphic.
    EXPECT_EQ(toggle->graphic->CanvasColor().a, 0.0f);
    Events().Click({960, 540});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggle->graphic->CanvasColor().a, 1.0f);
    // This turns the toggle off silently, and the SetIsOn(false) after it finds nothing to change.
    // Neither adds to the list, which keeps just the two clicks.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false); // unchanged: no callback
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    ToggleGroup* group = GameObject::Create("Tabs", canvas->GetGameObject())->AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    for (int i = 0; i < 3; ++i) {
        // The centres are x = 300, 500 and 700 with a width of 100, so the tabs do not overlap and
        // a click at (700, 540) hits the third.
        Toggle* t = At(UIFactory::CreateToggle("Tab" + std::to_string(i), canvas->GetGameObject(), false), {300.0f + 200 * i, 540}, {100, 100});
        // All three toggles join while off, which leaves it to the group's start to choose one.
        t->SetGroup(group);
        tabs.push_back(t);
    }
    engine.Tick(); // the group starts: the first toggle goes on
    EXPECT_TRUE(tabs[0]->IsOn());
    Events().Click({700, 540});
    EXPECT_FALSE(tabs[0]->IsOn());
    EXPECT_TRUE(tabs[2]->IsOn());
    Events().Click({700, 540}); // the last one on cannot be turned off
    EXPECT_TRUE(tabs[2]->IsOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{tabs[2]}));
    // From here the same click that was refused above may turn the last toggle off and leave the
    // group with none on.
    group->allowSwitchOff = true;
    Events().Click({700, 540});
    EXPECT_FALSE(group->AnyTogglesOn());
    tabs[1]->SetIsOn(true);
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    group->allowSwitchOff = false;
    // Deactivating a toggle takes it off the group's list, so two of the three remain.
    tabs[1]->GetGameObject()->SetActive(false);
    EXPECT_EQ(group->Toggles().size(), 2u);
}

// ---- scroll view --------------------------------------------------------------------------------------------

TEST_F(WidgetTest, ScrollViewDragIsClampedAndNormalised) {
    // A view 400 high over content 1200 high leaves 1200 - 400 = 800 units to scroll. That 800 is
    // the divisor and the clamp limit in the checks below.
    ScrollRect* scroll = UIFactory::CreateScrollView("Map", canvas->GetGameObject(), {800, 400}, {800, 1200});
    At(scroll, {960, 540}, {800, 400});
    scroll->horizontal = false;
    scroll->movementType = MovementType::Clamped;
    // Without inertia the content stays where the drag left it, so exact positions can be
    // compared.
    scroll->inertia = false;
    std::vector<glm::vec2> changes;
    scroll->onValueChanged.AddListener([&](glm::vec2 p) { changes.push_back(p); });
    engine.Tick();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f); // content starts at its top
    Events().Drag({960, 400}, {960, 800}); // drag up by 400; 300 after the first move starts the drag
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 300.0f);
    // The normalised position is 1 at the top and 0 at the bottom: an offset of 300 out of 800
    // gives 1 - 0.375 = 0.625.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 300.0f / 800.0f, 1e-5);
    Events().Drag({960, 400}, {960, 1400}, 2); // far past the end: clamped
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 800.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
    engine.Tick();
    ASSERT_FALSE(changes.empty());
    // Only the last reported value is compared, which leaves open how many callbacks one drag
    // makes.
    EXPECT_FLOAT_EQ(changes.back().y, 0.0f);

    scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the 800 units of travel.
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 400.0f);
    Events().Scroll({960, 540}, {0, 1}); // the wheel up shows what is above
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 400.0f - scroll->scrollSensitivity);
}

TEST_F(WidgetTest, ScrollViewGlidesAndElasticPullsBack) {
    // The content is 2400 wide in a view of 800, so it starts at x = 0 and moves to negative x as
    // it is dragged left. Movement type and inertia keep the values the factory gives them.
    ScrollRect* scroll = UIFactory::CreateScrollView("Strip", canvas->GetGameObject(), {800, 200}, {2400, 200});
    At(scroll, {960, 540}, {800, 200});
    scroll->vertical = false;
    engine.Tick();
    // A flick over frames leaves a velocity that decays to rest.
    Events().PointerDown({1200, 540});
    // Four moves of 60 to the left, from 1200 to 960, with a tick after each so that the velocity
    // is measured over frame time. All of them in one frame would give no speed per frame to glide
    // on.
    for (int i = 1; i <= 4; ++i) {
        Events().PointerMove({1200.0f - 60 * i, 540});
        engine.Tick();
    }
    // Comes up at the point of the last move, so the release adds no movement of its own.
    Events().PointerUp({960, 540});
    EXPECT_LT(scroll->Velocity().x, 0.0f);
    const float released = scroll->content->anchoredPosition.x;
    engine.RunFrames(300);
    // The velocity has to reach exactly zero, not just become small, and the content must have
    // gone on left after the release.
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
    EXPECT_LT(scroll->content->anchoredPosition.x, released);

    // Pulled past the start, the content springs back to the edge.
    scroll->StopMovement();
    // Puts the content 150 units right of its start, beyond the edge. Setting the position
    // directly does not clamp it; the frames that follow pull it back to within half a unit of 0.
    scroll->SetContentAnchoredPosition({150, 0});
    engine.RunFrames(120);
    EXPECT_NEAR(scroll->content->anchoredPosition.x, 0.0f, 0.5f);
}

// ---- input field --------------------------------------------------------------------------------------------

struct TypingCase {
    const char* name;
    ContentType type;
    // Counted in characters, and 0 means no limit: the nine characters of "Kai Storm" pass with
    // it.
    int limit;
    const char* typed;
    const char* expected;
};

// Takes the canvas and helpers from WidgetTest and its case from the parameter interface, so each
// row below runs with a new engine and an empty field.
class InputTypingTest : public WidgetTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(InputTypingTest, TypedTextFollowsTheContentRules) {
    InputField* field = At(UIFactory::CreateInputField("Field", canvas->GetGameObject()), {960, 540}, {400, 70});
    field->contentType = GetParam().type;
    field->characterLimit = GetParam().limit;
    Events().Click({960, 540});
    // Text goes to the focused field, so without focus every case would fail on its text and hide
    // the real cause.
    ASSERT_TRUE(field->IsFocused());
    Events().TypeText(GetParam().typed);
    EXPECT_EQ(field->text, GetParam().expected);
}

// Characters that break a rule are dropped one by one while the rest go in. In "-12a-3" the first
// minus leads and stays, the letter and the second minus go, leaving "-123". A name loses its
// leading space, the second of two spaces and the digit. With a limit of 4, two-byte characters
// count once each, so only the "!" is cut. In the pin the letter uses up none of the four places:
// 1, 2, 3, 4 go in and 5 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputTypingTest,
    ::testing::Values(TypingCase{"Standard", ContentType::Standard, 0, "Kai Storm", "Kai Storm"},
                      TypingCase{"ControlCharactersDropped", ContentType::Standard, 0, "a\tb\nc\x1b", "abc"},
                      TypingCase{"LimitCountsCharacters", ContentType::Standard, 4, "\xC3\xA9t\xC3\xA9s!", "\xC3\xA9t\xC3\xA9s"},
                      TypingCase{"Integer", ContentType::IntegerNumber, 0, "-12a-3", "-123"},
                      TypingCase{"Decimal", ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
                      TypingCase{"Alphanumeric", ContentType::Alphanumeric, 0, "ab_c 1!", "abc1"},
                      TypingCase{"Name", ContentType::Name, 0, " Jo  Anne's7", "Jo Anne's"},
                      TypingCase{"Email", ContentType::EmailAddress, 0, "me@@x..io", "me@x.io"},
                      TypingCase{"Pin", ContentType::Pin, 4, "12a345", "1234"}),
    kftest::CaseName());

TEST_F(WidgetTest, InputFieldEditsAtTheCaretAndReportsTheEdit) {
    InputField* field = At(UIFactory::CreateInputField("Name", canvas->GetGameObject(), "Your name"), {960, 540}, {400, 70});
    Text* label = field->textComponent.Get();
    Graphic* hint = field->placeholder.Get();
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& v) { changes.push_back(v); });
    field->onEndEdit.AddListener([&](const std::string& v) { ends.push_back(v); });
    // The placeholder shows while the field is empty and goes away once there is text.
    EXPECT_TRUE(hint->Enabled());

    Events().Click({960, 540});
    Events().TypeText("Kia");
    EXPECT_FALSE(hint->Enabled());
    // After "Kia" the caret is at 3. Left puts it at 2, between i and a, and Backspace removes the
    // i, so the next text goes in at 1.
    Events().KeyDown(Key::Left);
    Events().KeyDown(Key::Backspace); // "Ka" with the caret after the K
    Events().TypeText("<b>");         // typed markup is text
    EXPECT_EQ(field->text, "K<b>a");
    EXPECT_EQ(label->ShownText(), "K<b>a");
    // The label must have rich text off, or "<b>" would be taken as a tag and vanish from the
    // shown text.
    EXPECT_FALSE(label->richText);
    Events().KeyDown(Key::Home);
    // With the caret at 0, Delete removes the K after it and leaves "<b>a", four characters, so
    // End puts the caret at 4.
    Events().KeyDown(Key::Delete);
    Events().KeyDown(Key::End);
    EXPECT_EQ(field->CaretPosition(), 4);
    // Return ends the edit: the focus goes and onEndEdit reports the final text once, while
    // onValueChanged has followed the edits along the way.
    Events().KeyDown(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"<b>a"}));
    EXPECT_EQ(changes.back(), "<b>a");

    // Escape puts back what was there when the edit began.
    Events().Click({960, 540});
    Events().TypeText("zz");
    Events().KeyDown(Key::Escape);
    EXPECT_EQ(field->text, "<b>a");
    EXPECT_EQ(ends.back(), "<b>a");

    // The content type changes before SetText, so the label is filled under the password rule.
    // Only the display is masked, one star per character; the text itself stays "secret".
    field->contentType = ContentType::Password;
    field->SetText("secret");
    EXPECT_EQ(field->DisplayText(), "******");
    EXPECT_EQ(label->text, "******");
    // A read-only field still takes the focus on a click but refuses typed text. The final check
    // relies on this, as leaving the field reports its unchanged text as an ended edit.
    field->readOnly = true;
    Events().Click({960, 540});
    Events().TypeText("x");
    EXPECT_EQ(field->text, "secret");
    // Leaving the field ends the edit while the listeners above still exist.
    Events().Click({100, 100});
    EXPECT_EQ(ends.back(), "secret");
}

// ---- images and groups --------------------------------------------------------------------------------------

struct FillCase {
    const char* name;
    FillMethod method;
    // What the number means depends on the method. Horizontal takes 0 as left and 1 as right,
    // Vertical 0 as bottom and 1 as top, and in the Radial360 cases 0 is the bottom and 2 the top.
    int origin;
    bool clockwise;
    float amount;
    // Corners of the visible part within a unit square, (0, 0) at bottom left and (1, 1) at top
    // right. They are compared in order, so the starting corner and direction matter too.
    std::vector<glm::vec2> polygon;
};

class ImageFillTest : public WidgetTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFillTest, FillShapesTheVisiblePart) {
    Image* image = UIFactory::CreateImage("Bar", canvas->GetGameObject(), "bar");
    image->imageType = ImageType::Filled;
    image->fillMethod = GetParam().method;
    image->fillOrigin = GetParam().origin;
    image->fillClockwise = GetParam().clockwise;
    image->SetFillAmount(GetParam().amount);
    const auto poly = image->FillPolygon();
    // Stops on a different corner count, as the loop below indexes both lists by the same i. An
    // empty fill passes here and skips the loop.
    ASSERT_EQ(poly.size(), GetParam().polygon.size());
    for (size_t i = 0; i < poly.size(); ++i) {
        EXPECT_NEAR(poly[i].x, GetParam().polygon[i].x, 1e-4) << i;
        EXPECT_NEAR(poly[i].y, GetParam().polygon[i].y, 1e-4) << i;
    }
}

// A third of Radial90's 90 degrees is 30. A ray at 30 degrees from (0, 0) meets the right edge x =
// 1 at a height of tan 30, about 0.577.
const float kTan30 = std::tan(3.14159265f / 6.0f);

// Linear fills cut a strip: 0.25 from the right starts at x = 1 - 0.25 = 0.75. Radial fills begin
// at their centre and follow the edge, adding each corner the sweep passes. Half of Radial180 is
// 90 degrees, from the left round to straight up about (0.5, 0), so it goes through (0, 0) and (0,
// 1) to (0.5, 1). A full radial fill is the plain square, without a centre point.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFillTest,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, true, 0.25f, {{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}}},
        FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, true, 0.25f, {{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}}},
        FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, true, 0.6f, {{0, 0}, {1, 0}, {1, 0.6f}, {0, 0.6f}}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, 1, true, 0.6f, {{0, 0.4f}, {1, 0.4f}, {1, 1}, {0, 1}}},
        FillCase{"Empty", FillMethod::Horizontal, 0, true, 0.0f, {}},
        FillCase{"Full", FillMethod::Radial360, 0, true, 1.0f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        // A quarter of a clock from the top, clockwise: centre, top, top-right corner, right.
        FillCase{"Radial360QuarterFromTop", FillMethod::Radial360, 2, true, 0.25f, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
        // Half from the bottom, clockwise: through the bottom-left and top-left corners to the top.
        FillCase{"Radial360HalfFromBottom", FillMethod::Radial360, 0, true, 0.5f,
                 {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
        FillCase{"Radial90FromBottomLeftCounterClockwise", FillMethod::Radial90, 0, false, 1.0f / 3.0f,
                 {{0, 0}, {1, 0}, {1, kTan30}}},
        FillCase{"Radial180FromBottomHalf", FillMethod::Radial180, 0, true, 0.5f, {{0.5f, 0}, {0, 0}, {0, 1}, {0.5f, 1}}}),
    kftest::CaseName());

TEST_F(WidgetTest, PreserveAspectShrinksTheDrawRectByThePivot) {
    // Registers a sprite with a native size of 400x100, four times as wide as high. The library is
    // shared by the whole process; the base fixture resets it afterwards.
    SpriteLibrary::I().Add({"wide_banner", glm::vec4(1), PlaceholderSprite::Shape::Rect, "", glm::vec2(400, 100), true});
    Image* image = At(UIFactory::CreateImage("Banner", canvas->GetGameObject(), "wide_banner"), {960, 540}, {200, 200});
    // The draw rect is relative to the pivot, which At puts in the middle, so a 200x200 image
    // starts at (-100, -100).
    EXPECT_EQ(image->DrawRect(), (Rect{-100, -100, 200, 200}));
    image->preserveAspect = true;
    // At 4:1 a width of 200 leaves a height of 50. The spare 150 is split by the pivot of 0.5, so
    // the bottom edge rises by 75 from -100 to -25.
    EXPECT_EQ(image->DrawRect(), (Rect{-100, -25, 200, 50}));
    image->SetNativeSize();
    EXPECT_EQ(RectTransform::Of(image->GetGameObject())->Size(), glm::vec2(400, 100));
}

TEST_F(WidgetTest, NestedCanvasGroupsMultiplyAlphaIntoTheDrawList) {
    // The panel carries a group but no graphic, so it fades its children without adding a draw
    // item. Only the icon and the raw image are collected.
    GameObject* panel = UIFactory::CreateRect("Panel", canvas->GetGameObject())->GetGameObject();
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* icon = UIFactory::CreateImage("Icon", panel, "icon", Color(1, 0, 0, 0.8f));
    CanvasGroup* inner = icon->GetGameObject()->AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    // Created after the panel under the same canvas, so it comes second in the draw list.
    RawImage* raw = GameObject::Create("Sky", canvas->GetGameObject())->AddComponent<RawImage>();
    raw->SetUVRect({0.25f, 0, 0.5f, 1});
    auto items = DrawOrder::Collect();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].graphic, icon);
    // The item's colour has the group alpha already multiplied in: 0.8 * 0.5 * 0.5 = 0.2. The
    // group state next to it keeps the 0.25 of the groups alone.
    EXPECT_NEAR(items[0].color.a, 0.8f * 0.5f * 0.5f, 1e-6);
    EXPECT_NEAR(items[0].group.alpha, 0.25f, 1e-6);
    EXPECT_EQ(items[1].graphic, raw);
    // The local point (50, 50) is the icon's upper right corner. The item must map it to the same
    // screen point as the RectTransform does, and hold it as corner 2.
    const glm::vec2 corner = RectTransform::Of(icon->GetGameObject())->LocalToScreen({50, 50});
    EXPECT_NEAR(glm::distance(items[0].LocalToScreen({50, 50}), corner), 0.0f, 1e-3);
    EXPECT_NEAR(glm::distance(items[0].corners[2], corner), 0.0f, 1e-3);
    EXPECT_EQ(raw->uvRect, (Rect{0.25f, 0, 0.5f, 1}));
    inner->ignoreParentGroups = true;
    // Collected again, because the items above were built before the change. With the panel's 0.5
    // ignored only the inner 0.5 counts, and the direct lookup must agree with the draw list.
    EXPECT_NEAR(DrawOrder::Collect()[0].group.alpha, 0.5f, 1e-6);
    EXPECT_NEAR(CanvasGroup::StateFor(icon->GetGameObject()).alpha, 0.5f, 1e-6);
}

} // namespace
} // namespace engine::ui::testing
