/*
 * Checks where horizontal and vertical layout groups put their children, and how wide or tall the
 * rects end up. The parameterised test builds one parent with three children from a table row,
 * forces a layout pass, then compares each child's box with the expected one. The remaining tests
 * build their own small trees for children left out of the layout, a parent fitted to its content
 * and text labels. Rects must be read after Canvas::ForceUpdateCanvases, since the pass is what
 * applies the group's settings.
 */
#include <gtest/gtest.h>

#include <array>

#include "support/CaseNames.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "UITestSupport.h"

namespace engine::ui::testing {
namespace {

using kftest::operator<<; // cases print as their names

// A child's rect measured from its parent's top-left corner: left, top, width, height.
struct Box {
    float left, top, width, height;
};

// Canvas rects have y pointing up, so the distance from the top is the parent's upper edge minus
// the child's. In a parent 100 high, a child whose upper edge is at 95 has a top of 5.
Box BoxIn(RectTransform* child, RectTransform* parent) {
    const Rect c = child->CanvasRect();
    const Rect p = parent->CanvasRect();
    return {c.x - p.x, p.YMax() - c.YMax(), c.width, c.height};
}

struct GroupCase {
    const char* name;
    bool vertical;
    RectOffset padding;
    float spacing;
    TextAnchor alignment;
    // Each flag is applied to both axes of the group, so a case cannot control or expand width
    // alone.
    bool control, expand, reverse;
    // Indexed by child order, not by place on screen: in the reversed case the first box is the
    // rightmost one.
    std::array<Box, 3> expected;
};

class LayoutGroupCaseTest : public UITest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(LayoutGroupCaseTest, ChildrenArePlacedWithSpacingAndPadding) {
    const GroupCase& c = GetParam();
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = UIFactory::CreateRect("Row", canvas->GetGameObject(), c.vertical ? glm::vec2(200, 600) : glm::vec2(600, 100));
    // The cast gives both arms of the conditional a common type; pointers to the two sibling
    // classes would not convert to each other.
    HorizontalOrVerticalLayoutGroup* group = c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(parent->GetGameObject()->AddComponent<VerticalLayoutGroup>())
                                                        : parent->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = c.padding;
    group->spacing = c.spacing;
    group->childAlignment = c.alignment;
    group->childControlWidth = group->childControlHeight = c.control;
    group->childForceExpandWidth = group->childForceExpandHeight = c.expand;
    group->reverseArrangement = c.reverse;
    // Sizes along the group's axis, all different from the preferred 100 set below, so a box shows
    // whether the group used the child's own size or its preferred one.
    const float own[3] = {50, 80, 120};
    for (int i = 0; i < 3; ++i) {
        RectTransform* child = UIFactory::CreateRect("Child" + std::to_string(i), parent->GetGameObject());
        child->sizeDelta = c.vertical ? glm::vec2(30, own[i]) : glm::vec2(own[i], 30);
        LayoutElement* e = child->GetGameObject()->AddComponent<LayoutElement>();
        (c.vertical ? e->preferredHeight : e->preferredWidth) = 100;
        (c.vertical ? e->preferredWidth : e->preferredHeight) = 40;
    }
    Canvas::ForceUpdateCanvases();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Box b = BoxIn(RectTransform::Of(parent->GetGameObject()->Child(i)), parent);
        EXPECT_NEAR(b.left, c.expected[i].left, 1e-3);
        EXPECT_NEAR(b.top, c.expected[i].top, 1e-3);
        EXPECT_NEAR(b.width, c.expected[i].width, 1e-3);
        EXPECT_NEAR(b.height, c.expected[i].height, 1e-3);
    }
}

// The first two values are the horizontal sides and the last two the vertical ones, which leaves
// 580 by 90 inside a 600 by 100 row.
const RectOffset kPad{10, 10, 5, 5};

// In the lower right case the content is 3 * 100 + 2 * 20 = 340 wide, so it starts at 600 - 10 -
// 340 = 250, with its top at 100 - 5 - 40 = 55. In the centred row, 290 of content in 580 starts
// at 10 + 145 = 155. The last case expands height as well as width, despite its name: 600 - 300
// leaves 300, so each child grows from 100 to 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutGroupCaseTest,
    ::testing::Values(
        // Preferred sizes side by side from the left: 10, then 100 + 20 spacing each.
        GroupCase{"RowPreferredSizes", false, kPad, 20, TextAnchor::UpperLeft, true, false, false,
                  {Box{10, 5, 100, 40}, Box{130, 5, 100, 40}, Box{250, 5, 100, 40}}},
        // 240 left over shared out: each grows by 80; across, each fills the inner height.
        GroupCase{"RowForceExpand", false, kPad, 20, TextAnchor::UpperLeft, true, true, false,
                  {Box{10, 5, 180, 90}, Box{210, 5, 180, 90}, Box{410, 5, 180, 90}}},
        // Own sizes kept, the row centred: 310 needed of 600.
        GroupCase{"RowOwnSizesCentred", false, kPad, 20, TextAnchor::MiddleCenter, false, false, false,
                  {Box{155, 35, 50, 30}, Box{225, 35, 80, 30}, Box{325, 35, 120, 30}}},
        GroupCase{"RowLowerRight", false, kPad, 20, TextAnchor::LowerRight, true, false, false,
                  {Box{250, 55, 100, 40}, Box{370, 55, 100, 40}, Box{490, 55, 100, 40}}},
        GroupCase{"RowReversed", false, kPad, 20, TextAnchor::UpperLeft, true, false, true,
                  {Box{250, 5, 100, 40}, Box{130, 5, 100, 40}, Box{10, 5, 100, 40}}},
        // A column: 5 from the top, then 100 + 20 each; across, centred in the 180 inside the padding.
        GroupCase{"ColumnCentred", true, kPad, 20, TextAnchor::UpperCenter, true, false, false,
                  {Box{80, 5, 40, 100}, Box{80, 125, 40, 100}, Box{80, 245, 40, 100}}},
        GroupCase{"ColumnExpandWidthOnly", true, RectOffset{20, 20, 0, 0}, 0, TextAnchor::UpperLeft, true, true, false,
                  {Box{20, 0, 160, 200}, Box{20, 200, 160, 200}, Box{20, 400, 160, 200}}}),
    kftest::CaseName());

class LayoutGroupTest : public UITest {};

// Both left-out children sit between A and B, so counting either would push B away from 100: the
// badge by its 20, the hidden one by its 100.
TEST_F(LayoutGroupTest, IgnoredChildrenAndInactiveOnesAreLeftOut) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = UIFactory::CreateRect("Row", canvas->GetGameObject(), {600, 100});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->childControlWidth = false;
    RectTransform* a = UIFactory::CreateRect("A", row->GetGameObject(), {100, 100});
    RectTransform* badge = UIFactory::CreateRect("Badge", row->GetGameObject(), {20, 20});
    badge->GetGameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    // Set before the pass and compared exactly after it, which shows that the group does not write
    // to an ignored child.
    badge->SetAnchoredPosition({250, 30});
    RectTransform* hidden = UIFactory::CreateRect("Hidden", row->GetGameObject(), {100, 100});
    hidden->GetGameObject()->SetActive(false);
    RectTransform* b = UIFactory::CreateRect("B", row->GetGameObject(), {100, 100});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(BoxIn(a, row).left, 0, 1e-3);
    EXPECT_NEAR(BoxIn(b, row).left, 100, 1e-3);
    EXPECT_EQ(badge->anchoredPosition, glm::vec2(250, 30));
    EXPECT_EQ(group->RectChildren().size(), 2u);
}

// The list starts only 10 high and must grow to 15 + 400 + 40 + 15 = 470. The fifth row's top, 15
// + 4 * 90 = 375, shows that the rows are also laid out at their preferred 80.
TEST_F(LayoutGroupTest, ContentSizeFitterGrowsWithItsChildren) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = UIFactory::CreateRect("List", canvas->GetGameObject(), {300, 10});
    auto* column = list->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    column->padding = {0, 0, 15, 15};
    column->childForceExpandHeight = false;
    auto* fitter = list->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i)
        UIFactory::CreateRect("Row" + std::to_string(i), list->GetGameObject())->GetGameObject()->AddComponent<LayoutElement>()->preferredHeight = 80;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(list->Height(), 15 + 5 * 80 + 4 * 10 + 15, 1e-3);
    // The size the rebuilder reports must agree with the height the fitter applied.
    EXPECT_NEAR(LayoutRebuilder::PreferredSize(list, Axis::Vertical), list->Height(), 1e-3);
    EXPECT_NEAR(BoxIn(RectTransform::Of(list->GetGameObject()->Child(4)), list).top, 15 + 4 * 90, 1e-3);
}

TEST_F(LayoutGroupTest, LabelsAskForTheirTextWidth) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = UIFactory::CreateRect("Plate", canvas->GetGameObject(), {1200, 80});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    Text* name = UIFactory::CreateText("Name", row->GetGameObject(), "Corvin the Bold", 40);
    // Without wrapping, the preferred width is that of the whole name on one line.
    name->wordWrap = false;
    Text* rank = UIFactory::CreateText("Rank", row->GetGameObject(), "#1", 40);
    Canvas::ForceUpdateCanvases();
    const float width = name->PreferredWidth();
    // Guards the comparisons below, which would also hold if the text measured zero and both
    // labels sat at the left edge.
    EXPECT_GT(width, 100.0f);
    EXPECT_NEAR(RectTransform::Of(name->GetGameObject())->Width(), width, 1e-3);
    // No spacing or padding is set here, so the second label must begin exactly where the first
    // one ends.
    EXPECT_NEAR(BoxIn(RectTransform::Of(rank->GetGameObject()), row).left, width, 1e-3);
}

} // namespace
} // namespace engine::ui::testing
