// The on-screen controls: buttons and the stick bound by name to the touch controls, pressed by pointers and,
// through the input manager, by keys, pads and scripts, under the controls' own shown and locked flags.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "UITestSupport.h"

namespace engine::ui::testing {
namespace {

// Holds one canvas with the two controls apart: the button spans x 1500 to 1700 and y 200 to 400,
// the stick region (0, 0) to (800, 800). A pointer at (1600, 300) can therefore reach only the
// button, one at (300, 500) only the stick, and (900, 900) lies on neither.
class TouchWidgetsTest : public UITest {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        Image* image = UIFactory::CreateImage("Atk", canvas->GetGameObject(), "btn_atk");
        PlaceAt(RectTransform::Of(image->GetGameObject()), {1600, 300}, {200, 200});
        atk = image->GetGameObject()->AddComponent<TouchButton>();
        // The tests press and read the button through Input by this same string, so the name is
        // the only link between widget and input.
        atk->buttonName = "ATK";
        atk->targetGraphic.Reset(image);
        // Bound once its fields are set, as a template-built button is.
        image->GetGameObject()->SetActive(false);
        image->GetGameObject()->SetActive(true);
        Image* region = UIFactory::CreateImage("Stick", canvas->GetGameObject(), "battle_region");
        PlaceAt(RectTransform::Of(region->GetGameObject()), {400, 400}, {800, 800});
        RectTransform* base = UIFactory::CreateRect("Base", region->GetGameObject(), {260, 260});
        RectTransform* knob = UIFactory::CreateRect("Knob", base->GetGameObject(), {120, 120});
        stick = region->GetGameObject()->AddComponent<TouchJoystick>();
        // With a radius of 100 canvas units on a 1920x1080 screen, a pointer offset in pixels
        // divided by 100 is the expected axis value.
        stick->radius = 100.0f;
        stick->background.Reset(base);
        stick->knob.Reset(knob);
    }
    // Pointer events and script presses are queued up before a frame and their effect on Input is
    // read after it.
    void Frame() { engine.Tick(); }
    ScriptedInput& Script() { return Input::Script(); }

    Canvas* canvas = nullptr;
    TouchButton* atk = nullptr;
    TouchJoystick* stick = nullptr;
};

TEST_F(TouchWidgetsTest, EachPointerKeepsTheButtonItPressedUntilItComesUp) {
    Events().PointerDown({1600, 300}, 1);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("ATK"));
    Events().PointerDown({1610, 310}, 2); // a second finger on the same button
    // Pointer 2 comes up while pointer 1 is still down. A button that only tracked "some pointer
    // came up" would let go here.
    Events().PointerUp({1610, 310}, 2);
    Frame();
    EXPECT_TRUE(atk->IsHeld()) << "the other finger lets go of nothing";
    Events().PointerMove({900, 900}, 1); // slides off the button
    Frame();
    EXPECT_TRUE(atk->IsHeld()) << "the press stays with its pointer";
    Events().PointerUp({900, 900}, 1);
    Frame();
    EXPECT_FALSE(atk->IsHeld());
    EXPECT_TRUE(atk->IsReleasedThisFrame());
    // The release flag lasts one frame: true after the frame that follows the pointer coming up,
    // false after the next.
    Frame();
    EXPECT_FALSE(atk->IsReleasedThisFrame());
}

TEST_F(TouchWidgetsTest, KeysPadsAndScriptsPressABoundButtonOnlyWhileItIsUsable) {
    struct Case {
        const char* name;
        bool hidden, locked, rigHidden;
        bool held;
    };
    const Case cases[] = {
        {"shown and free", false, false, false, true},
        {"hidden", true, false, false, false},
        {"locked", false, true, false, false},
        {"rig hidden", false, false, true, false},
    };
    for (const Case& c : cases) {
        // Each case writes all three flags, so nothing carries over from the case before. Any one
        // of them alone is enough to keep the scripted press out.
        atk->SetShown(!c.hidden);
        atk->SetLocked(c.locked);
        Input::Touch().SetVisible(!c.rigHidden);
        Script().Press("ATK");
        Frame();
        EXPECT_EQ(Input::GetButton("ATK"), c.held) << c.name;
        EXPECT_EQ(atk->IsHeld(), c.held) << c.name << ": a held key shows the button held";
        // The release and its frame leave ATK up before the next case, so a later true cannot be a
        // leftover.
        Script().Release("ATK");
        Frame();
    }
}

TEST_F(TouchWidgetsTest, ANameWithoutAButtonOnScreenIsLeftToTheKeys) {
    Input::Touch().SetButtonLocked("KI", true); // locked, but no widget draws it
    Script().Press("KI");
    Frame();
    EXPECT_TRUE(Input::GetButton("KI"));
}

TEST_F(TouchWidgetsTest, ALockedOrHiddenButtonIgnoresPointersAndLetsGoWhenItLocks) {
    atk->SetLocked(true);
    Events().PointerDown({1600, 300}, 1);
    Frame();
    EXPECT_FALSE(Input::GetButton("ATK"));
    // The finger that went down on the locked button comes up before the unlock, so the next
    // PointerDown is a fresh press and not the ignored one revived.
    Events().PointerUp({1600, 300}, 1);
    atk->SetLocked(false);
    Events().PointerDown({1600, 300}, 1);
    Frame();
    ASSERT_TRUE(Input::GetButton("ATK"));
    // Pointer 1 is still down here: the lock itself ends the press at the next frame, without a
    // PointerUp.
    atk->SetLocked(true);
    Frame();
    EXPECT_FALSE(Input::GetButton("ATK"));
    atk->SetShown(false);
    // No frame runs after SetShown, so the graphic must switch off within the call.
    EXPECT_FALSE(atk->targetGraphic->Enabled()) << "a hidden button draws nothing";
}

TEST_F(TouchWidgetsTest, TheStickStartsWhereThePointerGoesDownAndReadsOffsetOverRadius) {
    struct Case {
        glm::vec2 by;
        glm::vec2 axes;
    };
    const Case cases[] = {
        {{50, 0}, {0.5f, 0.0f}},     // half the radius
        {{0, -100}, {0.0f, -1.0f}},  // the radius
        {{300, 0}, {1.0f, 0.0f}},    // capped at 1
        {{20, 60}, {0.0f, 0.6f}},    // x under the dead zone
    };
    for (const Case& c : cases) {
        // The start point is off the region's centre at (400, 400) on purpose. Moving by (50, 0)
        // reads 50 / 100 = 0.5 from where the pointer went down; measured from the centre it would
        // be (350 - 400) / 100 = -0.5.
        const glm::vec2 down{300, 500};
        Events().PointerDown(down, 3);
        Events().PointerMove(down + c.by, 3);
        Frame();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.axes.x, 1e-4f) << c.by.x << "," << c.by.y;
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.axes.y, 1e-4f) << c.by.x << "," << c.by.y;
        Events().PointerUp(down + c.by, 3);
        Frame();
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "release centres it";
        // The knob is a child of the base, so an anchored position of zero is its rest position.
        EXPECT_EQ(stick->knob->anchoredPosition, glm::vec2(0.0f));
    }
}

TEST_F(TouchWidgetsTest, ArrowsMoveTheKnobAndALockedStickIgnoresThem) {
    Script().SetAxis("Horizontal", 1.0f);
    // Two frames pass before the checks, so the knob may follow the axis one frame late.
    Frame();
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(stick->knob->anchoredPosition.x, 100.0f) << "a held arrow shows the knob off centre";
    // The scripted axis is still held at 1, so the zero read below comes from the lock and not
    // from a release.
    stick->SetLocked(true);
    Frame();
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(stick->knob->anchoredPosition.x, 0.0f);
    Events().PointerDown({300, 500}, 4);
    // On a free stick this move of 80 would read 80 / 100 = 0.8.
    Events().PointerMove({380, 500}, 4);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

} // namespace
} // namespace engine::ui::testing
