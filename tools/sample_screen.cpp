// Writes a screenshot of a sample scene through the headless software renderer, for people to look at:
//   sample_screen [--size WxH] OUT.png              a menu screen: buttons, a text with a link, filled images
//   sample_screen --colliders [--size WxH] OUT.png  a small arena with its collider outlines drawn
// The collider outlines are switched on the way the game does it: the "debug.colliders" setting.
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ToolOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Screen.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"

using namespace engine;
namespace eui = engine::ui;

namespace {

// The box goes to the factory and again to Place, which also ties the text to a point of its
// parent given as fractions: {0.5, 1} with a negative y hangs it below the top centre. The colour
// starts white, so a caller that wants another sets it on the returned text, as the menu does for
// its body text.
eui::Text* Label(const std::string& name, GameObject* parent, const std::string& text, float size, glm::vec2 anchor,
                 glm::vec2 at, glm::vec2 box, eui::TextAnchor align = eui::TextAnchor::MiddleCenter) {
    eui::Text* t = eui::UIFactory::CreateText(name, parent, text, size, box);
    eui::UIFactory::Place(eui::RectTransform::Of(t->GetGameObject()), anchor, at, box);
    t->alignment = align;
    t->color = eui::Color::White();
    return t;
}

// Amount is the shown part of the sprite as a fraction, 0.65 for 65%. The fill origin is touched
// for the radial method alone; the horizontal and vertical bars keep the default one.
eui::Image* Filled(const std::string& name, GameObject* parent, const std::string& sprite, eui::FillMethod method,
                   float amount, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    eui::Image* img = eui::UIFactory::CreateImage(name, parent, sprite, eui::Color::White(), size);
    eui::UIFactory::Place(eui::RectTransform::Of(img->GetGameObject()), anchor, at, size);
    img->imageType = eui::ImageType::Filled;
    img->fillMethod = method;
    if (method == eui::FillMethod::Radial360) img->fillOrigin = 2; // from the top
    img->SetFillAmount(amount);
    return img;
}

// Everything but the background is placed relative to the panel or to a bar inside it, so moving
// the panel moves the whole menu while the background stays put.
void BuildMenuScreen() {
    eui::Canvas* canvas = eui::UIFactory::CreateCanvas("SampleCanvas", 0);
    GameObject* root = canvas->GetGameObject();
    eui::Image* bg = eui::UIFactory::CreateImage("Background", root, "bg_menu", eui::Color::White(), {1920, 1080});
    // Stretching ties the background to the canvas instead of to the 1920x1080 it was created
    // with, so it still covers the picture when --size asks for another shape.
    eui::RectTransform::Of(bg->GetGameObject())->Stretch();
    bg->raycastTarget = false;

    eui::Image* panel = eui::UIFactory::CreateImage("Panel", root, "panel_popup", eui::Color::White(), {1400, 900});
    eui::UIFactory::Place(eui::RectTransform::Of(panel->GetGameObject()), {0.5f, 0.5f}, {0, 0}, {1400, 900});
    GameObject* p = panel->GetGameObject();

    Label("Title", p, "<b>Ready to fight?</b>", 72, {0.5f, 1}, {0, -40}, {1300, 110});
    eui::Text* body = Label("Body", p,
                            "Beat <color=#F4D35E>Corvin</color> to win his <b>head</b>. Before your first battle, read "
                            "the <link=\"rules\"><color=#5ED3F3>fight rules</color></link>.",
                            40, {0.5f, 1}, {0, -170}, {1200, 130}, eui::TextAnchor::UpperCenter);
    body->color = eui::Color(0.9f, 0.92f, 1, 1);

    // A horizontal fill (health), a vertical fill (charge) and a radial one (cooldown), each with its label.
    eui::Image* hpBack = eui::UIFactory::CreateImage("HpBack", p, "bar_bg", eui::Color::White(), {700, 50});
    eui::UIFactory::Place(eui::RectTransform::Of(hpBack->GetGameObject()), {0.5f, 1}, {-180, -350}, {700, 50});
    // The fill is a child of its back plate and is stretched over it, so resizing the plate
    // resizes both. At 0.65 the 700 unit bar shows 455 units. The percentage in the label below is
    // plain text and has to be changed together with this number.
    eui::Image* hp = Filled("Hp", hpBack->GetGameObject(), "bar_hp", eui::FillMethod::Horizontal, 0.65f, {0.5f, 0.5f},
                            {0, 0}, {700, 50});
    eui::RectTransform::Of(hp->GetGameObject())->Stretch();
    Label("HpLabel", hpBack->GetGameObject(), "HP 65%", 32, {0.5f, 0.5f}, {0, 0}, {700, 50});

    eui::Image* chargeBack = eui::UIFactory::CreateImage("ChargeBack", p, "bar_bg", eui::Color::White(), {60, 200});
    eui::UIFactory::Place(eui::RectTransform::Of(chargeBack->GetGameObject()), {0.5f, 1}, {260, -430}, {60, 200});
    // Same build as the health bar, but filled along its height: 0.4 of 200 units shows 80. The
    // label hangs on the panel rather than on the bar, since it is wider than the 60 unit plate.
    eui::Image* charge = Filled("Charge", chargeBack->GetGameObject(), "bar_energy", eui::FillMethod::Vertical, 0.4f,
                                {0.5f, 0.5f}, {0, 0}, {60, 200});
    eui::RectTransform::Of(charge->GetGameObject())->Stretch();
    Label("ChargeLabel", p, "KI 40%", 30, {0.5f, 1}, {260, -650}, {200, 40});

    // A fill of 0.7 leaves a sector of 252 degrees out of 360. There is no back plate here, so the
    // missing part shows the panel.
    Filled("Cooldown", p, "btn_ultimate", eui::FillMethod::Radial360, 0.7f, {0.5f, 1}, {480, -430}, {170, 170});
    Label("CooldownLabel", p, "Ultimate 70%", 30, {0.5f, 1}, {480, -650}, {260, 40});

    eui::Toggle* sound = eui::UIFactory::CreateToggle("Sound", p, true, {70, 70});
    eui::UIFactory::Place(eui::RectTransform::Of(sound->GetGameObject()), {0.5f, 1}, {-480, -470}, {70, 70});
    // Left alignment keeps the words next to the toggle. The box is centred at -290 and 260 wide,
    // so it starts at -420, 25 units right of the toggle's edge at -445.
    Label("SoundLabel", p, "Sound on", 36, {0.5f, 1}, {-290, -470}, {260, 70}, eui::TextAnchor::MiddleLeft);

    // Three buttons in a row; the last one is not interactable and shows it.
    struct ButtonSpec {
        const char* name;
        const char* label;
        const char* sprite;
        bool interactable;
    };
    const ButtonSpec buttons[] = {
        {"FightButton", "FIGHT", "btn_green", true},
        {"ShopButton", "SHOP", "btn_blue", true},
        {"AdsButton", "FREE COINS", "btn_grey", false},
    };
    for (int i = 0; i < 3; ++i) {
        eui::Button* b = eui::UIFactory::CreateButton(buttons[i].name, p, buttons[i].label, buttons[i].sprite, {360, 120});
        // Centres fall at -420, 0 and 420. With buttons 360 wide that leaves gaps of 60, and the
        // row spans -600 to 600, inside the panel's 1400. A fourth button would need a new spacing
        // as well as a new loop bound.
        eui::UIFactory::Place(eui::RectTransform::Of(b->GetGameObject()), {0.5f, 0}, {-420 + 420.0f * float(i), 50},
                              {360, 120});
        b->SetInteractable(buttons[i].interactable);
        // The factory builds the label together with the button, so its Text has to be looked up
        // afterwards to change the size and colour.
        eui::Text* t = b->GetGameObject()->GetComponentInChildren<eui::Text>();
        t->fontSize = 48;
        t->color = eui::Color::White();
    }
}

// Draws the visible body only; the collider is added separately by the caller. Size is the full
// width and height, so a circle of 1.2 by 1.2 goes with a collider radius of 0.6. Change both
// together, or the outline no longer follows the art.
ShapeRenderer* Art(GameObject* o, ShapeRenderer::Shape shape, glm::vec2 size, glm::vec4 color) {
    auto* s = o->AddComponent<ShapeRenderer>();
    s->shape = shape;
    s->size = size;
    s->color = color;
    return s;
}

GameObject* At(const std::string& name, glm::vec2 pos) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition({pos, 0.0f});
    return o;
}

// The text lives in the world, not on a canvas, and is not attached to the object it describes.
// For a falling body the position must therefore suit the place where the body comes to rest.
void Caption(const std::string& text, glm::vec2 pos) {
    auto* t = At(text + " label", pos)->AddComponent<WorldText>();
    t->text = text;
    t->characterSize = 0.42f;
    t->color = {1, 1, 1, 1};
}

void BuildArena() {
    GameObject* cam = At("Main Camera", {0, 0});
    // At() puts objects at z 0, the plane of the arena, so the camera is moved again to stand back
    // from it.
    cam->GetTransform().SetPosition({0, 0.5f, -10});
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = {0.10f, 0.12f, 0.18f, 1};

    const glm::vec4 stone{0.25f, 0.24f, 0.28f, 1}; // the art stays dark so the outlines stand out
    // Ground and walls get no Rigidbody2D, which is what makes them static. The ground is centred
    // at -3.5 and 1 high, so its top, where the bodies land, is at y -3.
    GameObject* ground = At("Ground", {0, -3.5f});
    Art(ground, ShapeRenderer::Shape::Quad, {16, 1}, stone);
    ground->AddComponent<BoxCollider2D>()->size = {16, 1};
    for (float x : {-8.5f, 8.5f}) {
        // Each wall reaches from y -3 to 4, standing level with the ground's top. Its inner face
        // is at x 8 or -8, exactly where the 16 wide ground ends, so no gap is left in the corner.
        GameObject* wall = At("Wall", {x, 0.5f});
        Art(wall, ShapeRenderer::Shape::Quad, {1, 7}, stone);
        wall->AddComponent<BoxCollider2D>()->size = {1, 7};
    }

    // Two fighters: the right one faces left by a negative x scale, which mirrors its hit box offset.
    for (int side = 0; side < 2; ++side) {
        GameObject* f = At(side == 0 ? "Fighter L" : "Fighter R", {side == 0 ? -5.0f : -1.5f, -1.0f});
        // The hit box offset of 0.8 is the same for both fighters. The left one's box lands at x
        // -5 + 0.8 = -4.2, the right one's at -1.5 - 0.8 = -2.3, so the two face each other.
        if (side == 1) f->GetTransform().SetLocalScale({-1, 1, 1});
        Art(f, ShapeRenderer::Shape::Capsule, {0.9f, 2.0f}, side == 0 ? glm::vec4{0.45f, 0.20f, 0.18f, 1}
                                                                       : glm::vec4{0.18f, 0.25f, 0.45f, 1});
        auto* body = f->AddComponent<Rigidbody2D>();
        // Without this a capsule standing on its round end could tip over before the picture is
        // taken.
        body->fixedRotation = true;
        f->AddComponent<CapsuleCollider2D>()->size = {0.9f, 2.0f};
        auto* hitBox = f->AddComponent<BoxCollider2D>(); // the punch reach, in front of the fighter
        // A trigger reports overlaps without pushing, so the reach does not act as a solid part of
        // the fighter.
        hitBox->isTrigger = true;
        hitBox->size = {0.8f, 0.5f};
        hitBox->offset = {0.8f, 0.3f};
    }
    // x -3.25 is the midpoint between the fighters at -5 and -1.5, so one pair of captions serves
    // both.
    Caption("dynamic capsules", {-3.25f, 1.2f});
    Caption("trigger hit boxes", {-3.25f, 0.6f});

    GameObject* ball = At("Ball", {2.2f, 0.5f});
    Art(ball, ShapeRenderer::Shape::Circle, {1.2f, 1.2f}, {0.40f, 0.36f, 0.20f, 1});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 0.6f;
    // The ball starts at y 0.5 and comes to rest with its centre at -3 + 0.6 = -2.4. The caption
    // at -1.2 is thus above its final place, not its starting one.
    Caption("dynamic circle", {2.2f, -1.2f});

    GameObject* lift = At("Lift", {5.5f, 0.2f});
    Art(lift, ShapeRenderer::Shape::Quad, {3, 0.4f}, {0.25f, 0.27f, 0.35f, 1});
    // A kinematic body is not pulled down by gravity, so the lift stays in the air under its
    // caption.
    lift->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    lift->AddComponent<BoxCollider2D>()->size = {3, 0.4f};
    Caption("kinematic", {5.5f, 0.8f});

    GameObject* zone = At("Ring out", {5.5f, -2.0f});
    auto* zoneBox = zone->AddComponent<BoxCollider2D>();
    zoneBox->size = {2.5f, 2.0f};
    zoneBox->isTrigger = true;
    Caption("trigger", {5.5f, -2.0f});
    Caption("static ground and walls", {0, -3.5f});

    // A legend in the UI, coloured as the outlines are.
    eui::Canvas* canvas = eui::UIFactory::CreateCanvas("Legend", 0);
    auto hex = [](const DebugColor& c) {
        char text[16];
        // Two padded digits per channel keep the tag at six digits even for small values: 94, 211,
        // 243 gives #5ED3F3, and a channel of 5 gives 05. The result takes 8 characters with the
        // terminator, well within the buffer.
        std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
        return std::string(text);
    };
    // The colours are read from the constants of the outline drawing, so the legend follows when
    // those change.
    std::string legend = "<b>Collider outlines</b>   <color=" + hex(PhysicsDebugDraw::kStatic) + ">static</color>   <color=" +
                         hex(PhysicsDebugDraw::kDynamic) + ">dynamic</color>   <color=" + hex(PhysicsDebugDraw::kKinematic) +
                         ">kinematic</color>   <color=" + hex(PhysicsDebugDraw::kTrigger) + ">trigger</color>";
    Label("Legend", canvas->GetGameObject(), legend, 44, {0.5f, 1}, {0, -30}, {1800, 70});
    Label("Hint", canvas->GetGameObject(), "F3 in the window, or --set debug.colliders=true", 32, {0.5f, 1}, {0, -100},
          {1800, 50});
}

} // namespace

// Returns 2 for wrong arguments, 1 when the view or the picture cannot be made, and 0 on success.
// Arguments are settled before the engine is created, so a wrong call starts nothing.
int main(int argc, char** argv) {
    bool colliders = false;
    int width = HeadlessView::kDefaultWidth, height = HeadlessView::kDefaultHeight;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A --size with a missing or rejected value fails its branch, and since it begins with a
        // dash it is not taken as the output path either, so it ends in the usage text. A second
        // path ends there too, because out is already filled.
        if (a == "--colliders") colliders = true;
        else if (a == "--size" && i + 1 < argc && ToolOutput::ParseSize(argv[i + 1], width, height, 64)) ++i;
        else if (!a.empty() && a[0] != '-' && out.empty()) out = a;
        else {
            std::fprintf(stderr, "usage: sample_screen [--colliders] [--size WxH] OUT.png\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: sample_screen [--colliders] [--size WxH] OUT.png\n");
        return 2;
    }

    Engine engine;
    // The dotted name stands for nesting: debug.colliders is the key colliders inside the object
    // debug. The service is installed before the scene is built and the first tick runs.
    engine.SetService<Settings>(std::make_shared<Settings>(Json{{"debug", {{"colliders", colliders}}}}));
    LayerSettings::Load();
    std::string error;
    // Declared after the engine, so the view is destroyed before it on every way out of main.
    auto view = HeadlessView::Create(width, height, &error);
    if (!view) {
        std::fprintf(stderr, "sample_screen: %s\n", error.c_str());
        return 1;
    }
    // Uses the same numbers as the view, so that what is laid out for the screen matches the
    // picture that is written.
    Screen::SetSize(width, height);
    if (colliders) BuildArena();
    else BuildMenuScreen();
    // Long enough for the bodies to land and the button tints to settle.
    for (int frame = 0; frame < (colliders ? 120 : 20); ++frame) engine.Tick();
    if (!view->Screenshot(out, &error)) {
        std::fprintf(stderr, "sample_screen: %s\n", error.c_str());
        return 1;
    }
    std::printf("sample_screen: wrote %s (%dx%d)\n", out.c_str(), width, height);
    return 0;
}
