/*
 * Draws small scenes off screen and compares single pixels with the expected colours. The fixture
 * makes a headless 200x100 renderer and one main camera; a test adds objects with components,
 * renders, and reads pixels back, often rendering again after changing a field. Expected positions
 * follow from the fixture's scale, so a change to the image size or camera breaks the numbers
 * throughout. Two later tests build their components from template text. The last two check
 * physics outlines, the final one through complete headless views rather than the fixture's
 * renderer.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/platform/Settings.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

using namespace engine;
using rendertest::Near;
using rendertest::Rgba;

namespace {

// A 200x100 image under an orthographic camera 10 units back, 5 units half-height: 10 pixels per unit,
// world (0, 0) at pixel (100, 50).
class WorldLayer : public rendertest::RenderTest {
protected:
    // The base set-up runs first, so the support fixture is ready before the renderer and objects
    // are made. Camera size and depth stay at their defaults, and the expected pixels rely on
    // that.
    void SetUp() override {
        RenderTest::SetUp();
        mRenderer = Renderer::CreateHeadless(200, 100);
        GameObject* o = GameObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->GetTransform().SetPosition({0, 0, -10});
        mCamera = o->AddComponent<Camera>();
        mCamera->backgroundColor = {0, 0, 0, 1};
    }
    // Size, offset and sorting order keep the component's defaults; the pointer is returned so
    // that a test can change them before rendering. A position of {2, 1, 0} is centred at pixel x
    // 100 + 2 * 10 = 120, y 50 - 1 * 10 = 40.
    ShapeRenderer* Shape(const std::string& name, glm::vec3 pos, glm::vec4 color, ShapeRenderer::Shape kind = ShapeRenderer::Shape::Quad) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(pos);
        auto* s = o->AddComponent<ShapeRenderer>();
        s->color = color;
        s->shape = kind;
        return s;
    }
    // Rows count from the top of the image, so world y = 1 is row 40 and world y = -1 is row 60.
    glm::u8vec4 Pixel(int x, int y) { return mRenderer->ReadPixel(x, y); }
    void Render() { mFrame.Render(*mRenderer); }

    std::unique_ptr<Renderer> mRenderer;
    Camera* mCamera = nullptr;
    FrameRenderer mFrame;
};

TEST_F(WorldLayer, AQuadLandsWhereTheCameraProjectsIt) {
    Shape("Box", {2, 1, 0}, {1, 0, 0, 1})->size = {2, 2};
    Render();
    // World x 1..3, y 0..2 -> pixels x 110..130, y 30..50.
    EXPECT_TRUE(Near(Pixel(120, 40), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(Pixel(111, 31), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(Pixel(108, 40), Rgba(0, 0, 0)));
    EXPECT_TRUE(Near(Pixel(120, 52), Rgba(0, 0, 0)));
}

TEST_F(WorldLayer, TheBackgroundIsTheCameraColour) {
    mCamera->backgroundColor = {0, 0, 1, 1};
    Render();
    EXPECT_TRUE(Near(Pixel(5, 5), Rgba(0, 0, 255)));
}

TEST_F(WorldLayer, SortingOrderThenDistanceDecideWhatIsOnTop) {
    auto* near = Shape("Near", {0, 0, -1}, {1, 0, 0, 1});
    // Created after the nearer shape, so drawing in creation order would leave green on top. From
    // the camera at z = -10 the red quad is 9 units away and this one 15.
    auto* far = Shape("Far", {0, 0, 5}, {0, 1, 0, 1});
    Render();
    EXPECT_TRUE(Near(Pixel(100, 50), Rgba(255, 0, 0))) << "the nearer one draws last";
    far->sortingOrder = 1;
    Render();
    EXPECT_TRUE(Near(Pixel(100, 50), Rgba(0, 255, 0))) << "a higher sorting order wins over distance";
    near->sortingOrder = 1;
    Render();
    EXPECT_TRUE(Near(Pixel(100, 50), Rgba(255, 0, 0)));
}

TEST_F(WorldLayer, TheCullingMaskHidesOtherLayers) {
    auto* s = Shape("Hidden", {0, 0, 0}, {1, 1, 1, 1});
    s->GetGameObject()->SetLayer(8);
    // Bit n of the mask stands for layer n, so clearing bit 8 drops the object on layer 8 and
    // keeps the other layers.
    mCamera->cullingMask = ~(1u << 8);
    Render();
    EXPECT_TRUE(Near(Pixel(100, 50), Rgba(0, 0, 0)));
    mCamera->cullingMask = 0xFFFFFFFFu;
    Render();
    EXPECT_TRUE(Near(Pixel(100, 50), Rgba(255, 255, 255)));
}

TEST_F(WorldLayer, InactiveAndDisabledRenderersAreSkipped) {
    auto* a = Shape("A", {-3, 0, 0}, {1, 1, 1, 1});
    auto* b = Shape("B", {3, 0, 0}, {1, 1, 1, 1});
    a->SetEnabled(false);
    b->GetGameObject()->SetActive(false);
    Render();
    EXPECT_TRUE(Near(Pixel(70, 50), Rgba(0, 0, 0)));
    EXPECT_TRUE(Near(Pixel(130, 50), Rgba(0, 0, 0)));
}

TEST_F(WorldLayer, CirclesCapsulesAndLinesFillTheirOutline) {
    // Covers pixels x 20..60 and y 30..70 with a radius of 20 around (40, 50). The sample at (59,
    // 31) is 19 off on both axes, about 27 from the centre: a quad would colour it, a circle must
    // not.
    Shape("Circle", {-6, 0, 0}, {1, 0, 0, 1}, ShapeRenderer::Shape::Circle)->size = {4, 4};
    auto* cap = Shape("Capsule", {0, 0, 0}, {0, 1, 0, 1}, ShapeRenderer::Shape::Capsule);
    // Covers x 90..110 and y 20..80, with ends of radius 10. The top end is centred at (100, 30),
    // so (91, 21) is about 12.7 away and stays black, while (100, 24) is 6 away and filled.
    cap->size = {2, 6};
    auto* line = Shape("Line", {6, 0, 0}, {0, 0, 1, 1}, ShapeRenderer::Shape::Line);
    line->lineStart = {0, -3};
    line->lineEnd = {0, 3};
    line->thickness = 1.0f;
    Render();
    EXPECT_TRUE(Near(Pixel(40, 50), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(Pixel(59, 50), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(Pixel(59, 31), Rgba(0, 0, 0))) << "circle corner";
    EXPECT_TRUE(Near(Pixel(100, 24), Rgba(0, 255, 0))) << "capsule top";
    EXPECT_TRUE(Near(Pixel(91, 21), Rgba(0, 0, 0))) << "capsule rounded end";
    EXPECT_TRUE(Near(Pixel(160, 30), Rgba(0, 0, 255)));
    EXPECT_TRUE(Near(Pixel(167, 50), Rgba(0, 0, 0)));
}

TEST_F(WorldLayer, MirroringByNegativeScaleFlipsTheShape) {
    auto* s = Shape("Arm", {0, 0, 0}, {1, 1, 0, 1});
    s->size = {2, 1};
    // The quad spans x 1..3, pixels 110..130; mirrored it spans -3..-1, pixels 70..90. A negative
    // scale also reverses the winding of the corners, so a renderer that dropped back faces would
    // lose the mirrored shape.
    s->offset = {2, 0}; // sticks out to the right
    Render();
    EXPECT_TRUE(Near(Pixel(120, 50), Rgba(255, 255, 0)));
    EXPECT_TRUE(Near(Pixel(80, 50), Rgba(0, 0, 0)));
    s->GetTransform().SetLocalScale({-1, 1, 1});
    Render();
    EXPECT_TRUE(Near(Pixel(80, 50), Rgba(255, 255, 0)));
    EXPECT_TRUE(Near(Pixel(120, 50), Rgba(0, 0, 0)));
}

TEST_F(WorldLayer, PerspectiveDrawsNothingBehindTheCamera) {
    mCamera->orthographic = false;
    // Ten units behind the eye. Without clipping, dividing by its negative w would mirror it back
    // onto the image.
    Shape("Behind", {0, 0, -20}, {1, 1, 1, 1})->size = {50, 50};
    auto* crossing = Shape("Crossing", {0, 0, -10}, {1, 0, 0, 1});
    crossing->size = {1, 1};
    crossing->GetTransform().SetEulerAngles({90, 0, 0}); // lies along the view axis, through the eye
    Render();
    // Row 10 is well away from the middle row, which is where the edge-on crossing quad lies in
    // the view.
    for (int x : {5, 100, 195}) EXPECT_TRUE(Near(Pixel(x, 10), Rgba(0, 0, 0))) << x;
}

TEST_F(WorldLayer, FogBlendsTowardTheFogColourWithDistance) {
    RenderSettings& fog = RenderSettings::Current();
    fog.fog = true;
    fog.fogColor = {1, 1, 1, 1};
    fog.fogMode = FogMode::Linear;
    fog.fogStartDistance = 10.0f;
    fog.fogEndDistance = 30.0f;
    Shape("AtStart", {-5, 0, 0}, {0, 0, 0, 1});  // distance 10: clear
    // Linear fog gives (20 - 10) / (30 - 10) = 0.5 here, which turns the black quad into the grey
    // of 128.
    Shape("Halfway", {0, 0, 10}, {0, 0, 0, 1});  // distance 20: half fog
    Shape("PastEnd", {5, 0, 30}, {0, 0, 0, 1});  // distance 40: all fog
    auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->GetTransform().SetPosition({0, 3, 10});
    sprite->sprite = "red_rect"; // sprites ignore fog unless asked
    Render();
    EXPECT_TRUE(Near(Pixel(50, 50), Rgba(0, 0, 0)));
    EXPECT_TRUE(Near(Pixel(100, 50), Rgba(128, 128, 128)));
    EXPECT_TRUE(Near(Pixel(150, 50), Rgba(255, 255, 255)));
    EXPECT_TRUE(Near(Pixel(100, 20), Rgba(255, 0, 0)));
}

TEST_F(WorldLayer, FogVisibilityFollowsItsMode) {
    RenderSettings s;
    s.fog = true;
    s.fogDensity = 0.1f;
    s.fogMode = FogMode::Exponential;
    // Exponential fog is exp(-density * distance), here 0.1 * 10 = 1. The squared mode below
    // squares the product: 0.1 * 20 = 2, squared 4.
    EXPECT_NEAR(s.FogVisibility(10.0f), std::exp(-1.0f), 1e-6f);
    s.fogMode = FogMode::ExponentialSquared;
    EXPECT_NEAR(s.FogVisibility(20.0f), std::exp(-4.0f), 1e-6f);
    s.fogMode = FogMode::Linear;
    // Start and end coincide, so the ramp has no width to divide by. The result must be a plain
    // step: clear at 4, fully fogged at 6.
    s.fogStartDistance = s.fogEndDistance = 5.0f;
    EXPECT_EQ(s.FogVisibility(4.0f), 1.0f);
    EXPECT_EQ(s.FogVisibility(6.0f), 0.0f);
    s.fog = false;
    EXPECT_EQ(s.FogVisibility(1000.0f), 1.0f);
}

TEST_F(WorldLayer, SpritesAndLabelsDrawInTheWorld) {
    auto* sprite = GameObject::Create("Backdrop")->AddComponent<SpriteRenderer>();
    sprite->sprite = "blue_circle";
    sprite->size = {4, 4};
    auto* label = GameObject::Create("Label")->AddComponent<WorldText>();
    label->GetTransform().SetPosition({6, 0, 0});
    label->text = "HI";
    label->characterSize = 3.0f;
    label->color = {1, 1, 0, 1};
    Render();
    EXPECT_TRUE(Near(Pixel(100, 50), Rgba(0, 0, 255)));
    EXPECT_TRUE(Near(Pixel(82, 32), Rgba(0, 0, 0))) << "circle corner";
    // The exact glyph shapes are left open: more than 40 of the 1600 pixels in the block around
    // the label's centre at (160, 50) must be clearly yellow.
    int yellow = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 140; x < 180; ++x) {
            auto p = Pixel(x, y);
            if (p.r > 200 && p.g > 200 && p.b < 60) ++yellow;
        }
    EXPECT_GT(yellow, 40);
}

TEST_F(WorldLayer, TwoCamerasDrawInDepthOrderIntoTheirViewports) {
    Shape("Box", {0, 0, 0}, {1, 0, 0, 1})->size = {100, 100};
    GameObject* o = GameObject::Create("Inset");
    o->GetTransform().SetPosition({0, 0, -10});
    Camera* inset = o->AddComponent<Camera>();
    inset->depth = 1;
    // The rect counts from the bottom and pixels from the top, so this is x 0..50, y 50..100. The
    // samples at (60, 90) and (10, 10) lie right of it and above it, where the main camera's red
    // box must survive.
    inset->rect = {0, 0, 0.25f, 0.5f}; // bottom-left corner
    inset->backgroundColor = {0, 1, 0, 1};
    inset->cullingMask = 0; // sees nothing but its background
    Render();
    EXPECT_TRUE(Near(Pixel(10, 90), Rgba(0, 255, 0)));
    EXPECT_TRUE(Near(Pixel(60, 90), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(Pixel(10, 10), Rgba(255, 0, 0)));
}

TEST_F(WorldLayer, NoCameraClearsToTheEmptyColour) {
    mCamera->SetEnabled(false);
    Shape("Box", {0, 0, 0}, {1, 1, 1, 1});
    mFrame.options.noCameraColor = {0.2f, 0.2f, 0.2f, 1};
    Render();
    EXPECT_TRUE(Near(Pixel(100, 50), Rgba(51, 51, 51)));
}

} // namespace

#include "engine/data/Template.h"

namespace {

TEST_F(WorldLayer, TemplatesBuildCamerasAndWorldRenderers) {
    // Left on, the fixture's camera would also draw these objects, at its own scale.
    mCamera->SetEnabled(false);
    auto tpl = Template::FromText(R"({
        "name": "Stage",
        "children": [
            {"name": "Cam", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera", "orthographicSize": 2.5, "backgroundColor": [0, 0, 1, 1], "clearFlags": 0}]},
            {"name": "Head", "transform": {"position": [1, 0, 0]},
             "components": [{"type": "ShapeRenderer", "shape": 1, "size": [1, 1], "color": [1, 0, 0, 1], "sortingOrder": 2}]},
            {"name": "Flag", "components": [{"type": "SpriteRenderer", "sprite": "green_rect", "size": [0.5, 0.5]}]},
            {"name": "Tag", "components": [{"type": "WorldText", "text": "P1", "characterSize": 0.3}]}
        ]})", "stage.json");
    ASSERT_TRUE(tpl);
    std::vector<TemplateError> errors;
    ASSERT_TRUE(tpl->Instantiate(nullptr, &errors));
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].Text());
    Render();
    // 2.5 half-height over 100 pixels: 20 pixels per unit.
    EXPECT_TRUE(Near(Pixel(120, 50), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(Pixel(5, 5), Rgba(0, 0, 255)));
    // The flag covers 10x10 pixels around (100, 50). This sample is just inside its corner, clear
    // of the centre where the Tag text also sits.
    EXPECT_TRUE(Near(Pixel(96, 46), Rgba(0, 255, 0)));
}

TEST_F(WorldLayer, ATemplateWithABadFieldNamesIt) {
    auto tpl = Template::FromText(R"({"components": [{"type": "ShapeRenderer", "colour": [1, 0, 0, 1]}]})", "bad.json");
    // The text is valid JSON, so it parses; the unknown field comes to light in Check, whose
    // message joins the source name, the path of the field and the reason.
    ASSERT_TRUE(tpl);
    auto errors = tpl->Check();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text(), "bad.json: $.components[0].colour: unknown field");
}

} // namespace

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsDebugDraw.h"

namespace {

TEST_F(WorldLayer, PhysicsOutlinesShowOnlyWhenAsked) {
    Layers::Reset();
    auto* box = GameObject::Create("Floor")->AddComponent<BoxCollider2D>();
    box->size = {4, 2}; // x -2..2, y -1..1 -> pixels x 80..120, y 40..60
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition({6, 0, 0});
    ball->AddComponent<CircleCollider2D>()->radius = 2.0f; // pixels x 140..180
    const glm::vec4 green = glm::vec4(PhysicsDebugDraw::kStatic.r, PhysicsDebugDraw::kStatic.g, PhysicsDebugDraw::kStatic.b, 255) / 255.0f;
    const auto want = Rgba(int(green.r * 255), int(green.g * 255), int(green.b * 255));

    Render();
    EXPECT_TRUE(Near(Pixel(80, 50), Rgba(0, 0, 0))) << "off by default";

    mFrame.options.drawPhysicsDebug = true;
    Render();
    // Outlines are two pixels wide: look for them within a pixel of where they belong.
    auto litNear = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Near(Pixel(x + dx, y + dy), want)) return true;
        return false;
    };
    EXPECT_TRUE(litNear(80, 50)) << "box left edge";
    EXPECT_TRUE(litNear(100, 40)) << "box top edge";
    EXPECT_TRUE(Near(Pixel(100, 50), Rgba(0, 0, 0))) << "outlines only";
    EXPECT_TRUE(litNear(140, 50)) << "circle left";
    EXPECT_TRUE(litNear(160, 30)) << "circle top";
    EXPECT_TRUE(Near(Pixel(160, 50), Rgba(0, 0, 0)));
}

// The window and headless views take the outlines from the "debug.colliders" setting when they are made.
TEST_F(WorldLayer, TheCollidersSettingTurnsTheOutlinesOnInEveryView) {
    Layers::Reset();
    GameObject::Create("Floor")->AddComponent<BoxCollider2D>()->size = {4, 2}; // left edge at pixel x 80
    struct Case {
        const char* settings;
        bool drawn;
    };
    const Case cases[] = {
        {"{}", false},
        {R"({"debug": {"colliders": false}})", false},
        {R"({"debug": {"colliders": true}})", true},
        {R"({"debug": {"colliders": "yes"}})", false}, // only a real true counts
    };
    const auto green = Rgba(PhysicsDebugDraw::kStatic.r, PhysicsDebugDraw::kStatic.g, PhysicsDebugDraw::kStatic.b);
    for (const Case& c : cases) {
        // The setting has to be in place before Create, so each case makes a fresh view over the
        // same scene.
        mEngine->SetService<Settings>(std::make_shared<Settings>(Json::parse(c.settings)));
        auto view = HeadlessView::Create(200, 100);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->Frame().options.drawPhysicsDebug, c.drawn) << c.settings;
        view->RenderFrame();
        bool lit = false;
        // The outline may fall on either side of column 80, so one hit in three columns counts as
        // drawn; with outlines off, none may be hit.
        for (int x = 79; x <= 81; ++x) lit = lit || Near(view->GetRenderer().ReadPixel(x, 50), green);
        EXPECT_EQ(lit, c.drawn) << c.settings;
    }
}

} // namespace
