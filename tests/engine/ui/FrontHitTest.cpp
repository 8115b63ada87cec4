// A pointer's hit is looked for from the front and stops at the first hit. It must be the same item as the
// top of the whole list of hits at that point, which the draw order gives.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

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

// The hit test keeps the places it worked out from one pointer event to the next. After each change below,
// made with the places of the whole grid kept from the step before, every point's front hit must still be
// the top of the draw order as it is listed afresh.
TEST_F(FrontHitTest, KeptPlacesFollowEveryChangeBetweenPointerEvents) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 1);
    GameObject* l = low->GetGameObject();
    Panel("Back", l, {960, 540}, {1600, 900});
    Image* frame = Panel("Frame", l, {700, 500}, {600, 400});
    Image* item = Panel("Item", frame->GetGameObject(), {300, 200}, {200, 120});
    Image* masked = Panel("Masked", l, {1400, 400}, {300, 300});
    RectMask2D* mask = masked->GetGameObject()->AddComponent<RectMask2D>();
    Panel("Spill", masked->GetGameObject(), {300, 300}, {400, 400});
    Canvas* nested = Nested("Nested", l, 5, false);
    Image* popup = Panel("Popup", nested->GetGameObject(), {1000, 700}, {300, 200});
    Image* top = Panel("Top", high->GetGameObject(), {1500, 800}, {200, 200});
    CanvasGroup* group = nullptr;
    RectTransform* rt = RectTransform::Of(item->GetGameObject());
    Transform& turn = frame->GetGameObject()->GetTransform();

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}},
        {"moved by its field", [&] { rt->anchoredPosition += glm::vec2(150, -60); }},
        {"resized by its field", [&] { rt->sizeDelta = {320, 260}; }},
        {"anchors and pivot", [&] { rt->anchorMin = rt->anchorMax = {1, 1}; rt->pivot = {1, 1}; }},
        {"parent turned", [&] { turn.SetLocalEulerAngles({0, 0, 25}); }},
        {"parent scaled", [&] { turn.SetLocalScale({1.4f, 0.6f, 1}); }},
        {"parent moved by its Transform", [&] { turn.SetLocalPosition(turn.LocalPosition() + glm::vec3(-200, 90, 0)); }},
        {"mask off", [&] { mask->SetEnabled(false); }},
        {"mask on", [&] { mask->SetEnabled(true); }},
        {"group lets pointers through", [&] { (group = frame->GetGameObject()->AddComponent<CanvasGroup>())->blocksRaycasts = false; }},
        {"group blocks again by its field", [&] { group->blocksRaycasts = true; }},
        {"not a target", [&] { popup->raycastTarget = false; }},
        {"nested canvas sorts itself on top", [&] { popup->raycastTarget = true; nested->overrideSorting = true; }},
        {"root sorting order", [&] { high->sortingOrder = -1; }},
        {"hidden", [&] { frame->GetGameObject()->SetActive(false); }},
        {"shown", [&] { frame->GetGameObject()->SetActive(true); }},
        {"moved to the other canvas", [&] { top->GetGameObject()->SetParent(l, false); }},
        {"screen size", [] { Screen::SetSize(1280, 720); }},
        {"canvas scaler", [&] { low->uiScaleMode = ScaleMode::ConstantPixelSize; low->scaleFactor = 0.8f; }},
        {"a panel added on top", [&] { Panel("Late", l, {640, 360}, {500, 300}); }},
    };
    std::set<std::string> seen;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        std::vector<std::optional<UIHit>> fronts;
        std::vector<glm::vec2> points;
        for (float x = 10; x < 1920; x += 61)
            for (float y = 10; y < 1080; y += 43) {
                points.push_back({x, y});
                fronts.push_back(DrawOrder::FrontHit({x, y}));
            }
        const auto items = DrawOrder::Collect();
        for (size_t i = 0; i < points.size(); ++i) {
            const UIDrawItem* want = nullptr;
            for (auto it = items.rbegin(); it != items.rend() && !want; ++it)
                if (it->graphic->raycastTarget && it->group.blocksRaycasts && it->Hits(points[i])) want = &*it;
            SCOPED_TRACE(::testing::Message() << points[i].x << "," << points[i].y);
            EXPECT_EQ(fronts[i].has_value(), want != nullptr);
            if (!want || !fronts[i]) continue;
            EXPECT_EQ(fronts[i]->object, want->object);
            EXPECT_EQ(fronts[i]->graphic, want->graphic);
            EXPECT_EQ(fronts[i]->depth, want->depth);
            seen.insert(want->object->Name());
        }
    }
    for (const char* name : {"Back", "Frame", "Item", "Masked", "Spill", "Popup", "Top", "Late"}) EXPECT_TRUE(seen.count(name)) << name;
}

} // namespace
} // namespace engine::ui::testing

