/*
 * Takes a GameWindow through its whole life: opening from WindowSettings, drawing frames,
 * following a resize, ending on SDL_QUIT and releasing video when its owner goes out of scope. The
 * window drives the fixture's engine, so a RunFrame also updates components and writes the global
 * Screen that the tests read back. Each window is a local variable and is therefore gone before
 * TearDown destroys that engine.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/GameWindow.h"

using namespace engine;
using rendertest::Near;
using rendertest::Rgba;

namespace {

class QuitCounter : public Component {
public:
    int quits = 0;
    int updates = 0;

protected:
    void Update() override { ++updates; }
    void OnApplicationQuit() override { ++quits; }
};

// The desktop window on SDL's dummy video driver: no display needed, the same code path as on a desktop.
class DesktopWindow : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Has to be set before GameWindow::Open starts the video subsystem, because SDL reads the
        // hint at that moment.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
};

TEST_F(DesktopWindow, DrawsEachFrameAndQuitsWhenClosed) {
    std::string error;
    WindowSettings settings;
    settings.frameRateCap = 0; // tests never sleep
    auto window = GameWindow::Open(*mEngine, settings, &error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window->Native())), "kfight");
    EXPECT_TRUE(SDL_GetWindowFlags(window->Native()) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(window->GetRenderer().Width(), 1280);
    EXPECT_EQ(window->GetRenderer().Height(), 720);

    GameObject* cam = GameObject::Create("Cam");
    // Pure green cannot be mistaken for an empty image, so the pixel read below proves that the
    // camera's clear reached the renderer.
    cam->AddComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
    auto* counter = GameObject::Create("Counter")->AddComponent<QuitCounter>();
    window->RunFrame();
    EXPECT_TRUE(Near(window->GetRenderer().ReadPixel(10, 10), Rgba(0, 255, 0)));

    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    window->Run(); // the next frame pumps the close and the loop ends
    EXPECT_TRUE(mEngine->QuitRequested());
    EXPECT_EQ(counter->quits, 1);
    // One update comes from RunFrame and one from the frame in Run that pumped the close: that
    // frame still runs its updates before the loop ends.
    EXPECT_EQ(counter->updates, 2);
}

TEST_F(DesktopWindow, FollowsTheWindowSize) {
    WindowSettings settings;
    settings.frameRateCap = 0;
    settings.width = 640;
    settings.height = 360;
    auto window = GameWindow::Open(*mEngine, settings);
    ASSERT_TRUE(window);
    window->RunFrame();
    EXPECT_EQ(Screen::Width(), 640);
    // Goes through SDL rather than the renderer; the next RunFrame has to bring both the renderer
    // and Screen to the new size.
    SDL_SetWindowSize(window->Native(), 800, 500);
    window->RunFrame();
    EXPECT_EQ(window->GetRenderer().Width(), 800);
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 500);
}

TEST_F(DesktopWindow, ClosingTheWindowReleasesVideoAndItsFrameHooks) {
    WindowSettings settings;
    settings.frameRateCap = 0;
    {
        auto window = GameWindow::Open(*mEngine, settings);
        ASSERT_TRUE(window);
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    int64_t before = Time::FrameCount();
    mEngine->Tick(); // a hook left behind would draw into the destroyed renderer (caught by the sanitizers)
    EXPECT_EQ(Time::FrameCount(), before + 1);
}

TEST_F(DesktopWindow, TakesTheDisplayDensityUnlessTheSettingGaveOne) {
    WindowSettings settings;
    settings.frameRateCap = 0;
    float reported = 0.0f;
    {
        auto window = GameWindow::Open(*mEngine, settings);
        ASSERT_TRUE(window);
        // SDL_GetDisplayDPI returns non-zero on failure, which is what this case needs: only then
        // does a Dpi of 0 below mean that nothing was reported.
        ASSERT_NE(SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window->Native()), &reported, nullptr, nullptr), 0)
            << "the dummy driver reports " << reported << " dpi now; this case wants a display that reports none";
        window->RunFrame();
        EXPECT_EQ(Screen::Dpi(), 0.0f); // nothing reported: unknown
    }
    // Set before the second window opens, and it must survive both the opening and a frame.
    Screen::SetDpi(240.0f); // as PlatformServices does from "screen.dpi"
    auto window = GameWindow::Open(*mEngine, settings);
    ASSERT_TRUE(window);
    window->RunFrame();
    EXPECT_EQ(Screen::Dpi(), 240.0f);
}

} // namespace
