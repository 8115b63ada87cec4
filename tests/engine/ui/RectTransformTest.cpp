/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into
 * rectangles, and how it stays in step with the object's Transform. The table-driven test covers
 * the pure layout sums. The fixture tests below it cover the setters, moves made through the
 * Transform, rotation and scale, and stretching. Expected values are worked out by hand from a
 * 1920x1080 canvas with its origin at the bottom left and y pointing up, so a different canvas
 * size in the fixture would break nearly all of them. Where Transform positions are read or
 * adopted, the canvases are updated first, because that pass is what carries values between the
 * two.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "support/CaseNames.h"
#include "engine/ui/LayoutRebuilder.h"
#include "UITestSupport.h"

namespace engine::ui::testing {
namespace {

using kftest::operator<<; // cases print as their names

// A 400x200 parent centred on the canvas (canvas 1920x1080, so the parent spans x 760..1160, y 440..640).
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect local;  // relative to the pivot
    Rect canvas; // in canvas space
};

class RectLayoutTest : public UITest, public ::testing::WithParamInterface<LayoutCase> {};

// LocalRect is measured from the pivot, so its corner is minus pivot times size; CanvasRect adds
// where the pivot lands on the canvas. Checking both tells a wrong size or pivot apart from a
// wrong placement.
TEST_P(RectLayoutTest, AnchorsPivotAndOffsetsGiveTheRect) {
    const LayoutCase& c = GetParam();
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = UIFactory::CreateRect("Parent", canvas->GetGameObject(), {400, 200});
    RectTransform* rt = UIFactory::CreateRect("Child", parent->GetGameObject());
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    const Rect local = rt->LocalRect();
    EXPECT_FLOAT_EQ(local.x, c.local.x);
    EXPECT_FLOAT_EQ(local.y, c.local.y);
    EXPECT_FLOAT_EQ(local.width, c.local.width);
    EXPECT_FLOAT_EQ(local.height, c.local.height);
    const Rect r = rt->CanvasRect();
    EXPECT_NEAR(r.x, c.canvas.x, 1e-3);
    EXPECT_NEAR(r.y, c.canvas.y, 1e-3);
    EXPECT_NEAR(r.width, c.canvas.width, 1e-3);
    EXPECT_NEAR(r.height, c.canvas.height, 1e-3);
}

// The size is the anchor span times the parent size, plus sizeDelta. For HalfAnchorsAndPivot that
// is 0.5 * 400 by 0.5 * 200, so 200x100. The anchors span x 860..1060 and y 440..540; the pivot
// (0.5, 0) picks (960, 440) in that span, the offset lifts it to y 445, and half the width to the
// left gives x 860.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"CentredFixed", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {910, 515, 100, 50}},
        LayoutCase{"CentredMoved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}, {-50, -25, 100, 50}, {940, 495, 100, 50}},
        LayoutCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}, {0, 0, 100, 50}, {770, 450, 100, 50}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {-100, -50, 100, 50}, {1060, 590, 100, 50}},
        LayoutCase{"StretchFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {760, 440, 400, 200}},
        LayoutCase{"StretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {770, 460, 380, 160}},
        LayoutCase{"StretchHorizontalTopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {-200, -60, 400, 60}, {760, 580, 400, 60}},
        LayoutCase{"PivotTopLeftAtCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {0, -50, 100, 50}, {960, 490, 100, 50}},
        LayoutCase{"HalfAnchorsAndPivot", {0.25f, 0}, {0.75f, 0.5f}, {0.5f, 0}, {0, 5}, {0, 0}, {-100, 0, 200, 100}, {860, 445, 200, 100}}),
    kftest::CaseName());

class RectTransformTest : public UITest {};

// With full-stretch anchors the offsets are insets from the parent's edges: the size is 400 - 10 -
// 30 by 200 - 20 - 40, the left edge is 760 + 10 and the top edge 640 - 40.
TEST_F(RectTransformTest, OffsetsAndSizeSettersKeepTheAnchors) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = UIFactory::CreateRect("Parent", canvas->GetGameObject(), {400, 200});
    RectTransform* rt = UIFactory::CreateRect("Child", parent->GetGameObject());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->LocalRect().Size(), glm::vec2(360, 140));
    EXPECT_EQ(rt->OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), glm::vec2(-30, -40));
    const Rect r = rt->CanvasRect();
    EXPECT_FLOAT_EQ(r.x, 770);
    EXPECT_FLOAT_EQ(r.YMax(), 600);

    // The rect spans x 770..1130 before this, so its middle pivot is at 950 and must still be
    // there once the width is 100.
    rt->SetWidth(100); // keeps the pivot where it is
    EXPECT_FLOAT_EQ(rt->Width(), 100);
    EXPECT_EQ(rt->anchorMin, glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(rt->CanvasRect().Center().x, 950);
}

// Layout and Transform are written from both sides here: anchored values drive the Transform, and
// a direct move of the Transform is turned back into an anchored position.
TEST_F(RectTransformTest, TransformFollowsTheLayoutAndMovesThroughItAreAdopted) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = UIFactory::CreateRect("Panel", canvas->GetGameObject(), {400, 200});
    RectTransform* rt = UIFactory::CreateRect("Badge", panel->GetGameObject(), {50, 50});
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-25, -25});
    Canvas::ForceUpdateCanvases();
    // World positions of UI objects are screen points: the badge's centre is at (1135, 615).
    EXPECT_NEAR(rt->GetTransform().Position().x, 1135.0f, 1e-3);
    EXPECT_NEAR(rt->GetTransform().Position().y, 615.0f, 1e-3);
    EXPECT_NEAR(rt->GetTransform().LocalPosition().x, 175.0f, 1e-3);

    // A move made through the Transform becomes the anchored position at the next layout pass.
    rt->GetTransform().SetLocalPosition({100, 0, 0});
    // The anchor is the panel's top right corner, (200, 100) from the panel's pivot, so a local
    // position of (100, 0) is (-100, -100) from the anchor.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(rt->anchoredPosition.x, -100.0f, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition.y, -100.0f, 1e-3);

    // A resized parent carries its anchored children along.
    panel->SetSizeDelta({600, 200});
    // The corner is now 300 from the pivot, and 300 - 100 gives 200. The anchored position must
    // stay as it was: the parent's resize must not be mistaken for a move of the child.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(rt->GetTransform().LocalPosition().x, 200.0f, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition.x, -100.0f, 1e-3);
}

TEST_F(RectTransformTest, RotationAndScaleTurnTheRectAboutItsPivot) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = PlaceAt(UIFactory::CreateRect("Card", canvas->GetGameObject()), {960, 540}, {200, 100});
    rt->GetTransform().SetLocalEulerAngles({0, 0, 90});
    rt->GetTransform().SetLocalScale({2, 2, 1});
    const Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.width, 200.0f, 1e-3); // 100 tall, doubled, turned on its side
    EXPECT_NEAR(r.height, 400.0f, 1e-3);
    EXPECT_NEAR(r.Center().x, 960.0f, 1e-3);
    // The turned card covers x 860..1060 and y 340..740. Each of these two points would give the
    // opposite answer if the rotation were ignored, since the card would then cover x 760..1160
    // and y 440..640.
    EXPECT_TRUE(rt->ContainsScreenPoint({960 + 90, 540 + 190}));
    EXPECT_FALSE(rt->ContainsScreenPoint({960 + 110, 540}));
    glm::vec2 local;
    ASSERT_TRUE(rt->ScreenToLocal(rt->LocalToScreen({30, -20}), local));
    EXPECT_NEAR(local.x, 30.0f, 1e-3);
    EXPECT_NEAR(local.y, -20.0f, 1e-3);

    // The point tested is the pivot, onto which the zero scale collapses the whole rect, and even
    // that must miss.
    rt->GetTransform().SetLocalScale({0, 0, 1}); // squashed: hit by nothing
    EXPECT_FALSE(rt->ContainsScreenPoint({960, 540}));
}

TEST_F(RectTransformTest, StretchFillsTheParentAndResetsScale) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = UIFactory::CreateRect("Layer", canvas->GetGameObject(), {10, 10});
    rt->GetTransform().SetLocalScale({3, 3, 3});
    // A scale of 3 left in place would make the layer cover three times the screen in each
    // direction.
    rt->Stretch();
    EXPECT_EQ(rt->ScreenRect(), (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(rt->GetTransform().LocalScale(), glm::vec3(1));
}

} // namespace
} // namespace engine::ui::testing
