/*
 * Provides a base fixture, a ready-to-draw headless renderer and two helpers for comparing pixels.
 * SetUp resets the global state before it creates the engine, and TearDown destroys the engine
 * before it resets that state, so no component outlives what it was set up with. A derived fixture
 * must call the base SetUp first and the base TearDown last.
 */
#pragma once
// Shared set-up for the render tests: a fresh engine, the render singletons reset, a known sprite table and
// a private temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"

namespace rendertest {

// Parsed on the first call and then shared, so the reference stays valid for the whole run. SetUp
// asserts that the table loads without errors, so a bad entry here fails each test on this
// fixture.
inline const engine::Json& TestSprites() {
    static const engine::Json j = engine::Json::parse(R"({"sprites":[
        {"name":"red_rect","color":"#FF0000FF","shape":"rect","icon":""},
        {"name":"green_rect","color":"#00FF00FF","shape":"rect","icon":""},
        {"name":"blue_circle","color":"#0000FFFF","shape":"circle","icon":""},
        {"name":"white_frame","color":"#FFFFFFFF","shape":"frame","icon":""},
        {"name":"yellow_rounded","color":"#FFFF00FF","shape":"rounded","icon":""},
        {"name":"btn_fight","color":"#E04F2BFF","shape":"rounded","icon":"FIGHT"}
    ]})");
    return j;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        engine::RenderSettings::Reset();
        engine::SpriteLibrary::Reset();
        auto errors = engine::SpriteLibrary::I().LoadJson(TestSprites(), "test");
        ASSERT_TRUE(errors.empty());
        mEngine = std::make_unique<engine::Engine>();
        std::random_device rd;
        // The random part keeps test processes that run at the same time out of each other's
        // folders.
        mTemp = std::filesystem::temp_directory_path() / ("kf_render_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(mTemp);
    }
    void TearDown() override {
        mEngine.reset();
        engine::SpriteLibrary::Reset();
        engine::RenderSettings::Reset();
        engine::Screen::Reset();
        std::error_code ec;
        // With an error_code this does not throw, so a file that cannot be deleted does not fail
        // the test.
        std::filesystem::remove_all(mTemp, ec);
    }

    // Begins and clears a frame, so callers can draw at once. A failed creation marks the test as
    // failed and returns null; EXPECT is used because ASSERT needs a void function.
    std::unique_ptr<engine::Renderer> Headless(int w, int h, glm::vec4 clear = {0, 0, 0, 1}) {
        auto r = engine::Renderer::CreateHeadless(w, h);
        EXPECT_TRUE(r);
        if (r) {
            r->BeginFrame();
            r->Clear(clear);
        }
        return r;
    }

    std::unique_ptr<engine::Engine> mEngine;
    std::filesystem::path mTemp;
};

// Byte colour, for readable comparisons.
inline glm::u8vec4 Rgba(int r, int g, int b, int a = 255) { return glm::u8vec4(r, g, b, a); }

// Checks alpha too. A difference equal to the tolerance still passes: with the default, 253
// matches 255 and 252 does not.
inline ::testing::AssertionResult Near(glm::u8vec4 got, glm::u8vec4 want, int tolerance = 2) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(got[i]) - int(want[i])) > tolerance)
            return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                                 << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                                 << int(want.b) << "," << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

} // namespace rendertest
