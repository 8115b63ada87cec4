// The layout pass runs only on canvases whose layout may have changed: a change still reaches the screen in
// the next frame, and frames, pointer moves and clicks that change nothing run no pass.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIContext.h"
#include "engine/ui/UIFactory.h"

namespace engine::ui {
namespace {

constexpr int kWidth = 400, kHeight = 200;

// A 400x200 image and a canvas of one unit per pixel, origin bottom-left.
class LayoutDirtyTest : public ::testing::Test {
public: // the case tables build through the fixture
    void SetUp() override {
        SpriteLibrary::Reset();
        const auto errors = SpriteLibrary::I().LoadJson(Json::parse(R"({"sprites":[
            {"name":"red_rect","color":"#FF0000FF","shape":"rect","icon":""},
            {"name":"blue_rect","color":"#0000FFFF","shape":"rect","icon":""}]})"), "test");
        ASSERT_TRUE(errors.empty());
        Screen::SetSize(kWidth, kHeight);
        engine = std::make_unique<Engine>();
        view = HeadlessView::Create(kWidth, kHeight);
        ASSERT_NE(view, nullptr);
        Canvas* c = UIFactory::CreateCanvas("Canvas");
        c->uiScaleMode = ScaleMode::ConstantPixelSize;
        c->scaleFactor = 1.0f;
        canvas = c->GetGameObject();
    }
    void TearDown() override {
        view.reset();
        engine.reset();
        SpriteLibrary::Reset();
        Screen::Reset();
    }

    // One frame: the engine's tick (the layout pass before rendering), then the picture.
    void Frame() {
        engine->Tick();
        view->RenderFrame();
    }
    uint64_t Passes() { return UIContext::Current().Canvases().LayoutPasses(); }
    // Screen point (y up) to whether the picture is red there.
    bool RedAt(glm::vec2 p) {
        const glm::u8vec4 c = view->GetRenderer().ReadPixel(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
        return c.r > 200 && c.g < 60 && c.b < 60;
    }
    static glm::vec2 Centre(const GameObject* o) { return RectTransform::Of(o)->ScreenRect().Center(); }

    Image* Marker(GameObject* parent, glm::vec2 at, glm::vec2 size = {20.0f, 20.0f}) {
        Image* image = UIFactory::CreateImage("Marker", parent, "red_rect", Color::White(), size);
        UIFactory::Place(RectTransform::Of(image->GetGameObject()), {0.0f, 0.0f}, at, size);
        return image;
    }
    // A row laid out from the left by a horizontal group that sizes its children to their preferred sizes.
    GameObject* Row() {
        RectTransform* row = UIFactory::CreateRect("Row", canvas, {380.0f, 40.0f});
        UIFactory::Place(row, {0.0f, 0.0f}, {10.0f, 100.0f}, {380.0f, 40.0f});
        auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        group->childControlWidth = true;
        group->childForceExpandWidth = false;
        group->spacing = 10.0f;
        return row->GetGameObject();
    }
    static LayoutElement* Wide(GameObject* o, float width) {
        auto* e = o->AddComponent<LayoutElement>();
        e->preferredWidth = width;
        return e;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessView> view;
    GameObject* canvas = nullptr;
};

// Each case builds a small screen, shows it, makes one change and checks the very next frame: the object
// that moved or changed is drawn where and as it now is, not where it was.
TEST_F(LayoutDirtyTest, ChangesAreDrawnInTheNextFrame) {
    using Where = std::function<glm::vec2(GameObject*)>;
    struct Case {
        const char* name;
        // Builds the screen; returns the object to watch.
        std::function<GameObject*(LayoutDirtyTest&)> build;
        std::function<void(GameObject*)> change;
        // Where the watched object is drawn before the change, and where it must be drawn after it.
        Where before, after;
    };
    const Where centre = [](GameObject* o) { return Centre(o); };
    const auto at = [](float x, float y) { return Where([x, y](GameObject*) { return glm::vec2(x, y); }); };
    const Case cases[] = {
        {"TextInARow",
         [](LayoutDirtyTest& t) {
             GameObject* row = t.Row();
             Text* label = UIFactory::CreateText("Label", row, "A", 24.0f, {10.0f, 30.0f});
             label->color = Color(0.0f, 0.0f, 0.0f, 0.0f); // only its size matters here
             GameObject* marker = t.Marker(row, {0.0f, 0.0f})->GetGameObject();
             Wide(marker, 20.0f);
             return marker;
         },
         [](GameObject* marker) { marker->Parent()->Find("Label")->GetComponent<Text>()->text = "A MUCH LONGER NAME"; },
         centre, centre},
        {"AnchorWrittenDirectly", [](LayoutDirtyTest& t) { return t.Marker(t.canvas, {20.0f, 20.0f})->GetGameObject(); },
         [](GameObject* marker) {
             RectTransform* rt = RectTransform::Of(marker);
             rt->anchorMin = rt->anchorMax = {1.0f, 0.0f};
             rt->anchoredPosition = {-40.0f, 20.0f};
         },
         at(30.0f, 30.0f), at(kWidth - 30.0f, 30.0f)},
        {"ImageFill",
         [](LayoutDirtyTest& t) {
             Image* bar = t.Marker(t.canvas, {0.0f, 40.0f}, {400.0f, 20.0f});
             bar->imageType = ImageType::Filled;
             bar->fillMethod = FillMethod::Horizontal;
             return bar->GetGameObject();
         },
         [](GameObject* bar) { bar->GetComponent<Image>()->fillAmount = 0.25f; }, at(300.0f, 50.0f), at(50.0f, 50.0f)},
        {"ChildActivatedInALayoutGroup",
         [](LayoutDirtyTest& t) {
             GameObject* row = t.Row();
             GameObject* first = t.Marker(row, {0.0f, 0.0f})->GetGameObject();
             first->GetComponent<Image>()->sprite = "blue_rect";
             Wide(first, 100.0f);
             first->SetActive(false);
             GameObject* marker = t.Marker(row, {0.0f, 0.0f})->GetGameObject();
             Wide(marker, 20.0f);
             return marker;
         },
         [](GameObject* marker) { marker->Parent()->Child(0)->SetActive(true); }, at(20.0f, 120.0f),
         at(10.0f + 100.0f + 10.0f + 10.0f, 120.0f)},
        {"LayoutElementWidth",
         [](LayoutDirtyTest& t) {
             GameObject* row = t.Row();
             GameObject* first = t.Marker(row, {0.0f, 0.0f})->GetGameObject();
             first->GetComponent<Image>()->sprite = "blue_rect";
             Wide(first, 30.0f);
             GameObject* marker = t.Marker(row, {0.0f, 0.0f})->GetGameObject();
             Wide(marker, 20.0f);
             return marker;
         },
         [](GameObject* marker) { marker->Parent()->Child(0)->GetComponent<LayoutElement>()->preferredWidth = 200.0f; },
         at(60.0f, 120.0f), at(10.0f + 200.0f + 10.0f + 10.0f, 120.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& child : std::vector<std::shared_ptr<GameObject>>(canvas->Children())) engine->DestroyImmediate(child.get());
        GameObject* watched = c.build(*this);
        for (int i = 0; i < 3; ++i) Frame();
        const glm::vec2 before = c.before(watched);
        ASSERT_TRUE(RedAt(before)) << before.x << "," << before.y;
        c.change(watched);
        Frame();
        const glm::vec2 after = c.after(watched);
        EXPECT_TRUE(RedAt(after)) << after.x << "," << after.y;
        EXPECT_FALSE(RedAt(before)) << before.x << "," << before.y;
        // The Transform follows the rect in the same frame (UI world positions are screen points).
        const glm::vec2 pivot = RectTransform::Of(watched)->LocalToScreen({0.0f, 0.0f});
        const glm::vec3 world = watched->GetTransform().Position();
        EXPECT_NEAR(world.x, pivot.x, 0.01f);
        EXPECT_NEAR(world.y, pivot.y, 0.01f);
    }
}

TEST_F(LayoutDirtyTest, FramesPointerMovesAndClicksThatChangeNothingRunNoPass) {
    GameObject* row = Row();
    for (int i = 0; i < 4; ++i) Wide(Marker(row, {0.0f, 0.0f})->GetGameObject(), 30.0f);
    int clicks = 0;
    Button* button = UIFactory::CreateButton("Ok", canvas, "OK", "blue_rect", {120.0f, 50.0f});
    UIFactory::Place(RectTransform::Of(button->GetGameObject()), {0.0f, 0.0f}, {300.0f, 40.0f}, {120.0f, 50.0f});
    button->onClick.AddListener([&] { ++clicks; });
    for (int i = 0; i < 3; ++i) Frame();
    const uint64_t settled = Passes();
    for (int i = 0; i < 10; ++i) Frame();
    EventSystem& events = EventSystem::Current();
    events.PointerMove({100.0f, 100.0f});
    events.PointerMove({300.0f, 40.0f});
    events.Click({300.0f, 40.0f});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Passes(), settled);

    // A change costs a pass (and one more that finds the first left nothing to do), then none again.
    row->Child(0)->GetComponent<LayoutElement>()->preferredWidth = 60.0f;
    Frame();
    Frame();
    const uint64_t afterChange = Passes();
    EXPECT_GE(afterChange, settled + 1);
    EXPECT_LE(afterChange, settled + 2);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Passes(), afterChange);
}

// Another canvas changing does not lay out this one; a forced update lays out all of them.
TEST_F(LayoutDirtyTest, OnlyTheCanvasThatChangedIsLaidOut) {
    Canvas* other = UIFactory::CreateCanvas("Other", 1);
    Image* moving = Marker(other->GetGameObject(), {50.0f, 50.0f});
    Marker(canvas, {300.0f, 150.0f});
    for (int i = 0; i < 3; ++i) Frame();
    const uint64_t settled = Passes();
    RectTransform::Of(moving->GetGameObject())->SetAnchoredPosition({60.0f, 50.0f});
    Frame();
    Frame();
    EXPECT_LE(Passes(), settled + 2); // the moving canvas only
    const uint64_t before = Passes();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Passes(), before + 2);
}

} // namespace
} // namespace engine::ui
