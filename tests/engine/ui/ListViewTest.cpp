#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <stdexcept>
#include <vector>

#include "support/CaseNames.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "UITestSupport.h"

namespace engine::ui::testing {
namespace {

using kftest::operator<<; // cases print as their names

class PartCell : public ListViewCell {
public:
    int binds = 0;
    int refreshes = 0;
    void RefreshCellView() override { ++refreshes; }
};

class PartSource : public Component, public IListViewDataSource {
public:
    int count = 20;
    float size = 200.0f;
    int failingRow = -1;
    std::vector<int> bound; // data indices in the order they were bound

    int GetNumberOfCells(ListView*) override { return count; }
    float GetCellViewSize(ListView*, int) override { return size; }
    ListViewCell* GetCellView(ListView* list, int dataIndex, int) override {
        if (dataIndex == failingRow) throw std::runtime_error("no data for this row");
        auto* cell = static_cast<PartCell*>(list->GetCellView("PartCell", [](GameObject* parent) {
            GameObject* o = GameObject::Create("PartCell", parent);
            o->AddComponent<RectTransform>();
            o->AddComponent<PartCell>();
            return o;
        }));
        ++cell->binds;
        bound.push_back(dataIndex);
        return cell;
    }
};

class ListViewTest : public UITest {
protected:
    // A 1000-unit strip centred on the screen (x 460..1460), 200-unit cells: five in view.
    void Build(bool loop, int count = 20) {
        Canvas* canvas = MakeCanvas();
        list = UIFactory::CreateListView("Parts", canvas->GetGameObject(), {1000, 250});
        PlaceAt(RectTransform::Of(list->GetGameObject()), {960, 540}, {1000, 250});
        list->loop = loop;
        source = GameObject::Create("Source")->AddComponent<PartSource>();
        source->count = count;
        list->SetDataSource(source);
        list->ReloadData();
    }
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (ListViewCell* c : list->ActiveCells()) out.push_back(c->dataIndex);
        return out;
    }
    // A drag over several frames, as a finger would do it.
    void DragOverFrames(glm::vec2 from, glm::vec2 to, int frames) {
        Events().PointerDown(from);
        for (int i = 1; i <= frames; ++i) {
            Events().PointerMove(from + (to - from) * (float(i) / frames));
            engine.Tick();
        }
        Events().PointerUp(to);
    }

    ListView* list = nullptr;
    PartSource* source = nullptr;
};

TEST_F(ListViewTest, OnlyTheVisibleCellsExistAndAreReused) {
    Build(false);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->CreatedCellCount(), 5);
    // The container holds its two padders and the visible cells, in order.
    GameObject* container = list->Container()->GetGameObject();
    ASSERT_EQ(container->ChildCount(), 7);
    EXPECT_EQ(container->Child(0)->Name(), "First Padder");
    EXPECT_EQ(container->Child(6)->Name(), "Last Padder");

    for (float p = 0; p <= list->ScrollSize(); p += 50.0f) {
        list->SetScrollPosition(p);
        EXPECT_LE(list->ActiveCells().size(), 6u);
    }
    EXPECT_EQ(Shown(), (std::vector<int>{15, 16, 17, 18, 19}));
    EXPECT_LE(list->CreatedCellCount(), 6); // every other row reused a cell
    EXPECT_EQ(source->bound.size(), 20u); // each row bound once, as it came into view
}

TEST_F(ListViewTest, CellsSitAtTheirPlacesOnScreen) {
    Build(false);
    list->SetScrollPosition(250);
    Canvas::ForceUpdateCanvases();
    // Row 1 starts at 200 in the content, so 50 units left of the viewport's left edge (460).
    ListViewCell* row1 = list->GetCellViewAtDataIndex(1);
    ASSERT_NE(row1, nullptr);
    const Rect r = RectTransform::Of(row1->GetGameObject())->ScreenRect();
    EXPECT_NEAR(r.x, 410.0f, 1e-3);
    EXPECT_NEAR(r.width, 200.0f, 1e-3);
    EXPECT_NEAR(r.height, 250.0f, 1e-3);
    EXPECT_EQ(list->GetCellViewAtDataIndex(0), nullptr);
}

TEST_F(ListViewTest, DraggingScrollsAndRecyclesCellsThatLeave) {
    Build(false);
    list->Scroll()->inertia = false;
    DragOverFrames({1200, 540}, {800, 540}, 8); // 400 px to the left; the first 50 px start the drag
    engine.Tick();
    EXPECT_NEAR(list->ScrollPosition(), 350.0f, 1e-3);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list->CreatedCellCount(), 6);
}

TEST_F(ListViewTest, ReloadStartsOverAndRefreshKeepsThePosition) {
    Build(false);
    list->SetScrollPosition(450);
    const auto before = list->ActiveCells();
    std::vector<int> bindsBefore;
    for (ListViewCell* c : before) bindsBefore.push_back(static_cast<PartCell*>(c)->binds);

    source->count = 30; // more rows, same sizes
    list->RefreshKeepingPosition();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 450.0f);
    EXPECT_EQ(list->ActiveCells(), before); // the same cells, not bound again
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(static_cast<PartCell*>(before[i])->binds, bindsBefore[i]);
    EXPECT_FLOAT_EQ(list->ScrollSize(), 30 * 200.0f - 1000.0f);

    list->RefreshActiveCellViews();
    for (ListViewCell* c : list->ActiveCells()) EXPECT_EQ(static_cast<PartCell*>(c)->refreshes, 1);

    source->count = 3; // fewer rows than fit: the position comes back inside
    list->RefreshKeepingPosition();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.0f);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));

    source->count = 20;
    list->ReloadData(0.5f);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1500.0f);
    EXPECT_EQ(Shown(), (std::vector<int>{7, 8, 9, 10, 11, 12}));
}

struct JumpCase {
    const char* name;
    int data;
    float scrollerOffset, cellOffset;
    float expected;
};

class ListJumpTest : public ListViewTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(ListJumpTest, JumpsPutTheRowInPlace) {
    Build(false);
    const JumpCase& c = GetParam();
    bool done = false;
    list->JumpToDataIndex(c.data, c.scrollerOffset, c.cellOffset, ListTween::Immediate, 0.0f, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListJumpTest,
                         ::testing::Values(JumpCase{"EdgeAligned", 10, 0, 0, 2000}, JumpCase{"Centred", 10, 0.5f, 0.5f, 1600},
                                           JumpCase{"ClampedAtTheEnd", 19, 0, 0, 3000}, JumpCase{"ClampedAtTheStart", 1, 0.5f, 0, 0},
                                           JumpCase{"IndexOutOfRange", 99, 0, 0, 3000}),
                         kftest::CaseName());

TEST_F(ListViewTest, LoopingJumpTakesTheShortestWay) {
    Build(true, 10); // one loop is 2000 units; the view starts at row 0 of the middle copy
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 2000.0f);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));

    // Row 8 is two cells back, not eight ahead: every step of the glide moves backwards.
    bool done = false;
    list->JumpToDataIndex(8, 0, 0, ListTween::Linear, 0.5f, [&] { done = true; });
    float last = list->ScrollPosition();
    while (list->IsTweening()) {
        engine.Tick();
        EXPECT_LE(list->ScrollPosition(), last);
        EXPECT_GE(list->ScrollPosition(), 1600.0f);
        last = list->ScrollPosition();
    }
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1600.0f);
    EXPECT_EQ(Shown(), (std::vector<int>{8, 9, 0, 1, 2}));

    // Asked to go forward, it goes the long way round.
    list->JumpToDataIndex(6, 0, 0, ListTween::Immediate, 0, {}, LoopJumpDirection::Forward);
    EXPECT_EQ(Shown(), (std::vector<int>{6, 7, 8, 9, 0}));
    EXPECT_GE(list->ScrollPosition(), 1000.0f); // folded back into the middle copy's range
    EXPECT_LT(list->ScrollPosition(), 3000.0f);
}

TEST_F(ListViewTest, LoopingListRunsOnWithoutEnd) {
    Build(true, 10);
    list->SetScrollPosition(1800);
    EXPECT_EQ(Shown(), (std::vector<int>{9, 0, 1, 2, 3}));
    list->SetScrollPosition(3100); // past the middle copy: folded back a whole loop
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1100.0f);
    EXPECT_EQ(Shown(), (std::vector<int>{5, 6, 7, 8, 9, 0}));

    // A long drag keeps going: rows keep coming in order and the position stays in range.
    list->Scroll()->inertia = false;
    Events().PointerDown({1400, 540});
    float x = 1400;
    for (int frame = 0; frame < 60; ++frame) {
        x -= 100;
        if (x < 500) {
            Events().PointerUp({x, 540});
            x = 1400;
            Events().PointerDown({x, 540});
        }
        Events().PointerMove({x, 540});
        engine.Tick();
        const auto shown = Shown();
        ASSERT_FALSE(shown.empty());
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], (shown[i - 1] + 1) % 10);
        EXPECT_GE(list->ScrollPosition(), 1000.0f);
        EXPECT_LT(list->ScrollPosition(), 3000.0f);
    }
    Events().PointerUp({x, 540});
    EXPECT_LE(list->CreatedCellCount(), 6);
}

TEST_F(ListViewTest, SnapsToTheNearestCellAfterADrag) {
    Build(false);
    list->snapping = true;
    list->snapTweenType = ListTween::EaseOutCubic;
    list->snapTweenTime = 0.2f;
    std::vector<std::pair<int, int>> snapped;
    list->scrollerSnapped.AddListener([&](ListView*, int cell, int data) { snapped.push_back({cell, data}); });
    list->Scroll()->inertia = false;

    Events().Drag({1200, 540}, {880, 540}, 8); // 320 px in 40 px moves; the content follows 280 of them
    EXPECT_NEAR(list->ScrollPosition(), 280.0f, 1e-3);
    engine.RunFrames(30);
    // The watch point (mid-view, 780) was on row 3 (600-800): its centre comes to the middle.
    EXPECT_FALSE(list->IsTweening());
    EXPECT_NEAR(list->ScrollPosition(), 200.0f, 1e-3);
    EXPECT_EQ(snapped, (std::vector<std::pair<int, int>>{{3, 3}}));
}

TEST_F(ListViewTest, SnapsOnceTheGlideSlowsDown) {
    Build(true, 10);
    list->snapping = true;
    list->snapVelocityThreshold = 300.0f;
    list->snapTweenTime = 0.1f;
    int snaps = 0;
    list->scrollerSnapped.AddListener([&](ListView*, int, int) { ++snaps; });
    DragOverFrames({1400, 540}, {1000, 540}, 4); // a quick flick: it glides on after the release
    EXPECT_GT(list->Velocity(), 300.0f);
    engine.RunFrames(240);
    EXPECT_EQ(snaps, 1);
    EXPECT_EQ(list->Velocity(), 0.0f);
    // Some cell's centre sits exactly at the middle of the view.
    const float middle = list->ScrollPosition() + 500.0f;
    bool centred = false;
    for (int i = 0; i < list->TotalCellCount(); ++i)
        centred = centred || std::abs(list->CellStart(i) + 100.0f - middle) < 1e-2f;
    EXPECT_TRUE(centred);
}

TEST_F(ListViewTest, EmptyAndVanishedSourcesShowNothing) {
    Build(false, 0);
    EXPECT_TRUE(list->ActiveCells().empty());
    bool done = false;
    list->JumpToDataIndex(3, 0, 0, ListTween::Immediate, 0, [&] { done = true; });
    EXPECT_TRUE(done);
    list->Snap();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0.0f);

    source->count = 8;
    list->ReloadData();
    EXPECT_EQ(list->ActiveCells().size(), 5u);
    engine.DestroyImmediate(source->GetGameObject());
    list->ReloadData(); // the source is gone: an empty list, not a crash
    EXPECT_TRUE(list->ActiveCells().empty());
    EXPECT_EQ(list->DataSource(), nullptr);
}

TEST_F(ListViewTest, AFailingDataSourceLeavesAGapNotAStuckList) {
    LogCapture log;
    Build(false);
    source->failingRow = 6;
    list->SetScrollPosition(400);
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_TRUE(log.Contains("exception in GetCellView of the data source of list 'Parts': no data for this row"));
    source->failingRow = -1;
    list->SetScrollPosition(800); // the list still works
    EXPECT_EQ(Shown(), (std::vector<int>{4, 5, 6, 7, 8}));
}

TEST_F(ListViewTest, LoopingFreesTheEdgesAndGivesThemBack) {
    Build(false);
    list->Scroll()->movementType = MovementType::Clamped;
    list->loop = true;
    list->ReloadData();
    EXPECT_EQ(list->Scroll()->movementType, MovementType::Unrestricted);
    list->loop = false;
    list->ReloadData();
    EXPECT_EQ(list->Scroll()->movementType, MovementType::Clamped);
}

// Rows built from a cell template in a private assets folder.
class TemplateRows : public Component, public IListViewDataSource {
public:
    int GetNumberOfCells(ListView*) override { return 12; }
    float GetCellViewSize(ListView*, int) override { return 202.0f; }
    ListViewCell* GetCellView(ListView* list, int, int) override { return list->GetCellViewFromTemplate("UI/Cells/PartCell"); }
};

TEST_F(ListViewTest, CellsCanComeFromATemplate) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kf_ui_cells_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "UI/Cells");
    std::ofstream(folder / "UI/Cells/PartCell.json")
        << R"({"name": "PartCell", "components": [{"type": "RectTransform"}, {"type": "ListViewCell"},
               {"type": "Image", "sprite": "panel_item"}]})";
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(folder.string());
    Template::ClearCache();
    Build(false);
    auto* rows = GameObject::Create("Rows")->AddComponent<TemplateRows>();
    list->SetDataSource(rows);
    list->ReloadData();
    const auto cells = list->ActiveCells();
    ASSERT_EQ(cells.size(), 5u);
    const int made = list->CreatedCellCount(); // the first source's cells are of another template
    EXPECT_EQ(cells[0]->cellIdentifier, "UI/Cells/PartCell");
    EXPECT_NE(cells[0]->GetGameObject()->GetComponent<Image>(), nullptr);
    list->SetScrollPosition(202 * 7);
    EXPECT_EQ(list->CreatedCellCount(), made); // reused, not built again
    Resources::SetRoot(oldRoot);
    Template::ClearCache();
    std::filesystem::remove_all(folder);
}

TEST_F(ListViewTest, VisibilityChangesAreAnnounced) {
    Build(false);
    int shown = 0, hidden = 0;
    list->cellViewVisibilityChanged.AddListener([&](ListViewCell* c) { (c->active ? shown : hidden) += 1; });
    list->SetScrollPosition(400); // rows 0 and 1 leave, 5 and 6 come
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(shown, 2);
}

} // namespace
} // namespace engine::ui::testing
