/*
 * Checks how a canvas turns the window size into a scale factor and how elements on it land in
 * window pixels. The parameterised test runs a table of window sizes and match modes and compares
 * factor, canvas size and a stretched child. The other tests cover placing from a corner, the
 * constant pixel mode and a canvas nested in another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/CaseNames.h"
#include "engine/ui/Image.h"
#include "UITestSupport.h"

namespace engine::ui::testing {
namespace {

using kftest::operator<<; // cases print as their names

struct ScaleCase {
    const char* name;
    int width, height;
    ScreenMatchMode mode;
    float match;
    float expected;
};

class CanvasScaleTest : public UITest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ReferenceResolutionScalesToTheWindow) {
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Canvas* canvas = MakeCanvas();
    canvas->screenMatchMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    // The canvas size is the window divided by the factor: 2560 x 1080 at 4/3 gives 1920 x 810
    // units.
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4);
    EXPECT_NEAR(canvas->CanvasSize().x, c.width / c.expected, 1e-2);
    EXPECT_NEAR(canvas->CanvasSize().y, c.height / c.expected, 1e-2);
    // A stretched child covers the whole window whatever the scale.
    RectTransform* full = UIFactory::CreateRect("Full", canvas->GetGameObject());
    full->Stretch();
    const Rect r = full->ScreenRect();
    EXPECT_NEAR(r.width, c.width, 1e-2);
    EXPECT_NEAR(r.height, c.height, 1e-2);
}

// Expected factors come from the ratios window width / 1920 and window height / 1080. For 2560 x
// 1080 these are 1.333 and 1: Expand takes the smaller, Shrink the larger, and match picks width
// at 0 and height at 1. At 0.5 the result is the geometric mean, sqrt(1.333 * 1) = 1.155, not the
// average 1.167.
INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasScaleTest,
    ::testing::Values(ScaleCase{"Reference", 1920, 1080, ScreenMatchMode::Expand, 0, 1.0f},
                      ScaleCase{"SmallDesktop", 1280, 720, ScreenMatchMode::Expand, 0, 2.0f / 3.0f},
                      ScaleCase{"WideExpand", 2560, 1080, ScreenMatchMode::Expand, 0, 1.0f},
                      ScaleCase{"WideShrink", 2560, 1080, ScreenMatchMode::Shrink, 0, 2560.0f / 1920.0f},
                      ScaleCase{"WideMatchWidth", 2560, 1080, ScreenMatchMode::MatchWidthOrHeight, 0, 2560.0f / 1920.0f},
                      ScaleCase{"WideMatchHeight", 2560, 1080, ScreenMatchMode::MatchWidthOrHeight, 1, 1.0f},
                      ScaleCase{"WideMatchHalf", 2560, 1080, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2560.0f / 1920.0f)},
                      ScaleCase{"SquareishExpand", 1024, 768, ScreenMatchMode::Expand, 0, 1024.0f / 1920.0f}),
    kftest::CaseName());

class CanvasTest : public UITest {};

TEST_F(CanvasTest, ReferencePlacedElementsScaleWithTheWindow) {
    Screen::SetSize(1280, 720);
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = UIFactory::CreateRect("Button", canvas->GetGameObject(), {300, 90});
    UIFactory::Place(rt, {1, 0}, {-40, 40}, {300, 90}); // 40 units in from the bottom-right corner
    // The factor is 1280 / 1920 = 2/3, so the 40-unit margins become 26.67 px and the width of 300
    // becomes 200 px. The margins are measured to the element's own bottom-right corner.
    const Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.XMax(), 1280 - 40 * 2.0f / 3.0f, 1e-3);
    EXPECT_NEAR(r.y, 40 * 2.0f / 3.0f, 1e-3);
    EXPECT_NEAR(r.width, 200, 1e-3);
    // The rect above is read without this call. The canvas's own Transform is checked after it,
    // for the scale and the centre of the 1280 x 720 window.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->GetTransform().LocalScale().x, 2.0f / 3.0f, 1e-5);
    EXPECT_EQ(canvas->GetTransform().Position(), glm::vec3(640, 360, 0));
}

TEST_F(CanvasTest, ConstantPixelSizeUsesItsFactor) {
    Canvas* canvas = MakeCanvas();
    canvas->uiScaleMode = ScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2.0f;
    EXPECT_EQ(canvas->ScaleFactor(), 2.0f);
    // A factor of 2 halves the size in units, while PixelRect stays in window pixels.
    EXPECT_EQ(canvas->CanvasSize(), glm::vec2(960, 540));
    EXPECT_EQ(canvas->PixelRect(), (Rect{0, 0, 1920, 1080}));
}

TEST_F(CanvasTest, NestedCanvasBelongsToItsRoot) {
    Canvas* root = MakeCanvas("Root");
    Canvas* nested = UIFactory::CreateCanvas("Nested", 5, root->GetGameObject());
    EXPECT_TRUE(root->IsRootCanvas());
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), root);
    // A nested canvas sorts with its root until overrideSorting is set; the flag doesn't make it a
    // root canvas.
    EXPECT_FALSE(nested->IsSortingRoot());
    nested->overrideSorting = true;
    EXPECT_TRUE(nested->IsSortingRoot());
    RectTransform::Of(nested->GetGameObject())->Stretch();
    EXPECT_EQ(RectTransform::Of(nested->GetGameObject())->ScreenRect(), (Rect{0, 0, 1920, 1080}));
}

} // namespace
} // namespace engine::ui::testing
