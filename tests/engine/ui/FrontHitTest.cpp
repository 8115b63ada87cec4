// A pointer's hit is looked for from the front and stops at the first hit. It must be the same item as the
// top of the whole list of hits at that point, which the draw order gives.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "UITestSupport.h"

namespace engine::ui::testing {
namespace {

class FrontHitTest : public UITest {
protected:
    Image* Panel(const std::string& name, GameObject* parent, glm::vec2 center, glm::vec2 size) {
        Image* image = UIFactory::CreateImage(name, parent);
        PlaceAt(RectTransform::Of(image->GetGameObject()), center, size);
        return image;
    }
    // A canvas below `parent` covering its rect.
    Canvas* Nested(const std::string& name, GameObject* parent, int sortingOrder, bool overrideSorting) {
        Canvas* c = UIFactory::CreateCanvas(name, sortingOrder, parent);
        c->overrideSorting = overrideSorting;
        RectTransform* rt = RectTransform::Of(c->GetGameObject());
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {0, 0};
        rt->SetAnchoredPosition({0, 0});
        return c;
    }
};

TEST_F(FrontHitTest, TheFrontHitIsTheTopOfEveryHitAtThatPoint) {
    // Two root canvases with a tie in sorting order and one above, overlapping panels, a nested canvas that
    // sorts itself above everything, one that does not, one that is off, a group that lets pointers through,
    // a mask, a turned and scaled panel, and graphics that are off, hidden or no raycast target.
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* tie = MakeCanvas("Tie", 0);
    Canvas* high = MakeCanvas("High", 2);
    GameObject* l = low->GetGameObject();
    Panel("Back", l, {960, 540}, {1600, 900});
    Image* turned = Panel("Turned", l, {600, 500}, {500, 300});
    turned->GetGameObject()->GetTransform().SetLocalEulerAngles({0, 0, 30});
    turned->GetGameObject()->GetTransform().SetLocalScale({1.5f, 0.75f, 1});
    Panel("TurnedChild", turned->GetGameObject(), {250, 150}, {120, 120});
    Image* masked = Panel("Masked", l, {1400, 400}, {300, 300});
    masked->GetGameObject()->AddComponent<RectMask2D>();
    Panel("Spill", masked->GetGameObject(), {300, 300}, {400, 400}); // half outside its mask
    Image* through = Panel("Through", l, {900, 300}, {400, 300});
    through->GetGameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Panel("ThroughChild", through->GetGameObject(), {200, 150}, {200, 100});
    Panel("NoTarget", l, {300, 800}, {300, 300})->raycastTarget = false;
    Panel("Off", l, {500, 800}, {300, 300})->SetEnabled(false);
    Panel("Hidden", l, {700, 800}, {300, 300})->GetGameObject()->SetActive(false);

    Canvas* onTop = Nested("OnTop", l, 5, true);
    Panel("Popup", onTop->GetGameObject(), {1000, 600}, {300, 200});
    Canvas* joined = Nested("Joined", l, 9, false);
    Panel("JoinedPanel", joined->GetGameObject(), {200, 200}, {200, 200});
    Canvas* off = Nested("OffCanvas", l, 9, true);
    Panel("OffPanel", off->GetGameObject(), {1000, 600}, {500, 500});
    off->SetEnabled(false);

    Panel("TiePanel", tie->GetGameObject(), {1200, 700}, {400, 300});
    Panel("HighPanel", high->GetGameObject(), {1300, 750}, {200, 200});

    std::set<std::string> seen;
    int misses = 0;
    for (float x = 10; x < 1920; x += 37)
        for (float y = 10; y < 1080; y += 23) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            const auto all = Events().RaycastAll({x, y});
            const auto front = DrawOrder::FrontHit({x, y});
            ASSERT_EQ(front.has_value(), !all.empty());
            if (!front) {
                ++misses;
                continue;
            }
            EXPECT_EQ(front->object, all.front().gameObject.Get());
            EXPECT_EQ(front->graphic, all.front().graphic.Get());
            EXPECT_EQ(front->sortingOrder, all.front().sortingOrder);
            EXPECT_EQ(front->depth, all.front().depth);
            EXPECT_EQ(Events().Raycast({x, y}), front->object);
            seen.insert(front->object->Name());
        }
    // The grid reaches every kind of item, and the items that cannot be hit never are.
    for (const char* name : {"Back", "Turned", "TurnedChild", "Masked", "Spill", "Popup", "JoinedPanel",
                             "TiePanel", "HighPanel"})
        EXPECT_TRUE(seen.count(name)) << name;
    for (const char* name : {"Through", "ThroughChild", "NoTarget", "Off", "Hidden", "OffPanel"}) EXPECT_FALSE(seen.count(name)) << name;
    EXPECT_GT(misses, 0);
}

} // namespace
} // namespace engine::ui::testing

