// Layout and drawing of a 500-element UI tree into the headless software renderer at 1280x720: a screen of
// 100 rows in a vertical layout, each row a panel image with an icon, a filled bar, a button and a label.
// Figures are read by people; nothing here is asserted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Screen.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

constexpr int kRows = 100; // five elements each

struct Scene500 {
    Engine engine;
    std::unique_ptr<HeadlessView> view = HeadlessView::Create(1280, 720);
    std::vector<ui::Text*> labels;
    int elements = 0;

    Scene500() {
        Screen::SetSize(1280, 720);
        ui::Canvas* canvas = ui::UIFactory::CreateCanvas("Canvas");
        ui::RectTransform* list = ui::UIFactory::CreateRect("List", canvas->GetGameObject(), {1800, 1060});
        auto* column = list->GetGameObject()->AddComponent<ui::VerticalLayoutGroup>();
        column->spacing = 2.0f;
        column->childForceExpandHeight = false;
        for (int i = 0; i < kRows; ++i) {
            ui::Image* row = ui::UIFactory::CreateImage("Row" + std::to_string(i), list->GetGameObject(), "panel_item",
                                                        ui::Color::White(), {1800, 8});
            GameObject* r = row->GetGameObject();
            ui::Image* icon = ui::UIFactory::CreateImage("Icon", r, i % 2 ? "icon_coin" : "part_head", ui::Color::White(), {8, 8});
            ui::UIFactory::Place(ui::RectTransform::Of(icon->GetGameObject()), {0, 0.5f}, {4, 0}, {8, 8});
            ui::Image* bar = ui::UIFactory::CreateImage("Bar", r, "bar_hp", ui::Color::White(), {600, 6});
            ui::UIFactory::Place(ui::RectTransform::Of(bar->GetGameObject()), {0.5f, 0.5f}, {0, 0}, {600, 6});
            bar->imageType = ui::ImageType::Filled;
            bar->fillMethod = ui::FillMethod::Horizontal;
            bar->SetFillAmount(float(i % 10) / 10.0f);
            ui::Image* button = ui::UIFactory::CreateImage("Button", r, "btn_fight", ui::Color::White(), {120, 8});
            ui::UIFactory::Place(ui::RectTransform::Of(button->GetGameObject()), {1, 0.5f}, {-4, 0}, {120, 8});
            ui::Text* label = ui::UIFactory::CreateText("Label", r, "Row " + std::to_string(i), 8, {300, 8});
            ui::UIFactory::Place(ui::RectTransform::Of(label->GetGameObject()), {0, 0.5f}, {20, 0}, {300, 8});
            labels.push_back(label);
        }
        elements = kRows * 5;
    }
};

Scene500& Shared() {
    static Scene500 scene;
    return scene;
}

// One whole frame: the layout pass, the draw order, every draw call.
void BM_LayoutAndRender500(benchmark::State& state) {
    Scene500& s = Shared();
    for (auto _ : state) {
        s.view->RenderFrame();
        benchmark::ClobberMemory();
    }
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_LayoutAndRender500)->Unit(benchmark::kMillisecond);

// The same with the labels changing every frame, so their layouts and text textures are rebuilt.
void BM_LayoutAndRender500ChangingText(benchmark::State& state) {
    Scene500& s = Shared();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < s.labels.size(); i += 10) s.labels[i]->SetText("Row " + std::to_string(i) + " #" + std::to_string(frame));
        s.view->RenderFrame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayoutAndRender500ChangingText)->Unit(benchmark::kMillisecond);

// Layout and the draw order alone, without drawing.
void BM_Layout500(benchmark::State& state) {
    Scene500& s = Shared();
    for (auto _ : state) {
        auto items = ui::DrawOrder::Collect();
        benchmark::DoNotOptimize(items.data());
    }
    (void)s;
}
BENCHMARK(BM_Layout500)->Unit(benchmark::kMillisecond);

} // namespace
