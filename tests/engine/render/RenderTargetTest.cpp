/*
 * Draws shapes, materials and UI pictures without a window and compares the resulting pixels. One
 * fixture has a capture camera that fills its own 64x64 target, whose pixel array the tests read;
 * the other draws a canvas through FrameRenderer into a headless 200x100 renderer. World and
 * screen rects have y up while pixel rows run down, so expected rows are flipped. The material
 * library and the active render texture are shared by the whole process, so the camera fixture
 * clears them after each test.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

using namespace engine;

namespace {

// Objects left on layer 0 stay invisible to the capture camera, which lets a test tell culling
// from drawing.
constexpr int kCaptureLayer = 17;

// An off-screen camera 10 units back with a 64x64 target, 2 units half-height: 16 pixels per unit, world
// (0, 0) at pixel (32, 32).
class RenderTarget : public rendertest::RenderTest {
protected:
    // Resets the materials as well as the base state, so that a name loaded by an earlier test
    // cannot resolve here.
    void SetUp() override {
        RenderTest::SetUp();
        MaterialLibrary::Reset();
        GameObject* o = GameObject::Create("Capture Camera");
        o->GetTransform().SetPosition({0, 0, -10});
        camera = o->AddComponent<Camera>();
        camera->orthographicSize = 2.0f;
        // Alpha 0 keeps untouched pixels apart from drawn ones, even black ones; the tests below
        // count a pixel as lit when its alpha is above 0.
        camera->backgroundColor = {0, 0, 0, 0};
        // The mask has one bit per layer, so this lets through layer 17 and nothing else.
        camera->cullingMask = 1u << kCaptureLayer;
        camera->targetTextureSize = {64, 64};
    }
    // Clears the active target first, since a test may have set it to this camera's texture, and
    // the base TearDown then destroys the engine. The base call comes last for that reason.
    void TearDown() override {
        RenderTexture::SetActive(nullptr);
        MaterialLibrary::Reset();
        RenderTest::TearDown();
    }
    // The position is local, so with a parent it is an offset from that parent. The size is in
    // units, at 16 pixels each under the capture camera. The returned pointer is for further
    // tweaks; the scene keeps the object.
    ShapeRenderer* Shape(const std::string& name, glm::vec3 pos, glm::vec2 size, glm::vec4 color, int layer = kCaptureLayer,
                         GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetLayer(layer);
        o->GetTransform().SetLocalPosition(pos);
        auto* s = o->AddComponent<ShapeRenderer>();
        s->size = size;
        s->color = color;
        return s;
    }
    // An asymmetric flat model: a pole with a cloth at its top right and a knob at its bottom left, stacked
    // by sorting order.
    void Flag(GameObject* parent) {
        Shape("Pole", {0.3f, 0.0f, 0.0f}, {0.25f, 3.0f}, {1, 1, 1, 1}, kCaptureLayer, parent);
        ShapeRenderer* cloth = Shape("Cloth", {0.75f, 1.0f, 0.0f}, {0.9f, 0.6f}, {1, 0.5f, 0, 1}, kCaptureLayer, parent);
        cloth->shape = ShapeRenderer::Shape::Capsule;
        cloth->sortingOrder = 1;
        ShapeRenderer* knob = Shape("Knob", {-0.4f, -0.9f, 0.0f}, {0.5f, 0.5f}, {0, 0.6f, 1, 1}, kCaptureLayer, parent);
        knob->shape = ShapeRenderer::Shape::Circle;
        knob->sortingOrder = 2;
    }
    // Pixels are stored row by row from the top, so (40, 24) is index 24 * 64 + 40 = 1576. Both
    // coordinates must lie in 0..63, and the camera must have rendered first.
    glm::u8vec4 At(int x, int y) const { return camera->targetTexture->Pixels()[size_t(y) * 64 + size_t(x)]; }
    // Matches all four channels exactly, so blended edge pixels are not counted.
    int Count(glm::u8vec4 c) const {
        int n = 0;
        for (auto p : camera->targetTexture->Pixels()) n += p == c ? 1 : 0;
        return n;
    }
    Camera* camera = nullptr;
};

TEST_F(RenderTarget, ACameraRendersOnceIntoItsTargetAndSeesOnlyItsLayers) {
    // Covers world 0..1 on both axes, which is columns 32..48 and rows 16..32: the 256 red pixels
    // counted below.
    Shape("Seen", {0.5f, 0.5f, 0}, {1, 1}, {1, 0, 0, 1});
    // Lies fully inside the view, from -1.5 to -0.5, so only the layer mask can keep it out of the
    // image.
    Shape("Other layer", {-1.0f, -1.0f, 0}, {1, 1}, {0, 1, 0, 1}, 0);
    ASSERT_TRUE(camera->Render());
    const glm::u8vec4 red{255, 0, 0, 255};
    EXPECT_EQ(At(40, 24), red) << "world (0.5, 0.5) is pixel (40, 24), y down";
    EXPECT_EQ(Count(red), 16 * 16);
    EXPECT_EQ(Count({0, 255, 0, 255}), 0) << "culled by layer";
    EXPECT_EQ(At(5, 5), glm::u8vec4(0)) << "the background stays see-through";
    EXPECT_EQ(RenderTexture::Active(), nullptr) << "rendering leaves the active target alone";
}

TEST_F(RenderTarget, ACameraWithATargetNeverDrawsToTheScreen) {
    EXPECT_TRUE(Camera::AllCameras().empty());
    // A zero size means no target: the camera joins the list of screen cameras, and an explicit
    // Render has nothing to fill and returns false.
    camera->targetTextureSize = {0, 0};
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
    EXPECT_FALSE(camera->Render()) << "nothing to render into";
}

TEST_F(RenderTarget, ReadPixelsCopiesTheActiveTargetIntoAReferenceCountedTexture) {
    Shape("Seen", {0, 0, 0}, {2, 2}, {0, 0, 1, 1});
    // A baseline rather than an absolute number, as the counter covers all textures alive in the
    // process.
    const int live = Texture2D::LiveCount();
    auto texture = std::make_shared<Texture2D>(64, 64);
    EXPECT_FALSE(texture->ReadPixels(0, 0, 64, 64, 0, 0)) << "no active target";
    // ReadPixels takes its source from the global active target, not from a camera. The target may
    // be made active before it is drawn, because the copy happens at the ReadPixels call.
    RenderTexture::SetActive(camera->TargetTexture());
    camera->Render();
    ASSERT_TRUE(texture->ReadPixels(0, 0, 64, 64, 0, 0));
    const uint64_t version = texture->Version();
    // Must raise the version even though no pixel has changed since ReadPixels.
    texture->Apply();
    EXPECT_GT(texture->Version(), version);
    EXPECT_EQ(texture->GetPixel(32, 32), glm::u8vec4(0, 0, 255, 255));
    SpritePtr sprite = Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 100.0f);
    // Drops the test's own reference, which leaves the sprite as the texture's last owner;
    // releasing the sprite then has to bring the count back to the baseline.
    texture.reset();
    EXPECT_EQ(Texture2D::LiveCount(), live + 1) << "the sprite keeps its texture";
    sprite.reset();
    EXPECT_EQ(Texture2D::LiveCount(), live);
}

TEST_F(RenderTarget, AModelMirroredByItsXScaleRendersAsTheExactMirrorImage) {
    GameObject* model = GameObject::Create("Model");
    model->SetLayer(kCaptureLayer);
    // At 140 degrees the model is seen from behind and narrowed (cosine about -0.77), so the
    // mirroring is tested together with a rotation.
    model->GetTransform().SetEulerAngles({0, 140, 0});
    Flag(model);
    camera->Render();
    // Has to be a copy, because the second Render draws into the same target.
    const std::vector<glm::u8vec4> right = camera->targetTexture->Pixels();
    model->GetTransform().SetLocalScale({-1, 1, 1});
    camera->Render();
    const std::vector<glm::u8vec4>& left = camera->targetTexture->Pixels();
    int lit = 0, differences = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            lit += right[size_t(y) * 64 + size_t(x)].a > 0 ? 1 : 0;
            // Column x is paired with column 63 - x, so 0 meets 63 and 31 meets 32: the mirror
            // axis runs between the two middle columns, at world x = 0.
            differences += right[size_t(y) * 64 + size_t(x)] != left[size_t(y) * 64 + size_t(63 - x)] ? 1 : 0;
        }
    // Two empty images would also have no differences, so this makes sure that the model was
    // drawn.
    EXPECT_GT(lit, 200);
    EXPECT_EQ(differences, 0);
}

TEST_F(RenderTarget, AYRotationSquashesByItsCosineAndItsSignFlipsTheFacing) {
    ShapeRenderer* bar = Shape("Bar", {0, 0, 0}, {2, 1}, {1, 1, 1, 1});
    // The tip draws over the bar whichever side faces the camera.
    Shape("Tip", {0.75f, 0, 0}, {0.5f, 0.5f}, {1, 0, 0, 1}, kCaptureLayer, bar->GetGameObject())->sortingOrder = 1;
    struct Case {
        float yaw;
        int width;     // pixels of the bar's row
        bool tipRight; // the red tip on the right half
    };
    // The bar is 2 units or 32 pixels wide, and its width on screen is 32 * |cos(yaw)|: 16 at both
    // 60 and 120 degrees. The cosine is negative from 120 on, which moves the tip to the left
    // half.
    for (const Case c : {Case{0, 32, true}, Case{60, 16, true}, Case{120, 16, false}, Case{180, 32, false}}) {
        bar->GetTransform().SetEulerAngles({0, c.yaw, 0});
        camera->Render();
        int width = 0, redRight = 0, redLeft = 0;
        for (int x = 0; x < 64; ++x) {
            // Row 32 runs through both shapes: the bar covers rows 24..40 and the tip rows 28..36.
            const glm::u8vec4 p = At(x, 32);
            width += p.a > 0 ? 1 : 0;
            if (p == glm::u8vec4(255, 0, 0, 255)) (x >= 32 ? redRight : redLeft)++;
        }
        // One pixel of slack for rounding at the two ends of the bar.
        EXPECT_NEAR(width, c.width, 1) << "yaw " << c.yaw;
        EXPECT_EQ(redRight > 0, c.tipRight) << "yaw " << c.yaw;
        EXPECT_EQ(redLeft > 0, !c.tipRight) << "yaw " << c.yaw;
    }
}

TEST_F(RenderTarget, EveryRendererDrawsInItsOwnMaterialInstance) {
    ASSERT_TRUE(MaterialLibrary::I().LoadJson(Json::parse(R"({"materials":[
        {"name":"Mat_Skin","color":"#808080FF"},{"name":"Mat_Gold","color":"#FFFF00FF","rim":"#FF0000FF"}]})"), "test").empty());
    auto* a = Shape("A", {-1, 0, 0}, {1, 1}, {1, 1, 1, 1});
    auto* b = Shape("B", {1, 0, 0}, {1, 1}, {1, 1, 1, 1});
    a->material = b->material = "Mat_Skin";
    // GetMaterial hands out this renderer's own instance. Writing to it must change neither the
    // other renderer's instance nor the library entry that both were made from.
    a->GetMaterial()->color = {1, 0, 0, 1}; // a red flash on one
    // Hex 80 is 128, hence 128/255 for each channel.
    EXPECT_EQ(b->GetMaterial()->color, glm::vec4(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    EXPECT_EQ(b->SharedMaterial().color, b->GetMaterial()->color);
    EXPECT_EQ(a->SharedMaterial().color, b->GetMaterial()->color) << "the library's material is untouched";
    camera->Render();
    // World x = -1 is column 32 - 16 = 16 and x = 1 is column 48; both shapes are centred on row
    // 32.
    EXPECT_EQ(At(16, 32), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(At(48, 32), glm::u8vec4(128, 128, 128, 255));
    // A material with a rim shows it around the shape.
    b->SetMaterial(MaterialLibrary::I().Find("Mat_Gold"));
    // The flash on this shape is the same pure red as the rim of Mat_Gold, so it has to be hidden
    // before red pixels are counted.
    a->GetGameObject()->SetActive(false);
    camera->Render();
    EXPECT_EQ(At(48, 32), glm::u8vec4(255, 255, 0, 255));
    b->GetTransform().SetLocalScale({8, 8, 1}); // a rim wide enough to count
    // Scale 8 times size 0.125 keeps the square at 1 unit or 16 pixels, so its centre still shows
    // the fill.
    b->size = {0.125f, 0.125f};
    camera->Render();
    EXPECT_EQ(At(48, 32), glm::u8vec4(255, 255, 0, 255));
    EXPECT_GT(Count({255, 0, 0, 255}), 30) << "the rim around the edge";
    // An unknown name is loud magenta.
    b->material = "Mat_Nothing";
    // A missing name still gives a usable material, marked as not known, rather than null.
    EXPECT_FALSE(b->GetMaterial()->known);
    EXPECT_EQ(b->DrawColor(), MaterialLibrary::kUnknownColor);
}

TEST(MaterialLibraryFile, BadEntriesAreReportedWithTheirPathAndSkipped) {
    // A local library, so this test needs neither the fixture nor a reset of the shared one.
    MaterialLibrary library;
    auto errors = library.LoadJson(Json::parse(R"({"materials":[
        {"name":"Good","color":"#102030"},
        {"name":"Bad colour","color":"red"},
        {"name":"Good"},
        {"color":"#FFFFFF"},
        {"name":"Extra","colour":"#FFFFFF"}]})"), "assets/Materials/Materials.json");
    // Five entries give four errors, in file order: 1 has no hex colour, 2 repeats a name, 3 has
    // no name and 4 has an unknown key. One bad entry does not stop the rest from loading.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "assets/Materials/Materials.json: $.materials[1].color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    EXPECT_NE(errors[1].find("$.materials[2].name: material \"Good\" is listed twice"), std::string::npos);
    EXPECT_NE(errors[2].find("$.materials[3]"), std::string::npos);
    EXPECT_NE(errors[3].find("$.materials[4].colour: unknown key"), std::string::npos);
    EXPECT_TRUE(library.Contains("Good"));
    // An unknown key is reported but the entry is kept, whereas a colour that cannot be read drops
    // the entry.
    EXPECT_TRUE(library.Contains("Extra"));
    EXPECT_FALSE(library.Contains("Bad colour"));
}

class RuntimePictures : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        renderer = Renderer::CreateHeadless(200, 100);
        // Same size as the renderer, so that one unit of a screen rect is one pixel of the image
        // read back.
        Screen::SetSize(200, 100);
        canvas = ui::UIFactory::CreateCanvas("Canvas", 0)->GetGameObject();
    }
    std::unique_ptr<Renderer> renderer;
    GameObject* canvas = nullptr;
    FrameRenderer frame;
};

TEST_F(RuntimePictures, AnImageDrawsItsRunTimeSpriteInItsRect) {
    auto texture = std::make_shared<Texture2D>(4, 2);
    for (int x = 0; x < 4; ++x) {
        texture->SetPixel(x, 0, {255, 0, 0, 255}); // top row red
        texture->SetPixel(x, 1, {0, 0, 255, 255}); // bottom row blue
    }
    texture->Apply();
    ui::Image* image = ui::UIFactory::CreateImage("Avatar", canvas, "red_rect", ui::Color::White(), {400, 200});
    ui::UIFactory::Place(ui::RectTransform::Of(image->GetGameObject()), {0.5f, 0.5f}, {0, 0}, {400, 200});
    // Takes the place of the red_rect placeholder the image was made with. The blue lower half
    // proves it, since the placeholder is red all over.
    image->SetSprite(Sprite::Create(texture, {0, 0, 4, 2}, {0.5f, 0.5f}, 100.0f));
    EXPECT_EQ(image->SpriteSize(), glm::vec2(4, 2));
    frame.Render(*renderer);
    // The canvas (1920x1080) shows at 200x100: the image is ~42x21 pixels around the centre.
    EXPECT_EQ(renderer->ReadPixel(100, 46), glm::u8vec4(255, 0, 0, 255)) << "the top row on top";
    // The centre is row 50 and the image reaches about 10 rows either way, so rows 46 and 54 each
    // lie well inside one half.
    EXPECT_EQ(renderer->ReadPixel(100, 54), glm::u8vec4(0, 0, 255, 255));
    image->SetSprite("green_rect");
    EXPECT_FALSE(image->runtimeSprite) << "a placeholder name drops the picture";
    frame.Render(*renderer);
    EXPECT_EQ(renderer->ReadPixel(100, 50), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(RuntimePictures, AModelViewDrawsItsSubtreeInItsRectOnly) {
    GameObject* main = GameObject::Create("Main Camera");
    main->GetTransform().SetPosition({0, 0, -10});
    main->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    // A cell on the left of the canvas; its model is a shape two local units square.
    auto* cellRect = ui::UIFactory::CreateRect("Cell", canvas, {600, 600});
    ui::UIFactory::Place(cellRect, {0, 0.5f}, {400, 0}, {600, 600});
    GameObject* cell = cellRect->GetGameObject();
    auto* view = cell->AddComponent<ui::ModelView>();
    // Four units fill the cell's height, so the two-unit shape takes up half of it.
    view->viewHeight = 4.0f;
    GameObject* model = GameObject::Create("Model", cell);
    auto* shape = model->AddComponent<ShapeRenderer>();
    shape->size = {2, 2};
    shape->color = {1, 1, 0, 1};
    frame.Render(*renderer);
    // The cell's rect on screen (y up) in the renderer's pixels (y down).
    const ui::Rect r = cellRect->ScreenRect();
    const int cx = int(r.x + r.width * 0.5f), cy = 100 - int(r.y + r.height * 0.5f);
    const int quarter = int(r.height * 0.25f); // the shape is half the view's height
    const glm::u8vec4 yellow{255, 255, 0, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(renderer->ReadPixel(cx, cy), yellow);
    // Probing 2 pixels inside and 2 pixels outside the expected edge leaves room for rounding.
    EXPECT_EQ(renderer->ReadPixel(cx + quarter - 2, cy), yellow);
    EXPECT_EQ(renderer->ReadPixel(cx + quarter + 2, cy), black);
    EXPECT_EQ(renderer->ReadPixel(cx, cy - quarter - 2), black);
    EXPECT_EQ(renderer->ReadPixel(190, 50), black) << "the world camera does not draw it";
    // A model larger than the rect is cut at its edge.
    shape->size = {40, 2};
    frame.Render(*renderer);
    const int right = int(r.x + r.width);
    EXPECT_EQ(renderer->ReadPixel(right - 2, cy), yellow);
    EXPECT_EQ(renderer->ReadPixel(right + 2, cy), black);
}

} // namespace
