/*
 * Builds real UI objects on a canvas, draws frames off screen and checks the pixels, from plain
 * images up to a full sample screen. The fixture owns the view and a first canvas; a test adds
 * elements, calls Render, then reads colours with At. Nothing reaches the image until a frame is
 * drawn, so each change to an element needs another Render before it can be seen. Tests work in
 * screen points with y up, whereas the renderer's pixels and window events have y down. Two tests
 * also drive input: one feeds window events, the other focuses a text field.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL_image.h>

#include "RenderTestSupport.h"
#include "engine/render/EventPump.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

using namespace engine;
using rendertest::Near;
using rendertest::Rgba;

namespace {

// A 200x100 image with a canvas that draws one canvas unit per pixel.
class UiDrawing : public rendertest::RenderTest {
protected:
    // The base fixture is set up before the view is created. Screen is then given the view's size,
    // so that the canvas made last is laid out for the same 200 by 100 area that At reads. Inside
    // this class the name Canvas means the method below, which is why the component type is
    // written ui::Canvas.
    void SetUp() override {
        RenderTest::SetUp();
        mView = HeadlessView::Create(200, 100);
        Screen::SetSize(200, 100);
        mCanvas = Canvas(0);
    }
    GameObject* Canvas(int order) {
        // The order is both part of the name and the sorting order. The two fields set next
        // replace the factory's scaling, without which test coordinates could not be read as
        // pixels.
        ui::Canvas* c = ui::UIFactory::CreateCanvas("Canvas" + std::to_string(order), order);
        c->uiScaleMode = ui::ScaleMode::ConstantPixelSize;
        c->scaleFactor = 1.0f;
        return c->GetGameObject();
    }
    // An image with its bottom-left corner at (x, y) in screen points (y up).
    ui::Image* ImageAt(GameObject* parent, const std::string& sprite, glm::vec2 at, glm::vec2 size,
                       ui::Color color = ui::Color::White()) {
        // An empty sprite name gives a plain rectangle in the given colour; the object itself is
        // then called Plain.
        ui::Image* image = ui::UIFactory::CreateImage(sprite.empty() ? "Plain" : sprite, parent, sprite, color, size);
        // Anchored to the parent's bottom-left corner, so the position is relative to the parent
        // and equals a screen point only when that corner is at (0, 0).
        ui::UIFactory::Place(ui::RectTransform::Of(image->GetGameObject()), {0, 0}, at, size);
        return image;
    }
    void Render() { mView->RenderFrame(); }
    // Screen point (y up) to the image's pixel.
    glm::u8vec4 At(int x, int y) { return mView->GetRenderer().ReadPixel(x, 99 - y); }

    std::unique_ptr<HeadlessView> mView;
    // A plain pointer to a scene object; unlike the view, the fixture does not own it.
    GameObject* mCanvas = nullptr;
};

TEST_F(UiDrawing, AnImageDrawsItsSpriteColourTimesItsColourWhereItsRectIs) {
    ImageAt(mCanvas, "red_rect", {20, 10}, {40, 30});
    ImageAt(mCanvas, "green_rect", {100, 10}, {40, 30}, ui::Color(0.5f, 0.5f, 0.5f, 1));
    Render();
    // The red image spans x 20 to 59 and y 10 to 39. The samples lie just within two opposite
    // corners and just beyond the left and top edges, so an offset of a few pixels or a flipped y
    // shows up.
    EXPECT_TRUE(Near(At(21, 11), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(At(58, 38), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(At(19, 20), Rgba(0, 0, 0)));
    EXPECT_TRUE(Near(At(40, 41), Rgba(0, 0, 0)));
    EXPECT_TRUE(Near(At(120, 25), Rgba(0, 128, 0)));
}

TEST_F(UiDrawing, AFilledImageShowsItsFillAmount) {
    ui::Image* bar = ImageAt(mCanvas, "red_rect", {0, 0}, {200, 20});
    bar->imageType = ui::ImageType::Filled;
    bar->fillMethod = ui::FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    Render();
    // Half of 200 puts the cut at x = 100, and the samples stand two pixels to either side of it.
    EXPECT_TRUE(Near(At(98, 10), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(At(102, 10), Rgba(0, 0, 0)));
    // Origin 1 fills from the right, so the same two samples swap colours. The field is set
    // directly, with no setter, and must take effect in the next frame.
    bar->fillOrigin = 1;
    Render();
    EXPECT_TRUE(Near(At(98, 10), Rgba(0, 0, 0)));
    EXPECT_TRUE(Near(At(102, 10), Rgba(255, 0, 0)));
}

TEST_F(UiDrawing, CanvasGroupAlphaBlendsEverythingBelowIt) {
    ImageAt(mCanvas, "", {0, 0}, {200, 100}); // white backdrop
    GameObject* panel = ui::UIFactory::CreateRect("Panel", mCanvas, {200, 100})->GetGameObject();
    ui::RectTransform::Of(panel)->Stretch();
    auto* group = panel->AddComponent<ui::CanvasGroup>();
    group->SetAlpha(0.5f);
    GameObject* inner = ui::UIFactory::CreateRect("Inner", panel)->GetGameObject();
    inner->AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
    ImageAt(panel, "green_rect", {0, 0}, {100, 100});
    ImageAt(inner, "green_rect", {100, 0}, {100, 100});
    Render();
    // Over white, half-transparent green leaves 255 * 0.5 = 128 in red and blue. Inside the nested
    // group alpha is 0.5 * 0.5 = 0.25, which leaves 255 * 0.75 = 191.
    EXPECT_TRUE(Near(At(50, 50), Rgba(128, 255, 128), 3));
    EXPECT_TRUE(Near(At(150, 50), Rgba(191, 255, 191), 3)) << "nested groups multiply";
}

TEST_F(UiDrawing, CanvasesDrawBySortingOrderThenHierarchy) {
    // Order 5 is created before order 1, so drawing in order of creation would put the wrong
    // canvas on top.
    GameObject* top = Canvas(5);
    GameObject* middle = Canvas(1);
    ImageAt(top, "red_rect", {0, 0}, {100, 100});
    ImageAt(middle, "green_rect", {50, 0}, {100, 100});
    ImageAt(mCanvas, "blue_circle", {0, 0}, {200, 100});
    ImageAt(mCanvas, "yellow_rounded", {150, 0}, {50, 100}); // later sibling, on top within its canvas
    Render();
    // All three canvases cover x = 75, and orders 1 and 0 meet at x = 125. At x = 175 the yellow
    // image competes with its earlier sibling alone.
    EXPECT_TRUE(Near(At(75, 50), Rgba(255, 0, 0))) << "order 5 over order 1";
    EXPECT_TRUE(Near(At(125, 50), Rgba(0, 255, 0))) << "order 1 over order 0";
    EXPECT_TRUE(Near(At(175, 50), Rgba(255, 255, 0)));
}

TEST_F(UiDrawing, AMaskClipsWhatIsBelowIt) {
    GameObject* viewport = ui::UIFactory::CreateRect("Viewport", mCanvas)->GetGameObject();
    ui::UIFactory::Place(ui::RectTransform::Of(viewport), {0, 0}, {50, 25}, {100, 50});
    viewport->AddComponent<ui::RectMask2D>();
    // The offset cancels the viewport's position, so the image would cover the whole screen. What
    // may show is the viewport itself, x 50 to 150 and y 25 to 75: (51, 26) is just inside, while
    // x = 48 and y = 77 are just outside.
    ImageAt(viewport, "red_rect", {-50, -25}, {200, 100});
    ImageAt(mCanvas, "green_rect", {0, 0}, {10, 10}); // after the masked part: not clipped
    Render();
    EXPECT_TRUE(Near(At(100, 50), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(At(51, 26), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(At(48, 50), Rgba(0, 0, 0)));
    EXPECT_TRUE(Near(At(100, 77), Rgba(0, 0, 0)));
    EXPECT_TRUE(Near(At(5, 5), Rgba(0, 255, 0)));
}

TEST_F(UiDrawing, ATurnedImageTurnsItsShape) {
    ui::Image* bar = ImageAt(mCanvas, "red_rect", {0, 0}, {120, 10});
    ui::RectTransform* rt = ui::RectTransform::Of(bar->GetGameObject());
    // Replaces the placement made by ImageAt with one centred on the screen, so the bar turns
    // around (100, 50).
    ui::UIFactory::Place(rt, {0.5f, 0.5f}, {0, 0}, {120, 10});
    bar->GetGameObject()->GetTransform().SetLocalEulerAngles({0, 0, 90}); // now tall and thin
    Render();
    // Unturned, the bar spans x 40 to 160 and y 45 to 55; turned by 90 degrees it spans x 95 to
    // 105 and passes the top and bottom of the image. The first two samples need the turn, and
    // (140, 50) would be red without it.
    EXPECT_TRUE(Near(At(100, 90), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(At(100, 10), Rgba(255, 0, 0)));
    EXPECT_TRUE(Near(At(140, 50), Rgba(0, 0, 0)));
}

// Counts pixels close to a colour inside a screen rectangle (y up).
int CountColour(UiDrawing& t, glm::u8vec4 want, int x0, int y0, int x1, int y1, std::function<glm::u8vec4(int, int)> at) {
    (void)t;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            glm::u8vec4 p = at(x, y);
            // The three channel differences together must stay below 90. A letter's edge pixel at
            // half strength, such as (128, 0, 0) against pure red, is 127 away and does not count,
            // so totals reflect solid ink.
            if (std::abs(p.r - want.r) + std::abs(p.g - want.g) + std::abs(p.b - want.b) < 90) ++n;
        }
    return n;
}

TEST_F(UiDrawing, RichTextDrawsEachRunInItsColourAndSize) {
    ui::Text* label = ui::UIFactory::CreateText("Label", mCanvas, "<color=#FF0000>RRR</color><color=#00FF00>GGG</color>", 28, {200, 100});
    ui::RectTransform::Of(label->GetGameObject())->Stretch();
    label->alignment = ui::TextAnchor::MiddleCenter;
    Render();
    // At is a protected member, so the free function CountColour can reach it only through a
    // callable like this one.
    auto at = [&](int x, int y) { return At(x, y); };
    int redLeft = CountColour(*this, Rgba(255, 0, 0), 0, 0, 100, 100, at);
    int redRight = CountColour(*this, Rgba(255, 0, 0), 100, 0, 200, 100, at);
    // Green left of the middle is not checked: centring the line puts the colour change at x = 100
    // only if both runs are equally wide.
    int greenRight = CountColour(*this, Rgba(0, 255, 0), 100, 0, 200, 100, at);
    EXPECT_GT(redLeft, 30);
    EXPECT_EQ(redRight, 0);
    EXPECT_GT(greenRight, 30);

    // A bigger size tag makes taller letters.
    auto inkHeight = [&](glm::u8vec4 colour) {
        // The bounds start crossed, so the first matching pixel sets both. The result is the
        // distance between the lowest and highest row with ink, one less than the number of rows.
        int lo = 100, hi = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (Near(At(x, y), colour, 90)) {
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
        return hi - lo;
    };
    label->SetText("<color=#FF0000>H</color><size=56><color=#00FF00>H</color></size>");
    Render();
    // Both runs hold the same letter, so only the size affects the height. Size 56 is twice the 28
    // of the label, yet a factor above 1.5 is enough, which leaves room for rounding: a red height
    // of 20 asks for more than 30.
    EXPECT_GT(inkHeight(Rgba(0, 255, 0)), inkHeight(Rgba(255, 0, 0)) * 3 / 2);
}

TEST_F(UiDrawing, TextSitsWhereItsAlignmentPutsIt) {
    struct Case {
        ui::TextAnchor anchor;
        bool left, top;
    } cases[] = {{ui::TextAnchor::UpperLeft, true, true}, {ui::TextAnchor::LowerRight, false, false}};
    ui::Text* label = ui::UIFactory::CreateText("Label", mCanvas, "Wg", 24, {200, 100});
    ui::RectTransform::Of(label->GetGameObject())->Stretch();
    label->color = ui::Color(1, 1, 1, 1);
    auto at = [&](int x, int y) { return At(x, y); };
    for (const Case& c : cases) {
        label->alignment = c.anchor;
        Render();
        // With y up, the upper-left quarter is y 50 to 99 and the lower-right one y 0 to 49.
        int upperLeft = CountColour(*this, Rgba(255, 255, 255), 0, 50, 100, 100, at);
        int lowerRight = CountColour(*this, Rgba(255, 255, 255), 100, 0, 200, 50, at);
        // Compares presence with expectation, so each case also proves that the opposite corner is
        // empty, and that text from the previous case is gone.
        EXPECT_EQ(upperLeft > 0, c.left && c.top);
        EXPECT_EQ(lowerRight > 0, !c.left && !c.top);
    }
}

TEST_F(UiDrawing, AFocusedInputFieldShowsItsCaret) {
    ui::InputField* field = ui::UIFactory::CreateInputField("Name", mCanvas, "", {200, 100});
    ui::RectTransform::Of(field->GetGameObject())->Stretch();
    field->GetComponent<ui::Image>()->color = ui::Color(0, 0, 1, 1);
    // Yellow on a blue field: with no text entered, yellow pixels can come only from the caret,
    // which takes the text's colour.
    field->textComponent->color = ui::Color(1, 1, 0, 1);
    auto at = [&](int x, int y) { return At(x, y); };
    Render();
    EXPECT_EQ(CountColour(*this, Rgba(255, 255, 0), 0, 0, 200, 100, at), 0);
    field->ActivateInputField();
    // The caret blinks on real time; look over a second of frames for it.
    int lit = 0;
    // Stops at the first frame that shows the caret, so the 60 rounds are an upper limit.
    for (int i = 0; i < 60 && lit == 0; ++i) {
        mEngine->Tick();
        Render();
        // Searches just the first 30 columns, because the caret of an empty field stands at the
        // left.
        lit = CountColour(*this, Rgba(255, 255, 0), 0, 0, 30, 100, at);
    }
    EXPECT_GT(lit, 20);
}

TEST_F(UiDrawing, TheMouseClicksButtonsThroughTheWindowEvents) {
    ui::Button* button = ui::UIFactory::CreateButton("Fight", mCanvas, "FIGHT", "btn_fight", {80, 40});
    ui::UIFactory::Place(ui::RectTransform::Of(button->GetGameObject()), {0, 0}, {10, 10}, {80, 40});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EventPump pump(*mEngine);
    auto mouse = [&](Uint32 type, int x, int y) {
        // SDL_Event is a union, and the braces clear it before use. Press and release share the
        // button member, so one helper serves both.
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        pump.Handle(e);
    };
    // Window point (50, 70) is screen point (50, 30): inside the button.
    mouse(SDL_MOUSEBUTTONDOWN, 50, 70);
    // The pair of press and release makes one click, counted once.
    mouse(SDL_MOUSEBUTTONUP, 50, 70);
    EXPECT_EQ(clicks, 1);
    // Window point (150, 20) is near screen point (150, 80), while the button spans x 10 to 90 and
    // y 10 to 50.
    mouse(SDL_MOUSEBUTTONDOWN, 150, 20);
    mouse(SDL_MOUSEBUTTONUP, 150, 20);
    EXPECT_EQ(clicks, 1);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    // The repeat field is still 0 from the initialisation, which marks a fresh press.
    pump.Handle(key);
    EXPECT_TRUE(ui::EventSystem::Current().GetKeyDown(ui::Key::Escape));
    // SDL sets repeat to a nonzero value when a held key fires again. The key changes to Return so
    // that the Escape recorded above cannot affect the result.
    key.key.repeat = 1;
    key.key.keysym.sym = SDLK_RETURN;
    pump.Handle(key);
    EXPECT_FALSE(ui::EventSystem::Current().GetKeyDown(ui::Key::Return)) << "held keys do not repeat a submit";
}

// A screen a person can read: buttons, a label with a link, bars and a cooldown, a toggle, a text entry and
// a clipped list. Written to the test's folder; KF_SAMPLE_SCREEN names a copy for people to look at.
TEST_F(UiDrawing, ASampleScreenRendersToAReadablePng) {
    SpriteLibrary::Reset(); // the shipped table, as the game sees it
    // The view and Screen both grow before the new canvas is made, so it is laid out for 1280 by
    // 720.
    ASSERT_TRUE(mView->Resize(1280, 720));
    Screen::SetSize(1280, 720);
    // Keeps the factory's own scaling, unlike the fixture's canvases, so the sizes and positions
    // below are canvas units and need not equal pixels.
    ui::Canvas* canvas = ui::UIFactory::CreateCanvas("SampleCanvas", 10);
    GameObject* root = canvas->GetGameObject();
    // The size passed here does not last: Stretch makes the background follow its parent.
    ui::RectTransform::Of(ImageAt(root, "bg_menu", {0, 0}, {1920, 1080})->GetGameObject())->Stretch();
    ui::Image* panel = ui::UIFactory::CreateImage("Popup", root, "panel_popup", ui::Color::White(), {1200, 820});
    ui::UIFactory::Place(ui::RectTransform::Of(panel->GetGameObject()), {0.5f, 0.5f}, {0, 0}, {1200, 820});
    GameObject* p = panel->GetGameObject();

    ui::Text* title = ui::UIFactory::CreateText("Title", p, "<b>Ready to fight?</b>", 64, {1100, 100});
    // The anchor is the middle of the parent's top edge, so a negative y moves the title down into
    // the popup.
    ui::UIFactory::Place(ui::RectTransform::Of(title->GetGameObject()), {0.5f, 1}, {0, -30}, {1100, 100});
    title->alignment = ui::TextAnchor::MiddleCenter;
    title->color = ui::Color::White();

    // One text mixes colour, size and bold tags with a link nested inside a colour; the end of
    // this test looks that link up again.
    ui::Text* body = ui::UIFactory::CreateText(
        "Body", p,
        "Beat <color=#F4D35E>Corvin</color> to unlock his <size=44><b>head</b></size>. "
        "By playing you accept the <color=#5ED3F3><link=\"https://example.org/terms\">terms of use</link></color>.",
        36, {1050, 120});
    ui::UIFactory::Place(ui::RectTransform::Of(body->GetGameObject()), {0.5f, 1}, {0, -140}, {1050, 120});
    body->alignment = ui::TextAnchor::UpperCenter;
    body->color = ui::Color(0.9f, 0.92f, 1, 1);

    const char* bars[] = {"bar_hp", "bar_energy"};
    float amounts[] = {0.65f, 0.3f};
    for (int i = 0; i < 2; ++i) {
        ui::Image* back = ui::UIFactory::CreateImage("BarBack", p, "bar_bg", ui::Color::White(), {700, 40});
        ui::UIFactory::Place(ui::RectTransform::Of(back->GetGameObject()), {0.5f, 1}, {-150, -300 - 60.0f * i}, {700, 40});
        // The bar is a child of its background and stretched over it, so it draws on top and the
        // background shows where the fill stops. At 0.65 of 700 units the first bar ends at 455.
        ui::Image* bar = ui::UIFactory::CreateImage(bars[i], back->GetGameObject(), bars[i], ui::Color::White(), {700, 40});
        ui::RectTransform::Of(bar->GetGameObject())->Stretch();
        bar->imageType = ui::ImageType::Filled;
        bar->fillMethod = ui::FillMethod::Horizontal;
        bar->SetFillAmount(amounts[i]);
    }
    ui::Image* cooldown = ui::UIFactory::CreateImage("Cooldown", p, "btn_ultimate", ui::Color::White(), {130, 130});
    ui::UIFactory::Place(ui::RectTransform::Of(cooldown->GetGameObject()), {0.5f, 1}, {360, -290}, {130, 130});
    cooldown->imageType = ui::ImageType::Filled;
    cooldown->fillMethod = ui::FillMethod::Radial360;
    // Starts the sweep at the top; the amount of 0.7 then covers 252 of 360 degrees.
    cooldown->fillOrigin = 2;
    cooldown->SetFillAmount(0.7f);

    ui::Toggle* sound = ui::UIFactory::CreateToggle("Sound", p, true, {70, 70});
    ui::UIFactory::Place(ui::RectTransform::Of(sound->GetGameObject()), {0, 0}, {60, 250}, {70, 70});
    ui::Text* soundLabel = ui::UIFactory::CreateText("SoundLabel", p, "Sound", 36, {200, 70});
    ui::UIFactory::Place(ui::RectTransform::Of(soundLabel->GetGameObject()), {0, 0}, {150, 250}, {200, 70});
    soundLabel->alignment = ui::TextAnchor::MiddleLeft;
    soundLabel->color = ui::Color::White();
    ui::InputField* name = ui::UIFactory::CreateInputField("Name", p, "Your fighter's name", {460, 70});
    ui::UIFactory::Place(ui::RectTransform::Of(name->GetGameObject()), {0, 0}, {380, 250}, {460, 70});

    // The content is 400 units tall in a view of 220, so part of the list has to be clipped.
    ui::ScrollRect* list = ui::UIFactory::CreateScrollView("Parts", p, {300, 220}, {300, 400});
    ui::UIFactory::Place(ui::RectTransform::Of(list->GetGameObject()), {1, 0}, {-40, 175}, {300, 220});
    GameObject* content = list->content->GetGameObject();
    const char* parts[] = {"part_head", "part_body", "part_hand", "part_foot", "icon_lock"};
    for (int i = 0; i < 5; ++i) {
        ui::Image* item = ui::UIFactory::CreateImage(parts[i], content, parts[i], ui::Color::White(), {280, 70});
        // Rows are 70 tall and start 80 apart. With the list at its top, the third spans 170 to
        // 240 and is cut at 220, while the fourth starts at 250 and is hidden.
        ui::UIFactory::Place(ui::RectTransform::Of(item->GetGameObject()), {0, 1}, {10, -10 - 80.0f * i}, {280, 70});
    }

    const char* buttons[][2] = {{"FIGHT", "btn_fight"}, {"SHOP", "btn_shop"}, {"BACK", "btn_back"}};
    for (int i = 0; i < 3; ++i) {
        ui::Button* b = ui::UIFactory::CreateButton(buttons[i][0], p, buttons[i][0], buttons[i][1], {300, 110});
        // The centres sit at -360, 0 and 360, which leaves 60 units between buttons 300 wide.
        ui::UIFactory::Place(ui::RectTransform::Of(b->GetGameObject()), {0.5f, 0}, {-360 + 360.0f * i, 40}, {300, 110});
        b->GetGameObject()->GetComponentInChildren<ui::Text>()->SetText(""); // the sprite carries the label
    }
    ui::Image* missing = ui::UIFactory::CreateImage("Missing", p, "no_art_yet", ui::Color::White(), {200, 60});
    ui::UIFactory::Place(ui::RectTransform::Of(missing->GetGameObject()), {0, 0}, {40, 170}, {200, 60});

    std::string path = (mTemp / "sample.png").string();
    // Screenshot draws the frame itself, so no Render call is needed first.
    ASSERT_TRUE(mView->Screenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 1280);
    EXPECT_EQ(loaded->h, 720);
    SDL_FreeSurface(loaded);
    // The link is where a click on it finds it.
    glm::vec2 linkPoint{0, 0};
    bool found = false;
    // Takes the first run that carries a link. The found flag is needed because leaving the inner
    // loop would not end the outer one.
    for (const auto& line : body->Layout().lines)
        for (const auto& run : line.runs)
            if (!run.link.empty() && !found) {
                // The middle of the run, in the text box's own coordinates. It goes through the
                // element's local space to a screen point, the form FindLinkAt takes.
                linkPoint = body->BoxToLocal({run.x + run.width * 0.5f, line.top + line.height * 0.5f});
                found = true;
            }
    ASSERT_TRUE(found);
    glm::vec2 screen = ui::RectTransform::Of(body->GetGameObject())->LocalToScreen(linkPoint);
    EXPECT_EQ(body->FindLinkAt(screen), "https://example.org/terms");
    // Flips y for an image 720 pixels high. The point may hit a letter or the popup between
    // letters; either must differ from the background near the corner at (5, 5).
    auto px = mView->GetRenderer().ReadPixel(int(screen.x), 719 - int(screen.y));
    EXPECT_NE(px, mView->GetRenderer().ReadPixel(5, 5));

    // Runs only when the variable is set. The error_code overloads report failure without
    // throwing. The copy sets ec anew, so the check reflects the copy alone: a bare file name has
    // an empty parent path, and whatever create_directories says about that does not matter if the
    // copy succeeds.
    if (const char* copy = std::getenv("KF_SAMPLE_SCREEN")) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(copy).parent_path(), ec);
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << ec.message();
    }
}

} // namespace
