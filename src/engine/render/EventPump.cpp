/*
 * Drains SDL's queue and hands each event on in a fixed order: quit, window and collider key
 * reactions first, then the game input, the UI and last the extra listener. Mouse positions are
 * scaled by mPointScale and touches by the screen size, and both end up as screen pixels with y
 * up. The paused and quit flags turn repeated reports from SDL into one notification each.
 */
#include "engine/render/EventPump.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// Keys without a mapping become Other and still reach the UI, unlike gamepad buttons, where PadKey
// returns Unknown and HandleUi drops them.
ui::Key ToUiKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return ui::Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return ui::Key::Return;
    case SDLK_BACKSPACE: return ui::Key::Backspace;
    case SDLK_DELETE: return ui::Key::Delete;
    case SDLK_TAB: return ui::Key::Tab;
    case SDLK_SPACE: return ui::Key::Space;
    case SDLK_LEFT: return ui::Key::Left;
    case SDLK_RIGHT: return ui::Key::Right;
    case SDLK_UP: return ui::Key::Up;
    case SDLK_DOWN: return ui::Key::Down;
    case SDLK_HOME: return ui::Key::Home;
    case SDLK_END: return ui::Key::End;
    default: return ui::Key::Other;
    }
}

// Held keys repeat only where repeating means something: editing text.
bool Repeats(ui::Key key) {
    return key == ui::Key::Backspace || key == ui::Key::Delete || key == ui::Key::Left || key == ui::Key::Right;
}

ui::Key PadKey(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_B: return ui::Key::Escape;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: return ui::Key::Return;
    default: return ui::Key::Unknown;
    }
}

// Mouse pointers use the usual ids: the left button is pointer 0, right -2, middle -3; touches count from 1.
int MousePointer(Uint8 button) { return button == SDL_BUTTON_RIGHT ? -2 : button == SDL_BUTTON_MIDDLE ? -3 : 0; }
// Buttons other than right and middle, such as side buttons, count as the left one, here and in
// MousePointer.
ui::PointerButton MouseButton(Uint8 button) {
    return button == SDL_BUTTON_RIGHT ? ui::PointerButton::Right
           : button == SDL_BUTTON_MIDDLE ? ui::PointerButton::Middle
                                         : ui::PointerButton::Left;
}
// The result lies in 1..1000, clear of the mouse ids: finger id 2005 becomes 6. The unsigned cast
// keeps the remainder from going negative.
int FingerPointer(SDL_FingerID id) { return 1 + int(uint64_t(id) % 1000u); }

} // namespace

EventPump::EventPump(Engine& engine) : mEngine(engine) {}

EventPump::~EventPump() = default;

void EventPump::PumpAll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

glm::vec2 EventPump::ToScreen(int x, int y) const {
    // With a scale of 2 and a screen 1440 high, the window point y = 100 becomes 1440 - 200 =
    // 1240.
    return {float(x) * mPointScale.x, float(Screen::Height()) - float(y) * mPointScale.y};
}

void EventPump::Quit() {
    mEngine.RequestQuit();
    // Closing the last window brings both a close event and SDL_QUIT, so this can run twice. The
    // flag is set before sending, so a component that leads back here does not get the notice
    // again.
    if (mQuitSent) return;
    mQuitSent = true;
    mEngine.SendApplicationQuit();
}

void EventPump::HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE: Quit(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: mEngine.SendApplicationFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: mEngine.SendApplicationFocus(false); break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // The flag pairs the calls: one pause for each resume, however often SDL reports the
        // state.
        if (!mPaused) {
            mPaused = true;
            mEngine.SendApplicationPause(true);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        // Restoring from a maximised state also reports RESTORED; only a paused game resumes.
        if (mPaused) {
            mPaused = false;
            mEngine.SendApplicationPause(false);
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The event gives window points: 800 at a scale of 1.5 becomes 1200 pixels. The scale is
        // the last one set; GameWindow measures the real output right after PumpAll and sets the
        // size again.
        Screen::SetSize(int(float(w.data1) * mPointScale.x), int(float(w.data2) * mPointScale.y));
        break;
    default: break;
    }
}

void EventPump::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: Quit(); break;
    case SDL_WINDOWEVENT: HandleWindow(e.window); break;
    case SDL_KEYDOWN:
        // The key is not consumed; it still goes on to the input, the UI and the listener below.
        if (e.key.keysym.sym == kToggleCollidersKey && !e.key.repeat && onToggleColliders) onToggleColliders();
        break;
    default: break;
    }
    Input::HandleSdlEvent(e);
    HandleUi(e);
    if (onEvent) onEvent(e);
}

void EventPump::HandleUi(const SDL_Event& e) {
    ui::EventSystem& ui = ui::EventSystem::Current();
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break; // the touch itself arrives as a finger
        // Remembered because HandleUi places wheel scrolling at the last known mouse position.
        mMouse = ToScreen(e.motion.x, e.motion.y);
        ui.PointerMove(mMouse, 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        mMouse = ToScreen(e.button.x, e.button.y);
        ui.PointerDown(mMouse, MousePointer(e.button.button), MouseButton(e.button.button));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        mMouse = ToScreen(e.button.x, e.button.y);
        ui.PointerUp(mMouse, MousePointer(e.button.button));
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // SDL reports reversed values for a flipped wheel; the sign turns them back, so both
        // settings scroll alike.
        float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        ui.Scroll(mMouse, {float(e.wheel.x) * flip, float(e.wheel.y) * flip});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are 0..1 from the top-left, so they need no point scale: (0.25, 0.1) on
        // a 1280x720 screen becomes (320, 648).
        glm::vec2 at{e.tfinger.x * float(Screen::Width()), (1.0f - e.tfinger.y) * float(Screen::Height())};
        int id = FingerPointer(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) ui.PointerDown(at, id);
        else if (e.type == SDL_FINGERMOTION) ui.PointerMove(at, id);
        else ui.PointerUp(at, id);
        break;
    }
    case SDL_KEYDOWN: {
        ui::Key key = ToUiKey(e.key.keysym.sym);
        // A held Return or Escape thus reaches the UI as a single press, while the editing keys go
        // on repeating.
        if (e.key.repeat && !Repeats(key)) break;
        // The raw key code goes along so that keys mapped to Other can still be told apart;
        // gamepad presses pass 0.
        ui.KeyDown(key, int(e.key.keysym.sym));
        break;
    }
    case SDL_KEYUP: ui.KeyUp(ToUiKey(e.key.keysym.sym)); break;
    case SDL_TEXTINPUT: ui.TypeText(e.text.text); break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (ui::Key key = PadKey(e.cbutton.button); key != ui::Key::Unknown) ui.KeyDown(key, 0);
        break;
    case SDL_CONTROLLERBUTTONUP:
        if (ui::Key key = PadKey(e.cbutton.button); key != ui::Key::Unknown) ui.KeyUp(key);
        break;
    default: break;
    }
}

} // namespace engine
