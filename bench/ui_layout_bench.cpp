// Cost of the UI model per frame: the layout pass and draw-order walk, a pointer hit, text layout with wrap
// and best fit, and scrolling a long recycling list.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A grid of panels, each with a background, a label and a button with its own label: 4 graphics a panel.
GameObject* BuildGrid(int panels) {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    for (int i = 0; i < panels; ++i) {
        Image* panel = UIFactory::CreateImage("Panel" + std::to_string(i), canvas->GetGameObject(), "panel_item");
        // Ten panels to a row, by remainder and integer division. Panel 23 is column 3 of row 2,
        // at x = 40 + 3 * 185 = 595 and y = 40 + 2 * 100 = 240. The steps exceed the 170 by 90
        // size, so panels don't overlap.
        UIFactory::Place(RectTransform::Of(panel->GetGameObject()), {0, 0}, {40.0f + (i % 10) * 185, 40.0f + (i / 10) * 100}, {170, 90});
        UIFactory::CreateText("Name", panel->GetGameObject(), "Part " + std::to_string(i), 24, {160, 30});
        UIFactory::CreateButton("Buy", panel->GetGameObject(), "BUY", "btn_green", {120, 40});
    }
    return canvas->GetGameObject();
}

void BM_LayoutAndDrawOrder(benchmark::State& state) {
    // The screen size is static state that outlives the engine, so it is set before the canvas is
    // built and reset at the end for the next benchmark.
    Screen::SetSize(1920, 1080);
    Engine engine;
    BuildGrid(static_cast<int>(state.range(0)));
    size_t items = 0;
    for (auto _ : state) {
        auto list = DrawOrder::Collect();
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["graphics"] = static_cast<double>(items);
    Screen::Reset();
}
BENCHMARK(BM_LayoutAndDrawOrder)->Arg(10)->Arg(50)->Arg(100);

void BM_PointerClick(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Engine engine;
    BuildGrid(static_cast<int>(state.range(0)));
    EventSystem& events = EventSystem::Current();
    // Each click goes to the same point, and the loop itself moves nothing, so the figures stay
    // comparable between iterations.
    for (auto _ : state) events.Click({140, 60});
    Screen::Reset();
}
BENCHMARK(BM_PointerClick)->Arg(50);

void BM_TextWrap(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Engine engine;
    Canvas* canvas = UIFactory::CreateCanvas();
    Text* text = UIFactory::CreateText("Story", canvas->GetGameObject(), "", 32, {700, 600});
    // The bold, color and link tags make the layout deal with markup as well as with wrapping at
    // the 700 width.
    const std::string paragraph =
        "The <b>big boss</b> waits at the end of the road. Win <color=#FFD700>three fights</color> in a row to face him, "
        "and read the <link=\"rules\">rules</link> before you go: every part you wear changes your health and damage.";
    int n = 0;
    for (auto _ : state) {
        text->SetText(paragraph + std::to_string(n++)); // a new text every time: no cached layout
        // Asks for the layout directly, so no draw-order walk is in the figure.
        benchmark::DoNotOptimize(text->Layout().lines.size());
    }
    Screen::Reset();
}
BENCHMARK(BM_TextWrap);

void BM_TextBestFit(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Engine engine;
    Canvas* canvas = UIFactory::CreateCanvas();
    Text* text = UIFactory::CreateText("Title", canvas->GetGameObject(), "", 80, {900, 120});
    // With auto size on, the font size is searched for between 10 and 120 to suit the 900 by 120
    // box.
    text->autoSize = true;
    text->fontSizeMin = 10;
    text->fontSizeMax = 120;
    int n = 0;
    for (auto _ : state) {
        // The growing number makes each string new, so an earlier fit can't be reused.
        text->SetText("CHAMPION OF THE ARENA " + std::to_string(n++));
        benchmark::DoNotOptimize(text->FittedFontSize());
    }
    Screen::Reset();
}
BENCHMARK(BM_TextBestFit);

// Feeds the list 1000 cells of equal size, 202,000 units of content in all. The 1800-wide view has
// room for about nine at once, so a scroll keeps reusing a few cells.
class Rows : public Component, public IListViewDataSource {
public:
    int GetNumberOfCells(ListView*) override { return 1000; }
    float GetCellViewSize(ListView*, int) override { return 202.0f; }
    ListViewCell* GetCellView(ListView* list, int, int) override {
        // The list looks cells up under the name "Row" and is handed a function to build one. The
        // object that function returns must carry a ListViewCell, which is why the component is
        // added first.
        return list->GetCellView("Row", [](GameObject* parent) {
            Image* image = UIFactory::CreateImage("Row", parent, "panel_item");
            image->GetGameObject()->AddComponent<ListViewCell>();
            return image->GetGameObject();
        });
    }
};

void BM_ListViewScroll(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    Engine engine;
    Canvas* canvas = UIFactory::CreateCanvas();
    ListView* list = UIFactory::CreateListView("Parts", canvas->GetGameObject(), {1800, 260});
    // The benchmark argument picks the mode: 0 for a list with ends, 1 for a looping one. It is
    // set before the data is loaded.
    list->loop = state.range(0) != 0;
    Rows* rows = GameObject::Create("Rows")->AddComponent<Rows>();
    // The source has to be set before ReloadData, which needs its cell count and sizes. It lives
    // on an object of its own in the same engine.
    list->SetDataSource(rows);
    list->ReloadData();
    float position = list->ScrollPosition();
    for (auto _ : state) {
        // At 37 units a step, a 202-unit cell takes between five and six iterations to pass, so
        // only some iterations bring in a new cell.
        position += 37.0f;
        // A list with ends starts over from 0 once past its scroll size; a looping one is left to
        // handle the position itself.
        if (!list->loop && position > list->ScrollSize()) position = 0.0f;
        list->SetScrollPosition(position);
        // Reads the position back, so the next step starts from what the list holds and not from
        // the value asked for.
        position = list->ScrollPosition();
    }
    // Shows how many cells were built, to be compared with the 1000 rows.
    state.counters["cells"] = list->CreatedCellCount();
    Screen::Reset();
}
BENCHMARK(BM_ListViewScroll)->Arg(0)->Arg(1);

} // namespace
