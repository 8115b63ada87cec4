/*
 * Runs the ready-made tweens for transforms, colours, sizes and text inside an Engine and checks
 * the values they leave behind. A test makes an object, starts tweens on it and steps frames of
 * 1/60 s, so 30 frames stand for 0.5 s. Colour, size and text tweens work through getter and
 * setter lambdas over the test's own locals, while transform tweens act on the Transform they are
 * given. A few checks call the static punch and text helpers without running a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class TweenShortcutTest : public ::testing::Test {
protected:
    Engine engine;
};

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenShortcutTest, TransformTweensMoveScaleAndRotate) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    GameObject* go = GameObject::Create("child", parent);
    Transform& t = go->GetTransform();
    // Move works in world space: under a parent at x = 10, a world x of 12 is a local x of 2,
    // which the two position checks below tell apart.
    Tweens::Move(t, {12, 4, 0}, 0.5f);
    // OutBack overshoots on its way, yet the finished scale must still be 2.
    Tweens::Scale(t, 2.0f, 0.5f)->SetEase(Ease::OutBack);
    Tweens::LocalRotate(t, {0, 0, 90}, 0.5f);
    engine.RunFrames(30);
    ExpectVec(t.Position(), {12, 4, 0});
    ExpectVec(t.LocalPosition(), {2, 4, 0});
    ExpectVec(t.LocalScale(), {2, 2, 2});
    EXPECT_NEAR(t.LocalEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(TweenShortcutTest, FastRotationTakesTheShortWay) {
    GameObject* go = GameObject::Create("wheel");
    Transform& t = go->GetTransform();
    t.SetLocalEulerAngles({0, 0, 170});
    Tweens::LocalRotate(t, {0, 0, -170}, 1.0f)->SetEase(Ease::Linear);
    // Half of the one-second turn. The same angle can read as 180 or -180, so the check takes the
    // absolute value.
    engine.RunFrames(30);
    // Halfway along the 20 degree path through 180, not the 340 degree one through 0.
    EXPECT_NEAR(std::abs(t.LocalEulerAngles().z), 180.0f, 1e-2f);
}

TEST_F(TweenShortcutTest, PartialAxisTweensLeaveTheOtherAxes) {
    GameObject* go = GameObject::Create("box");
    Transform& t = go->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1, 1, 1});
    // Relative adds to the start value: y goes from 2 to 2 + 5 = 7. The scale tween below is not
    // relative and goes to -1 itself.
    Tweens::LocalMoveY(t, 5.0f, 0.25f)->SetRelative();
    Tweens::ScaleX(t, -1.0f, 0.25f);
    engine.RunFrames(15);
    ExpectVec(t.LocalPosition(), {1, 7, 3});
    ExpectVec(t.LocalScale(), {-1, 1, 1});
}

TEST_F(TweenShortcutTest, PunchesSwingAndEndWhereTheyStarted) {
    GameObject* go = GameObject::Create("badge");
    Transform& t = go->GetTransform();
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({3, 0, 0});
    auto scale = Tweens::PunchScale(t, {0.2f, 0.2f, 0}, 0.5f, 4, 0.5f);
    Tweens::PunchPosition(t, {0, 1, 0}, 0.5f, 2, 0.0f);
    float maxScale = 0, minY = 0;
    // The swing shows only midway, as both values are back at their start after the last frame, so
    // the extremes are gathered on each update.
    scale->OnUpdate([&] {
        maxScale = std::max(maxScale, t.LocalScale().x);
        minY = std::min(minY, t.LocalPosition().y);
    });
    engine.RunFrames(30);
    ExpectVec(t.LocalScale(), {1, 1, 1});
    ExpectVec(t.LocalPosition(), {3, 0, 0});
    EXPECT_GT(maxScale, 1.05f);
    EXPECT_GE(minY, -1e-5f); // elasticity 0: never swings past the start
    ExpectVec(PunchTween::Offset({1, 0, 0}, 0.0f, 5, 1.0f), {0, 0, 0});
}

TEST_F(TweenShortcutTest, ShakeIsRepeatableForASeedAndEndsAtTheStart) {
    auto run = [](uint64_t seed) {
        EngineSettings s;
        s.seed = seed;
        // Each run gets its own Engine built with the seed, so equal seeds must give equal shakes
        // whatever ran before.
        Engine e(s);
        GameObject* go = GameObject::Create("ground");
        Transform& t = go->GetTransform();
        glm::vec3 mid{};
        Tweens::ShakePosition(t, 0.5f, {0.3f, 0.3f, 0}, 20);
        e.RunFrames(10);
        mid = t.LocalPosition();
        e.RunFrames(30);
        ExpectVec(t.LocalPosition(), {0, 0, 0});
        return mid;
    };
    const glm::vec3 a = run(7), b = run(7);
    ExpectVec(a, b, 0.0f);
    EXPECT_GT(glm::length(a), 0.0f);
}

TEST_F(TweenShortcutTest, AlphaAndWidthTouchOnlyTheirChannel) {
    GameObject* go = GameObject::Create("panel");
    glm::vec4 color{0.2f, 0.4f, 0.6f, 1.0f};
    glm::vec2 size{100, 50};
    // The setter receives a whole colour, so the tween has to combine its alpha with the colour as
    // it is now; writing back the colour from the start would undo the red set below.
    Tweens::Alpha(go, [&] { return color; }, [&](const glm::vec4& c) { color = c; }, 0.0f, 0.25f);
    auto w = Tweens::Width(go, [&] { return size; }, [&](const glm::vec2& s) { size = s; }, 300.0f, 0.25f);
    color.r = 0.9f; // changed while it runs: kept
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(color.a, 0.0f);
    EXPECT_FLOAT_EQ(color.r, 0.9f);
    EXPECT_FLOAT_EQ(size.x, 300.0f);
    EXPECT_FLOAT_EQ(size.y, 50.0f);
}

TEST_F(TweenShortcutTest, TextRevealsCharactersInTimeOnRealTime) {
    struct Case {
        const char* start;
        const char* end;
        bool rich;
        size_t shown;
        const char* expected;
    };
    // The count is in characters, not bytes, and with rich on the tags are not counted but are
    // kept, closing tag included. Places not yet revealed keep the start text: one character of
    // WXYZ over abcd gives Wbcd. A count past the end shows the whole text.
    const Case cases[] = {
        {"", "....", true, 2, ".."},
        {"abcd", "WXYZ", true, 1, "Wbcd"},
        {"", "<b>hé</b>llo", true, 2, "<b>hé</b>"},
        {"", "<b>hi", false, 2, "<b"},
        {"", "ok", true, 9, "ok"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextTween::Compose(c.start, c.end, c.shown, c.rich), c.expected) << c.end;
    EXPECT_EQ(TextTween::VisibleLength("<color=#fff>héllo</color>", true), 5u);

    GameObject* label = GameObject::Create("dots");
    std::string text = "";
    Tweens::Text(label, [&] { return text; }, [&](const std::string& s) { text = s; }, "....", 1.0f)
        ->SetEase(Ease::OutCubic)
        .SetIgnoreTimeScale()
        .SetLoops(-1);
    Time::SetTimeScale(0.0);
    engine.RunFrames(12); // 0.2 s: OutCubic(0.2) = 0.488 of four dots, rounded
    EXPECT_EQ(text, "..");
    // Now 59 of the loop's 60 frames have run, and the eased value is close enough to 1 to round
    // to four dots.
    engine.RunFrames(47);
    EXPECT_EQ(text, "....");
    engine.RunFrames(1); // the next loop begins from the start text again
    EXPECT_EQ(text, "");
    EXPECT_EQ(Tweens::Kill(label), 1);
}

} // namespace
