/*
 * Drives the input system through keyboard, gamepad, touch and scripted frame entries, then checks
 * which button edges and axis values come out. The usual path is to feed input first, advance the
 * engine by one frame, and read the result through the static Input calls, because edges are
 * worked out once per frame. Input's state is reached statically, so the fixture asks for the
 * manager before the first frame. The mapping tests at the end need no engine: they compare the
 * shipped mapping with the built-in one and check the errors for malformed JSON.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputManager.h"

using namespace engine;

namespace {

// The three answers for one button in one frame. They are independent flags: a tap inside a single
// frame gives down and up both true with held false.
struct Edges {
    bool down, held, up;
    // Lets EXPECT_EQ compare a whole recorded history of frames in one go.
    bool operator==(const Edges&) const = default;
};

// gtest finds this printer by argument-dependent lookup, so it has to stay in the same namespace
// as Edges; without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& os, const Edges& e) {
    return os << "{down " << e.down << ", held " << e.held << ", up " << e.up << "}";
}

// The order of the three calls must match the field order of Edges, since the braces fill it by
// position.
Edges Read(const std::string& button) { return {Input::GetButtonDown(button), Input::GetButton(button), Input::GetButtonUp(button)}; }

// Sets the scancode but leaves the keycode at 0, so a mapping test passes only if keys are matched
// by physical position.
SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The pad number goes into the field where SDL carries the joystick instance id, so the events of
// one pad must all use the same number.
SDL_Event PadButton(Uint32 type, int pad, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = Uint8(button);
    return e;
}

// The value must fit SDL's signed 16-bit range, -32768 to 32767, or the cast changes it.
SDL_Event PadAxis(int pad, SDL_GameControllerAxis axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = Sint16(value);
    return e;
}

// Records a button's edges as seen from Update, then from LateUpdate: they must agree within a frame.
class Probe : public Component {
public:
    std::string button;
    // One entry per Update; with the probe created before the first frame, the index equals the
    // frame number.
    std::vector<Edges> seen;
    int disagreements = 0;

protected:
    void Update() override { seen.push_back(Read(button)); }
    void LateUpdate() override {
        // Relies on Update having run earlier in the same frame: back() needs a non-empty vector,
        // and the newest entry must belong to this frame.
        if (!(Read(button) == seen.back())) ++disagreements;
    }
};

// gtest builds a new fixture for each test, so the Engine member is already constructed when SetUp
// runs.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Manager(); } // samples from the first frame on
    Engine engine;
};

TEST_F(InputTest, ScriptedPressesGiveOneDownHeldWhileDownAndOneUp) {
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    probe->button = "ATK";
    ScriptedInput& script = Input::Script();
    // Script frames count from 0, so this press shows in the third recorded entry.
    script.PressAt("ATK", 2);
    script.ReleaseAt("ATK", 5);
    script.TapAt("ATK", 7);
    // Nine frames are numbers 0 to 8, which leaves one quiet frame after the tap at 7 to show that
    // nothing lingers.
    engine.RunFrames(9);
    const std::vector<Edges> expected = {
        {false, false, false}, {false, false, false}, // frames 0, 1
        {true, true, false},                          // 2: went down
        {false, true, false},  {false, true, false},  // 3, 4: held
        {false, false, true},                         // 5: went up
        {false, false, false},                        // 6
        {true, false, true},                          // 7: a tap inside one frame
        {false, false, false},                        // 8
    };
    EXPECT_EQ(probe->seen, expected);
    EXPECT_EQ(probe->disagreements, 0);
}

// Four ticks run frames 0 to 3. The value set for frame 1 must also be there in frame 2, which has
// no entry of its own, and 3.0 set for frame 3 must read as 1.0.
TEST_F(InputTest, ScriptedAxesHoldTheirValueUntilChanged) {
    Input::Script().SetAxisAt("Horizontal", -0.5f, 1);
    Input::Script().SetAxisAt("Horizontal", 3.0f, 3); // clamped
    engine.Tick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    engine.Tick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    engine.Tick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
    engine.Tick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputTest, KeyboardEventsDriveButtonsAndAxesThroughTheMapping) {
    engine.Tick();
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_J));
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    engine.Tick();
    EXPECT_EQ(Read("ATK"), (Edges{true, true, false}));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_J, true)); // auto-repeat is no new press
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_D));       // both directions: 0
    engine.Tick();
    EXPECT_EQ(Read("ATK"), (Edges{false, true, false}));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // LEFT goes up while D stays down from the frame before, so the axis moves from 0 to +1
    // without a new press of D.
    Input::HandleSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_J));
    Input::HandleSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    engine.Tick();
    EXPECT_EQ(Read("ATK"), (Edges{false, false, true}));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // A key pressed and released between two frames still counts as a press.
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    // Both events arrive before the tick, so looking at the key's final state alone would miss the
    // press.
    Input::HandleSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    engine.Tick();
    EXPECT_EQ(Read("BLOCK"), (Edges{true, false, true}));
}

// No key-up event is sent here; the focus event alone must release the key, and it must do so with
// a normal up edge so that code waiting for the release still sees it.
TEST_F(InputTest, FocusLossLetsGoOfHeldKeys) {
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    engine.Tick();
    EXPECT_TRUE(Input::GetButton("BLOCK"));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::HandleSdlEvent(focus);
    engine.Tick();
    EXPECT_EQ(Read("BLOCK"), (Edges{false, false, true}));
}

TEST_F(InputTest, GamepadButtonsSticksTriggersAndUnplugging) {
    // Pad 3 is used without a device-added event before it, so button and axis events have to be
    // enough by themselves.
    Input::HandleSdlEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_X));
    Input::HandleSdlEvent(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    // SDL's stick Y grows downwards, so the lowest raw value has to come out as +1 on Vertical.
    Input::HandleSdlEvent(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768)); // up on the stick
    // 30000 of 32767 is about 0.92, enough for the analogue trigger to count as the BLOCK button
    // being pressed.
    Input::HandleSdlEvent(PadAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
    engine.Tick();
    EXPECT_EQ(Read("ATK"), (Edges{true, true, false}));
    EXPECT_EQ(Read("BLOCK"), (Edges{true, true, false}));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // 5000 of 32767 is about 0.15, and it must read as exactly 0 rather than as a small drift.
    Input::HandleSdlEvent(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, 5000)); // inside the dead zone
    engine.Tick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id here, the same number the earlier events used. X, the
    // trigger and the Y axis are still active at this point, so unplugging has to clear them.
    removed.cdevice.which = 3;
    Input::HandleSdlEvent(removed);
    engine.Tick();
    EXPECT_EQ(Read("ATK"), (Edges{false, false, true}));
    EXPECT_FALSE(Input::GetButton("BLOCK"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

// Edges belong to the button as a whole, not to each source: down comes when the first source
// presses it, and up when the last one lets go.
TEST_F(InputTest, SourcesMergeWithoutASecondDown) {
    Input::HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_K));
    engine.Tick();
    EXPECT_TRUE(Input::GetButtonDown("KI"));
    Input::Touch().PressButton("KI"); // already held by the keyboard
    engine.Tick();
    EXPECT_EQ(Read("KI"), (Edges{false, true, false}));
    Input::HandleSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_K));
    engine.Tick();
    EXPECT_EQ(Read("KI"), (Edges{false, true, false})); // the touch button still holds it
    Input::Touch().ReleaseButton("KI");
    engine.Tick();
    EXPECT_EQ(Read("KI"), (Edges{false, false, true}));
}

TEST_F(InputTest, TouchControlsShowHideAndLock) {
    TouchControls& touch = Input::Touch();
    EXPECT_TRUE(touch.PressButton("ULTIMATE"));
    // The expected 0.7071 is 1/√2, which is what (1, 1) gives when shortened to length 1; scaling
    // (3, 4) directly would give 0.6.
    EXPECT_TRUE(touch.SetJoystick({3.0f, 4.0f}));
    engine.Tick();
    EXPECT_TRUE(Input::GetButtonDown("ULTIMATE"));
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7071f, 1e-3f); // shortened to length 1
    touch.SetLocked(true); // lets go of everything
    EXPECT_FALSE(touch.PressButton("ATK"));
    EXPECT_FALSE(touch.SetJoystick({1, 0}));
    // The lock takes effect between frames, but the up edge it causes is seen after the next tick.
    engine.Tick();
    EXPECT_TRUE(Input::GetButtonUp("ULTIMATE"));
    EXPECT_FALSE(Input::GetButton("ATK"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    touch.SetLocked(false);
    touch.SetButtonVisible("ATK", false);
    EXPECT_FALSE(touch.PressButton("ATK"));
    EXPECT_TRUE(touch.PressButton("BLOCK"));
    // Unlike the Input reads above, the touch state is checked with no tick in between, so hiding
    // must drop the held button at once.
    touch.Hide();
    EXPECT_FALSE(touch.IsButtonHeld("BLOCK"));
    // Showing the controls again does not override a button's own visibility: ATK was hidden
    // separately and stays unusable.
    touch.Show();
    EXPECT_TRUE(touch.IsButtonUsable("BLOCK"));
    EXPECT_FALSE(touch.IsButtonUsable("ATK"));
}

TEST_F(InputTest, UnknownNamesReadAsNothingAndWarnOnce) {
    LogCapture log;
    engine.Tick();
    EXPECT_FALSE(Input::GetButtonDown("JUMP"));
    EXPECT_FALSE(Input::GetButton("JUMP"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Sideways"), 0.0f);
    // Three reads give two warnings: JUMP counts once although two different calls asked for it,
    // and Sideways adds the other.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("'JUMP'"));
    EXPECT_FALSE(Input::GetButton("CHARGE")); // mapped: no warning
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(InputMapping, ShippedFileMatchesTheBuiltInDefault) {
    InputMapping file;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputMapping::Load(InputMapping::kResourcePath, file, errors)) << (errors.empty() ? "" : errors[0]);
    const InputMapping& def = InputMapping::Default();
    // Fatal on purpose: the loop indexes both lists with the same counter. It also makes the order
    // of the buttons part of what must match.
    ASSERT_EQ(file.buttons.size(), def.buttons.size());
    for (size_t i = 0; i < def.buttons.size(); ++i) {
        EXPECT_EQ(file.buttons[i].name, def.buttons[i].name);
        EXPECT_EQ(file.buttons[i].keys, def.buttons[i].keys);
        EXPECT_EQ(file.buttons[i].gamepadButtons, def.buttons[i].gamepadButtons);
        EXPECT_EQ(file.buttons[i].gamepadTriggers, def.buttons[i].gamepadTriggers);
    }
    ASSERT_EQ(file.axes.size(), def.axes.size());
    for (size_t i = 0; i < def.axes.size(); ++i) {
        EXPECT_EQ(file.axes[i].negativeKeys, def.axes[i].negativeKeys);
        EXPECT_EQ(file.axes[i].positiveKeys, def.axes[i].positiveKeys);
        EXPECT_EQ(file.axes[i].gamepadAxis, def.axes[i].gamepadAxis);
    }
    for (const char* name : {"ATK", "KI", "ULTIMATE", "ULTIMATE_ADS", "BLOCK", "CHARGE", "SCREEN_TAB"})
        EXPECT_NE(def.FindButton(name), nullptr) << name;
}

TEST(InputMapping, BadFilesReportEveryProblemWithItsPath) {
    struct Case {
        const char* json;
        std::vector<std::string> errors;
    };
    // Each case holds well-formed JSON with faulty content. The expected lists are compared whole,
    // so parsing must go on past the first problem and report in document order.
    const Case cases[] = {
        {R"([])", {"$: expected an object, got an array"}},
        {R"({"buttons":[{"name":"ATK","keys":["Jay", 5]}]})",
         {"$.buttons[0].keys[0]: unknown key 'Jay'", "$.buttons[0].keys[1]: expected a string, got a number"}},
        {R"({"buttons":[{"keys":["J"]},{"name":"A","gamepad":["z"]},{"name":"A"}]})",
         {"$.buttons[0]: missing \"name\"", "$.buttons[1].gamepad[0]: unknown gamepad button 'z'",
          "$.buttons[2].name: button 'A' is defined twice"}},
        {R"({"axes":[{"name":"H","gamepadAxis":"sideways","deadZone":2}],"triggerThreshold":"x"})",
         {"$.axes[0].gamepadAxis: unknown gamepad axis 'sideways'", "$.axes[0].deadZone: must be between 0 and 0.99",
          "$.triggerThreshold: expected a number, got a string"}},
    };
    for (const Case& c : cases) {
        Json j;
        ASSERT_TRUE(ParseJson(c.json, j));
        InputMapping m;
        // A marker value set beforehand, to show that a failed parse leaves the caller's mapping
        // alone.
        m.triggerThreshold = 0.75f;
        std::vector<std::string> errors;
        EXPECT_FALSE(InputMapping::Parse(j, m, errors)) << c.json;
        EXPECT_EQ(errors, c.errors) << c.json;
        EXPECT_FLOAT_EQ(m.triggerThreshold, 0.75f); // untouched on failure
    }
}

} // namespace
