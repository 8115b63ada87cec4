/*
 * Runs the tweens made for UI components and checks the component fields they change. The fixture
 * supplies an engine, a 1920 x 1080 screen and a canvas on which each test builds its widget. The
 * tests then step frames of 1/60 s and check values midway and at the end. Several also kill
 * tweens or destroy the widget to show which object a UI tween belongs to.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

using namespace engine;

namespace {

class UiTweenTest : public ::testing::Test {
protected:
    // The members are built before this body runs, in the order of their declaration: first the
    // engine, then the canvas made in it, then the screen size.
    UiTweenTest() { Screen::SetSize(1920, 1080); }
    ~UiTweenTest() override {
        // Screen, sprites and fonts are reached through static calls, so they are reset here to
        // keep one test's state out of the next.
        Screen::Reset();
        SpriteLibrary::Reset();
        ui::FontCache::Reset();
    }
    Engine engine;
    ui::Canvas* canvas = ui::UIFactory::CreateCanvas("Canvas");
};

TEST_F(UiTweenTest, GraphicColourAlphaAndFill) {
    ui::Image* image = ui::UIFactory::CreateImage("Bar", canvas->GetGameObject());
    image->SetColor({1, 0, 0, 1});
    image->SetFillAmount(0.2f);
    UiTweens::Color(*image, {0, 0, 1, 1}, 0.5f)->SetEase(Ease::Linear);
    UiTweens::FillAmount(*image, 3.0f, 0.5f)->SetEase(Ease::OutBack); // the end is held to 1
    // Half of the 0.5 s: on a linear ease, red has fallen from 1 to 0.5 and blue has risen from 0
    // to 0.5.
    engine.RunFrames(15);
    EXPECT_NEAR(image->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.b, 0.5f, 1e-4f);
    engine.RunFrames(15);
    EXPECT_EQ(image->color, ui::Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);

    UiTweens::Fade(*image, 0.0f, 0.25f);
    engine.RunFrames(15);
    EXPECT_EQ(image->color, ui::Color(0, 0, 1, 0)); // only the alpha moved
}

TEST_F(UiTweenTest, CanvasGroupFadeOnRealTimeKilledByItsGroup) {
    auto* group = canvas->GetGameObject()->AddComponent<ui::CanvasGroup>();
    group->SetAlpha(0.0f);
    bool shown = false;
    UiTweens::Fade(*group, 1.0f, 0.5f)->SetIgnoreTimeScale().OnComplete([&] { shown = true; });
    Time::SetTimeScale(0.0);
    engine.RunFrames(15);
    EXPECT_GT(group->alpha, 0.5f); // OutQuad is past half at half time
    EXPECT_EQ(Tweens::Kill(group), 1);
    // The killed tween had 15 frames left, so 30 would have finished it and fired OnComplete.
    engine.RunFrames(30);
    EXPECT_FALSE(shown);
    EXPECT_LT(group->alpha, 1.0f);
}

TEST_F(UiTweenTest, RectTweensAreKeyedByTheirObject) {
    ui::RectTransform* rect = ui::UIFactory::CreateRect("Plate", canvas->GetGameObject(), {100, 40});
    UiTweens::Width(*rect, 300.0f, 0.25f);
    UiTweens::AnchorPosY(*rect, 21.0f, 0.25f)->SetEase(Ease::InOutBack);
    Tweens::Scale(rect->GetGameObject()->GetTransform(), 1.15f, 0.25f);
    EXPECT_TRUE(Tweens::IsTweening(rect));
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(rect->Width(), 300.0f);
    EXPECT_FLOAT_EQ(rect->Height(), 40.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 21.0f);

    UiTweens::Pivot(*rect, {0, 0}, 1.0f);
    UiTweens::SizeDelta(*rect, {10, 10}, 1.0f);
    Tweens::LocalMoveX(rect->GetGameObject()->GetTransform(), 50.0f, 1.0f);
    // The three tweens from the first half ended with their 0.25 s, so the count covers just the
    // three started above, one of them on the Transform.
    EXPECT_EQ(Tweens::Kill(rect), 3); // the rect and its object's transform are one target
    EXPECT_FALSE(Tweens::IsTweening(rect->GetGameObject(), true));
}

TEST_F(UiTweenTest, TextRevealOnALabel) {
    ui::Text* label = ui::UIFactory::CreateText("Dots", canvas->GetGameObject(), "");
    UiTweens::Text(*label, "<b>....</b>", 1.0f)->SetEase(Ease::Linear);
    // Half the time reveals two of the four dots. The closing tag is already there, so the partial
    // text stays well-formed, and ShownText gives it without tags.
    engine.RunFrames(30);
    EXPECT_EQ(label->text, "<b>..</b>");
    EXPECT_EQ(label->ShownText(), "..");
    engine.RunFrames(30);
    EXPECT_EQ(label->text, "<b>....</b>");
    UiTweens::Text(*label, "reveal me", 1.0f);
    engine.RunFrames(3);
    engine.DestroyImmediate(label->GetGameObject()); // its tween goes with it, silently
    engine.RunFrames(3);
    // Neither the finished reveal nor the one cut off by the destroy may remain in the manager.
    EXPECT_EQ(TweenManager::I().Count(), 0u);
}

} // namespace
