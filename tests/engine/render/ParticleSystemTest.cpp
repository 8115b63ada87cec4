// The particle stand-in: Play is counted and draws a burst of dots around the object for its duration of
// game time; before a play and after the burst nothing is drawn.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;
using rendertest::Near;
using rendertest::Rgba;

namespace {

// 10 pixels per unit, world (0, 0) at pixel (100, 50).
class ParticleSystemTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        mRenderer = Renderer::CreateHeadless(200, 100);
        GameObject* o = GameObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->GetTransform().SetPosition({0, 0, -10});
        o->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        mParticles = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
        mParticles->color = {1, 1, 0, 1};
        mParticles->count = 4;
        mParticles->radius = 2.0f;
        mParticles->dotSize = 0.6f;
        mParticles->duration = 0.5f;
    }
    // Any lit pixel in the image.
    bool AnythingDrawn() {
        mFrame.Render(*mRenderer);
        for (int y = 0; y < 100; y += 2)
            for (int x = 0; x < 200; x += 2)
                if (!Near(mRenderer->ReadPixel(x, y), Rgba(0, 0, 0))) return true;
        return false;
    }
    std::unique_ptr<Renderer> mRenderer;
    ParticleSystem* mParticles = nullptr;
    FrameRenderer mFrame;
};

TEST_F(ParticleSystemTest, APlayIsCountedAndDrawsABurstForItsDuration) {
    EXPECT_FALSE(AnythingDrawn());
    EXPECT_FALSE(mParticles->IsPlaying());
    mParticles->Play();
    EXPECT_EQ(mParticles->PlayCount(), 1);
    EXPECT_TRUE(mParticles->IsPlaying());
    EXPECT_TRUE(AnythingDrawn());
    // The first dot flies along +x: at the start it sits at 0.3 x radius.
    mFrame.Render(*mRenderer);
    EXPECT_FALSE(Near(mRenderer->ReadPixel(106, 50), Rgba(0, 0, 0)));
    while (Time::GetTime() < 0.6) mEngine->Tick();
    EXPECT_FALSE(mParticles->IsPlaying());
    EXPECT_FALSE(AnythingDrawn());
    mParticles->Play();
    EXPECT_EQ(mParticles->PlayCount(), 2);
}

} // namespace
