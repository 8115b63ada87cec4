/*
 * Feeds hand-built SDL events to an EventPump and checks what comes out: application callbacks on
 * a component, the engine's quit flag, the Screen size, the pump's own callbacks and the Input
 * buttons. The event tests call Handle directly, except the one for game input, which goes through
 * SDL's real queue and a frame hook that calls PumpAll inside Tick. Each test builds its own pump
 * on the fixture's engine. Screen is global, so the fixture resets it between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/input/Input.h"
#include "engine/render/EventPump.h"

using namespace engine;

namespace {

// Logs the callbacks in arrival order, so one comparison checks both which came and their
// sequence. A false argument has its own word: "resume" for pause, "blur" for focus.
class AppEventLog : public Component {
public:
    std::vector<std::string> seen;

protected:
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

// Zeroes the rest of the event. For a size change SDL carries the width in data1 and the height in
// data2; the other kinds used here leave both at 0.
SDL_Event WindowEvent(Uint8 kind, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

using WindowEvents = rendertest::RenderTest;

TEST_F(WindowEvents, BecomeApplicationEvents) {
    auto* log = GameObject::Create("Log")->AddComponent<AppEventLog>();
    EventPump pump(*mEngine);
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)); // already paused
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));  // e.g. leaving a maximised state: not paused
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Six events give four entries: pause and resume are reported only when the paused state
    // changes.
    std::vector<std::string> want{"blur", "pause", "resume", "focus"};
    EXPECT_EQ(log->seen, want);
    EXPECT_FALSE(mEngine->QuitRequested());
}

TEST_F(WindowEvents, ClosingQuitsOnce) {
    auto* log = GameObject::Create("Log")->AddComponent<AppEventLog>();
    EventPump pump(*mEngine);
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    // SDL also sends SDL_QUIT once the last window is closed, so one click can bring both events;
    // the component must still hear of it once.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump.Handle(quit);
    EXPECT_TRUE(mEngine->QuitRequested());
    EXPECT_TRUE(pump.QuitSent());
    EXPECT_EQ(log->seen, std::vector<std::string>{"quit"});
}

TEST_F(WindowEvents, ResizingSetsTheScreenSize) {
    EventPump pump(*mEngine);
    // Window sizes arrive in points and are multiplied by this scale: 800x600 becomes 1600x1200.
    pump.SetPointScale({2, 2});
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    EXPECT_EQ(Screen::Width(), 1600);
    EXPECT_EQ(Screen::Height(), 1200);
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0));
    EXPECT_EQ(Screen::Width(), 1) << "a collapsed window keeps a usable size";
}

TEST_F(WindowEvents, WindowPointsBecomeScreenPointsFromTheBottomLeft) {
    EventPump pump(*mEngine);
    Screen::SetSize(1280, 720);
    EXPECT_EQ(pump.ToScreen(0, 0), glm::vec2(0, 720));
    EXPECT_EQ(pump.ToScreen(640, 720), glm::vec2(640, 0));
    pump.SetPointScale({2, 2});
    Screen::SetSize(2560, 1440);
    // Scaled first, then flipped against the screen height: x = 100 * 2 = 200, y = 1440 - 100 * 2
    // = 1240.
    EXPECT_EQ(pump.ToScreen(100, 100), glm::vec2(200, 1240));
}

TEST_F(WindowEvents, EveryEventReachesTheExtraListener) {
    EventPump pump(*mEngine);
    std::vector<Uint32> types;
    pump.onEvent = [&](const SDL_Event& e) { types.push_back(e.type); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    pump.Handle(key);
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(types, (std::vector<Uint32>{SDL_KEYDOWN, SDL_WINDOWEVENT}));
}

TEST_F(WindowEvents, KeysReachTheGameInputInTheFrameTheyArrive) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    EventPump pump(*mEngine);
    Input::GetButton("ATK"); // makes the input manager: its sampling hook is added before the pump's
    // The order value must put the pump ahead of input sampling although it is added later;
    // otherwise the key would be sampled a frame late.
    int hook = mEngine->AddHook(FramePhase::FrameStart, [&] { pump.PumpAll(); }, EventPump::kHookOrder);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_j;
    key.key.keysym.scancode = SDL_SCANCODE_J;
    SDL_PushEvent(&key);
    mEngine->Tick();
    EXPECT_TRUE(Input::GetButtonDown("ATK"));
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    mEngine->Tick();
    EXPECT_TRUE(Input::GetButtonUp("ATK"));
    // The hook refers to the local pump, so it has to go before the pump does; the engine lives on
    // until TearDown.
    mEngine->RemoveHook(hook);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(WindowEvents, F3FlipsTheColliderOutlinesOncePerPress) {
    EventPump pump(*mEngine);
    int flips = 0;
    pump.onToggleColliders = [&] { ++flips; };
    struct Case {
        SDL_Keycode key;
        Uint32 type;
        Uint8 repeat;
        int flipsAfter;
    };
    // All rows share one running count, so flipsAfter is a total and the row order matters.
    const Case cases[] = {
        {SDLK_F3, SDL_KEYDOWN, 0, 1},
        {SDLK_F3, SDL_KEYDOWN, 1, 1}, // held down: repeats do nothing
        {SDLK_F3, SDL_KEYUP, 0, 1},
        {SDLK_F4, SDL_KEYDOWN, 0, 1},
        {SDLK_F3, SDL_KEYDOWN, 0, 2},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        e.key.keysym.sym = c.key;
        e.key.repeat = c.repeat;
        pump.Handle(e);
        EXPECT_EQ(flips, c.flipsAfter) << "key " << c.key << " type " << c.type << " repeat " << int(c.repeat);
    }
}

} // namespace
